#pragma once
// The engine's sound manager. For now it keeps its pause state; voices, the
// sound thread and finished-sound callbacks come with engine sound.

namespace KS50 {

class TSoundManager {
public:
    TSoundManager();
    ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // Null when none exists.
    static TSoundManager* Instance();

    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    // Delivers finished-sound callbacks on the calling (main) thread.
    void DispatchCallbacks() {}
    bool IsSoundEnabled() const { return false; }

private:
    bool m_paused = false;
};

} // namespace KS50
