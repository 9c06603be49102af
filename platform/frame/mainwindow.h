#pragma once
// The main window: an SDL window for OpenGL, not resizable, created hidden
// until a device sizes it.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

// The offscreen video driver: windows that show nothing, for tests and servers.
bool IsOffscreenDriver();

class MainWindow {
public:
    // False when the window system cannot make the window.
    bool Create(const std::string& title, int32_t x, int32_t y);
    void Destroy();
    SDL_Window* Get() const { return m_window.get(); }
    explicit operator bool() const { return m_window != nullptr; }

    void Show();
    void Raise();
    // Sets the client size and switches full screen on or off (full screen
    // takes the display mode closest to the size). True when the window had to
    // be re-created for it: a GL context must then be made current again.
    bool SetMode(int32_t width, int32_t height, bool fullScreen);
    void SetGrab(bool grabbed);
    // Makes a new window in place of this one (same title and place), so that
    // it takes the GL pixel format set now; false leaves the old one.
    bool Replace(int32_t width, int32_t height);

    void GetClientSize(int32_t& width, int32_t& height) const;
    void GetDrawableSize(int32_t& width, int32_t& height) const;

private:
    struct Deleter {
        void operator()(SDL_Window* window) const;
    };
    bool Resize(int32_t width, int32_t height);
    bool IsFullScreen() const;
    void SetFullScreen(int32_t width, int32_t height, bool fullScreen);

    std::unique_ptr<SDL_Window, Deleter> m_window;
};

} // namespace platform
