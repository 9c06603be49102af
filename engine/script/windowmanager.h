#pragma once
// The engine window manager: owns the root screen and the window script.

#include <memory>

namespace KS50 {

class TModalWindow;
class TWindowScript;

class TWindowManager {
public:
    TWindowManager();
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The facade's window manager; null when there is no facade or it has none.
    static TWindowManager* Instance();

    TWindowScript* GetWindowScript() const { return m_script.get(); }
    // Takes the script over and runs it among the platform's tasks.
    void SetWindowScript(std::unique_ptr<TWindowScript> script);
    // Returns the previous value.
    bool SetTranslateLabels(bool translate);
    // Makes the window the root, sized to the screen; returns its Init result.
    bool SetRootScreen(std::unique_ptr<TModalWindow> window);
    TModalWindow* GetRootScreen() const { return m_root.get(); }
    void Invalidate() { m_changed = true; }
    // Runs the window tasks and updates the window tree; no windows run yet.
    void Update(float) {}
    // Draws the engine windows; none draw yet.
    void Draw() {}
    void DestroyAll();

    bool m_inputBlocked = false; // mouse input is ignored while set
    bool m_changed = false;

private:
    std::unique_ptr<TModalWindow> m_root;
    std::unique_ptr<TWindowScript> m_script;
};

} // namespace KS50
