#pragma once
// The OpenGL context that stands for the device: a compatibility-profile
// context on the main window, and what it can do.

#include "platform/frame/framelayer.h"
#include "platform/frame/framepicture.h"

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform {

// GLX's calls that copy a rectangle of the back buffer to the window, found
// once with the context.
struct GlxSubBufferCopy {
    void* (*currentDisplay)() = nullptr;
    unsigned long (*currentDrawable)() = nullptr;
    void (*copy)(void* display, unsigned long drawable, int x, int y, int width,
                 int height) = nullptr;
};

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
    // Whether the window can show parts of the back buffer alone: the
    // offscreen driver's one buffer is its picture, and a GLX window with
    // GLX_MESA_copy_sub_buffer takes a rectangle of the back buffer.
    bool CanShowParts() const { return m_offscreen || m_subBufferCopy.copy; }
    // Shows those parts of the back buffer, and leaves the rest of the
    // window's picture as it is.
    void PresentParts(SDL_Window* window, const std::vector<FramePart>& parts);

    // Valid after Create.
    const DeviceCaps& GetCaps() const { return m_caps; }
    int32_t GetSamples() const { return m_samples; }

private:
    void* m_context = nullptr; // SDL_GLContext
    DeviceCaps m_caps;
    int32_t m_samples = 0;
    bool m_offscreen = false; // on the offscreen driver
    // Where the context is a GLX one with GLX_MESA_copy_sub_buffer.
    GlxSubBufferCopy m_subBufferCopy;
};

} // namespace platform
