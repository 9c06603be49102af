#include "platform/frame/mainwindow.h"

#include "platform/frame/framelayer.h"
#include "platform/frame/sdlsession.h"
#include "platform/frame/utf8text.h"
#include "platform/os/failurereport.h"

#include <SDL.h>

#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kMaxTitleCharacters = 256;
constexpr int kInitialWidth = 640, kInitialHeight = 480;

const char* DriverName() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "none";
}

int ToSdlPosition(int32_t position) {
    return position == DefaultWindowPosition ? SDL_WINDOWPOS_UNDEFINED : position;
}

// The offscreen driver gives a window a GL surface of its size at creation
// and never resizes it; such a window is re-created at the new size.
bool SurfaceFollowsWindowSize() {
    return !IsOffscreenDriver();
}

} // namespace

bool IsOffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

void MainWindow::Deleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

bool MainWindow::Create(const std::string& title, int32_t x, int32_t y) {
    if (!StartSdlVideo()) return false;
    // Not resizable: SDL then gives the window no maximise box.
    m_window.reset(SDL_CreateWindow(CutUtf8(title, kMaxTitleCharacters).c_str(), ToSdlPosition(x),
                                    ToSdlPosition(y), kInitialWidth, kInitialHeight,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (!m_window) {
        ReportFailure("SDL_CreateWindow of %dx%d (driver %s) failed: %s", kInitialWidth,
                      kInitialHeight, DriverName(), SDL_GetError());
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void MainWindow::Destroy() {
    m_window.reset();
}

void MainWindow::Show() {
    if (m_window) SDL_ShowWindow(m_window.get());
}

void MainWindow::Raise() {
    if (!m_window) return;
    SDL_RestoreWindow(m_window.get());
    SDL_RaiseWindow(m_window.get());
    SDL_ShowWindow(m_window.get());
}

bool MainWindow::SetMode(int32_t width, int32_t height, bool fullScreen) {
    if (!m_window) return false;
    // A window resized while in full screen has the display mode's size in
    // SDL's books, whatever size the window system gives it: it leaves full
    // screen first, so that the size SDL reports is the window's.
    if (IsFullScreen()) SetFullScreen(width, height, false);
    const bool recreated = Resize(width, height);
    if (fullScreen) SetFullScreen(width, height, true);
    return recreated;
}

void MainWindow::SetGrab(bool grabbed) {
    if (m_window) SDL_SetWindowGrab(m_window.get(), grabbed ? SDL_TRUE : SDL_FALSE);
}

void MainWindow::GetClientSize(int32_t& width, int32_t& height) const {
    int w = 0, h = 0;
    if (m_window) SDL_GetWindowSize(m_window.get(), &w, &h);
    width = w;
    height = h;
}

void MainWindow::GetDrawableSize(int32_t& width, int32_t& height) const {
    int w = 0, h = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window.get(), &w, &h);
    width = w;
    height = h;
}

bool MainWindow::Replace(int32_t width, int32_t height) {
    if (!m_window) return false;
    SDL_Window* old = m_window.get();
    int x = 0, y = 0;
    SDL_GetWindowPosition(old, &x, &y);
    const Uint32 shown = SDL_GetWindowFlags(old) & SDL_WINDOW_SHOWN;
    // The new window comes first: destroying the last GL window would unload GL.
    SDL_Window* replacement = SDL_CreateWindow(SDL_GetWindowTitle(old), x, y, width, height,
                                               SDL_WINDOW_OPENGL | (shown ? 0 : SDL_WINDOW_HIDDEN));
    if (!replacement) {
        ReportFailure("SDL_CreateWindow of %dx%d for a new pixel format failed: %s", width, height,
                      SDL_GetError());
        return false;
    }
    m_window.reset(replacement);
    return true;
}

bool MainWindow::Resize(int32_t width, int32_t height) {
    int oldWidth = 0, oldHeight = 0;
    SDL_GetWindowSize(m_window.get(), &oldWidth, &oldHeight);
    if (oldWidth == width && oldHeight == height) return false;
    if (!SurfaceFollowsWindowSize()) return Replace(width, height);
    SDL_SetWindowSize(m_window.get(), width, height);
    return false;
}

bool MainWindow::IsFullScreen() const {
    return (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void MainWindow::SetFullScreen(int32_t width, int32_t height, bool fullScreen) {
    SDL_Window* window = m_window.get();
    const int display = SDL_GetWindowDisplayIndex(window);
    if (fullScreen && display >= 0) {
        const SDL_DisplayMode wanted{0, width, height, 0, nullptr};
        SDL_DisplayMode closest{};
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest) && closest.w > 0 && closest.h > 0)
            SDL_SetWindowDisplayMode(window, &closest);
        // Where no window manager places a full-screen window, it would stay
        // where it was and reach past the display's edges.
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0)
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
    }
    if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN : 0) != 0)
        ReportFailure("SDL_SetWindowFullscreen(%s) at %dx%d failed: %s",
                      fullScreen ? "full screen" : "windowed", width, height, SDL_GetError());
}

} // namespace platform
