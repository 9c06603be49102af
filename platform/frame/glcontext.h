#pragma once
// The OpenGL context that stands for the device: a compatibility-profile
// context on the main window, and what it can do.

#include "platform/frame/framelayer.h"

#include <cstdint>

struct SDL_Window;

namespace platform {

class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Sets the pixel format (8-bit colour, depth, stencil, samples per pixel)
    // and the profile for windows and contexts made after the call: most window
    // systems fix a window's pixel format when they make the window.
    static void SetAttributes(int32_t samples);

    // Creates the context, current on the window; false when none can be made.
    bool Create(SDL_Window* window);
    void Destroy();
    explicit operator bool() const { return m_context != nullptr; }

    // False (and reported) when the context cannot be made current.
    bool MakeCurrent(SDL_Window* window);
    // Presentation interval one (wait for the vertical blank) or immediate;
    // false when the driver refuses (SDL_GetError says why): it keeps its own.
    bool SetWaitForVerticalBlank(bool wait);
    void Present(SDL_Window* window);

    // Valid after Create.
    const DeviceCaps& GetCaps() const { return m_caps; }
    int32_t GetSamples() const { return m_samples; }

private:
    void* m_context = nullptr; // SDL_GLContext
    DeviceCaps m_caps;
    int32_t m_samples = 0;
    bool m_offscreen = false; // on the offscreen driver
};

} // namespace platform
