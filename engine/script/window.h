#pragma once
// Engine windows: the least the platform needs of them until the scriptable
// window system exists.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

class TWindow {
public:
    explicit TWindow(const KString& name) : m_name(name) {}
    virtual ~TWindow() = default;

    // Sets the right and bottom edges from the position.
    void SetSize(int32_t width, int32_t height);
    // Prepares the window once it is registered; false when it cannot be used.
    virtual bool Init() { return true; }

    const KString& GetName() const { return m_name; }
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;

private:
    KString m_name;
};

class TModalWindow : public TWindow {
public:
    using TWindow::TWindow;
};

// The root screen window, "_screen_".
class TScreen : public TModalWindow {
public:
    TScreen() : TModalWindow("_screen_") {}
};

} // namespace KS50
