/*
 * Makes the compatibility-profile OpenGL context through SDL, counts each one made, and reads what
 * it can do from GL strings, integers and extensions. On the x11 driver it also looks up GLX's
 * sub-buffer copy, so that PresentParts can put single rectangles of the back buffer on the
 * window; otherwise it presents whole frames. SetAttributes must run before the window is made,
 * and Create before any other call has effect.
 */
#include "platform/frame/glcontext.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/frame/framelayer.h"
#include "platform/frame/mainwindow.h"
#include "platform/os/failurereport.h"

namespace platform {

namespace {

// Raised by each successful Create; atomic, so a read from another thread does not race with it.
std::atomic<uint32_t> g_contextGeneration{0};

std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // Null comes back when the name is unknown or no context is current; that becomes an empty
    // string.
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

int32_t GlInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    // The error is cleared here so that a later check does not blame another call for it.
    glGetError(); // a name this context does not know leaves 0 and an error behind
    return value;
}

bool HasExtension(const char* name) {
    return SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

bool AtLeast(const DeviceCaps& caps, int32_t major, int32_t minor) {
    // Compares major first, then minor: 3.0 is at least 2.1, while 2.0 is not.
    return caps.majorVersion > major || (caps.majorVersion == major && caps.minorVersion >= minor);
}

// Fixed-function state such as the alpha test is gone from core contexts.
bool HasFixedFunction(const DeviceCaps& caps) {
    // Before 3.1 every context keeps fixed function; 3.1 keeps it only with the extension; from
    // 3.2 the profile mask says.
    if (!AtLeast(caps, 3, 1)) return true;
    if (!AtLeast(caps, 3, 2)) return HasExtension("GL_ARB_compatibility");
    return (GlInteger(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0;
}

bool HasEightBitColour() {
    int red = 0, green = 0, blue = 0;
    // These come from the context that was made, which may differ from the sizes SetAttributes
    // asked for.
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    return red >= 8 && green >= 8 && blue >= 8;
}

void ReadFeatures(DeviceCaps& caps) {
    caps.framebufferObjects = AtLeast(caps, 3, 0) || HasExtension("GL_ARB_framebuffer_object") ||
                              HasExtension("GL_EXT_framebuffer_object");
    caps.bgraUpload = AtLeast(caps, 1, 2) || HasExtension("GL_EXT_bgra");
    caps.shaders = AtLeast(caps, 2, 0) ||
                   (HasExtension("GL_ARB_shader_objects") && HasExtension("GL_ARB_vertex_shader") &&
                    HasExtension("GL_ARB_fragment_shader"));
    caps.alphaTest = HasFixedFunction(caps);
    caps.rgbBackBuffer = HasEightBitColour();
}

// GLX, found through SDL: the window system's own names stay out of here.
using GlxCurrentDisplay = void* (*)();
using GlxCurrentContext = void* (*)();
using GlxQueryContext = int (*)(void* display, void* context, int attribute, int* value);
using GlxQueryExtensions = const char* (*)(void* display, int screen);
constexpr int kGlxScreen = 0x800C;

template <class Function> Function GlxFunction(const char* name) {
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

bool HasWord(const char* list, const char* word) {
    const size_t length = std::strlen(word);
    // Only a whole word counts: in "GLX_MESA_copy_sub_buffer_x GLX_MESA_copy_sub_buffer" the first
    // match is followed by '_' and is skipped; the second is preceded by a space and ends the
    // list, so the answer is true.
    for (const char* at = list; at && (at = std::strstr(at, word)) != nullptr; at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// glXCopySubBufferMESA and what it is called with, when the current context
// is a GLX one whose screen has the extension; none otherwise (another
// driver, or EGL under X).
GlxSubBufferCopy FindSubBufferCopy() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Other video drivers get the empty struct, whose null copy leaves parts to the offscreen
    // driver alone.
    if (!driver || std::strcmp(driver, "x11") != 0) return {};
    const auto currentDisplay = GlxFunction<GlxCurrentDisplay>("glXGetCurrentDisplay");
    const auto currentContext = GlxFunction<GlxCurrentContext>("glXGetCurrentContext");
    const auto queryContext = GlxFunction<GlxQueryContext>("glXQueryContext");
    const auto queryExtensions = GlxFunction<GlxQueryExtensions>("glXQueryExtensionsString");
    if (!currentDisplay || !currentContext || !queryContext || !queryExtensions) return {};
    void* display = currentDisplay();
    void* context = currentContext();
    int screen = 0;
    // glXQueryContext answers 0 on success; the screen it reports is the one whose extension list
    // is checked.
    if (!display || !context || queryContext(display, context, kGlxScreen, &screen) != 0) return {};
    if (!HasWord(queryExtensions(display, screen), "GLX_MESA_copy_sub_buffer")) return {};
    GlxSubBufferCopy found;
    found.currentDisplay = currentDisplay;
    found.currentDrawable = GlxFunction<decltype(found.currentDrawable)>("glXGetCurrentDrawable");
    found.copy = GlxFunction<decltype(found.copy)>("glXCopySubBufferMESA");
    // Every pointer must be found, or none is kept, so a non-null copy means the whole set can be
    // called.
    if (!found.currentDrawable || !found.copy) return {};
    return found;
}

DeviceCaps ReadCaps() {
    DeviceCaps caps;
    caps.vendor = GlString(GL_VENDOR);
    caps.renderer = GlString(GL_RENDERER);
    caps.version = GlString(GL_VERSION);
    // For example, "4.6.0" gives 4 and 6; a version string that does not start with two numbers
    // gives 0.0.
    if (std::sscanf(caps.version.c_str(), "%d.%d", &caps.majorVersion, &caps.minorVersion) != 2)
        caps.majorVersion = caps.minorVersion = 0;
    caps.maxTextureSize = GlInteger(GL_MAX_TEXTURE_SIZE);
    // Core contexts do not know this name, so they report 0 through GlInteger.
    caps.maxTextureUnits = GlInteger(GL_MAX_TEXTURE_UNITS);
    ReadFeatures(caps);
    if (caps.shaders) caps.shadingLanguage = GlString(GL_SHADING_LANGUAGE_VERSION);
    return caps;
}

} // namespace

GlContext::~GlContext() {
    Destroy();
}

void GlContext::SetAttributes(int32_t samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Zero samples turns the multisample buffers off altogether.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

uint32_t CurrentContextGeneration() {
    return g_contextGeneration.load();
}

bool GlContext::Create(SDL_Window* window) {
    // A second Create replaces the context rather than keeping two.
    Destroy();
    m_context = SDL_GL_CreateContext(window);
    if (!m_context) {
        int samples = 0;
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
        ReportFailure("SDL_GL_CreateContext (compatibility profile, %d samples) failed: %s",
                      samples, SDL_GetError());
        return false;
    }
    // Only a context that was really made raises the generation, so objects made earlier belong to
    // an older one.
    g_contextGeneration.fetch_add(1);
    m_offscreen = IsOffscreenDriver();
    // The offscreen driver shows parts through its one buffer and never needs GLX.
    m_subBufferCopy = m_offscreen ? GlxSubBufferCopy{} : FindSubBufferCopy();
    m_caps = ReadCaps();
    int samples = 0;
    // The samples are read back, because the context may have fewer than were asked for.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    m_samples = samples;
    return true;
}

void GlContext::Destroy() {
    if (!m_context) return;
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    // After Destroy, GetCaps and GetSamples give their defaults until the next Create.
    m_subBufferCopy = {};
    m_caps = {};
    m_samples = 0;
}

bool GlContext::MakeCurrent(SDL_Window* window) {
    if (!m_context) return false;
    if (SDL_GL_MakeCurrent(window, m_context) == 0) return true;
    ReportFailure("SDL_GL_MakeCurrent failed: %s", SDL_GetError());
    return false;
}

// The offscreen driver takes any interval and waits for nothing.
bool GlContext::SetWaitForVerticalBlank(bool wait) {
    if (!m_context) return false;
    if (wait && m_offscreen) {
        SDL_SetError("the offscreen driver has no vertical blank");
        return false;
    }
    // 1 waits for the vertical blank and 0 swaps at once; SDL answers 0 on success.
    return SDL_GL_SetSwapInterval(wait ? 1 : 0) == 0;
}

// An offscreen swap flushes nothing: the software renderer would gather
// frames and draw many at once, and the game would measure one long frame
// after many empty ones. Finishing each frame keeps frame times true.
void GlContext::Present(SDL_Window* window) {
    if (!m_context) return;
    SDL_GL_SwapWindow(window);
    if (m_offscreen) glFinish();
}

// GL counts rows from the bottom.
void GlContext::PresentParts(SDL_Window* window, const std::vector<FramePart>& parts) {
    if (!m_context) return;
    // Without the copy function the whole frame is shown, which also shows the parts.
    if (m_offscreen || !m_subBufferCopy.copy) return Present(window);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    // The display and drawable are read at each call from whatever is current.
    void* display = m_subBufferCopy.currentDisplay();
    const unsigned long drawable = m_subBufferCopy.currentDrawable();
    // For a drawable 480 high, a part from top 10 to bottom 50 becomes y 430 and height 40.
    for (const FramePart& part : parts)
        m_subBufferCopy.copy(display, drawable, part.left, height - part.bottom,
                             part.right - part.left, part.bottom - part.top);
}

} // namespace platform
