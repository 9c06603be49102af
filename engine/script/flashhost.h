#pragma once
// Plays a Flash movie over the game for the window script. There is no Flash
// player here yet: a movie never starts.

#include "engine/base/kstring.h"

namespace KS50 {

class TFlashHost {
public:
    explicit TFlashHost(const KString& movie) : m_movie(movie) {}
    ~TFlashHost() { Stop(); }
    TFlashHost(const TFlashHost&) = delete;
    TFlashHost& operator=(const TFlashHost&) = delete;

    // True when the movie started; never, without a player.
    bool Start(bool, bool, bool) { return false; }
    void Stop() {}
    bool IsPlaying() { return false; }
    bool IsReady() const { return true; }
    void SetVariable(const KString&, const KString&) {}
    // The movie's value of the variable, else the default.
    KString GetVariable(const KString&, const KString& fallback) { return fallback; }

private:
    KString m_movie;
};

} // namespace KS50
