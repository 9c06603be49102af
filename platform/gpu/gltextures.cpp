// The OpenGL device's textures, cube textures, render targets and read-back.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/frame/framelayer.h"
#include "platform/gpu/gldevice.h"
#include "platform/gpu/gltables.h"

namespace platform::gpu {

namespace {

Result LastError() {
    return GlGetErrorResult(glGetError());
}

void SetEdgeParameters(GLenum target, GLint filter) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Binds on a unit past the stages the engine uses, so no stage loses its texture.
constexpr GLenum kWorkUnit = GL_TEXTURE0 + kMaxSamplers - 1;

} // namespace

// A new texture bound to `target` on the work unit, with its edge parameters set.
TextureHandle GlDevice::BeginNewTexture(uint32_t target, int32_t filter) {
    ForgetObjectsOfOldContext();
    GLuint name = 0;
    glActiveTexture(kWorkUnit);
    glGenTextures(1, &name);
    glBindTexture(target, name);
    SetEdgeParameters(target, filter);
    return Adopt(name);
}

Result GlDevice::CreateTexture(uint32_t width, uint32_t height, Format format, bool mipmaps,
                               TextureHandle& texture) {
    texture = 0;
    const GlTextureFormat gl = GlTextureFormatOf(format);
    if (!width || !height || !gl.bytes) return kErrorInvalidCall;
    texture = BeginNewTexture(GL_TEXTURE_2D, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.internalFormat),
                 static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, gl.format, gl.type,
                 nullptr);
    if (mipmaps) m_mipmapped.insert(texture);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return LastError();
}

Result GlDevice::CreateCubeTexture(uint32_t edge, TextureHandle& texture) {
    texture = 0;
    if (!edge) return kErrorInvalidCall;
    texture = BeginNewTexture(GL_TEXTURE_CUBE_MAP, GL_LINEAR);
    for (GLenum face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, static_cast<GLsizei>(edge),
                     static_cast<GLsizei>(edge), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glActiveTexture(GL_TEXTURE0);
    return LastError();
}

// Rows go in top first: row 0 is sampled at v = 0, as the engine's coordinates
// expect; cube faces follow the same face orientation in both models.
Result GlDevice::UploadTexture(TextureHandle texture, int32_t face, uint32_t width, uint32_t height,
                               Format format, const void* pixels) {
    ForgetObjectsOfOldContext();
    const GLuint name = NameOf(texture);
    const GlTextureFormat gl = GlTextureFormatOf(format);
    if (!name || !pixels || !gl.bytes || face < -1 || face > 5) return kErrorInvalidCall;
    const GLenum binding = face < 0 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
    const GLenum target = face < 0 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
    glActiveTexture(kWorkUnit);
    glBindTexture(binding, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(target, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                    gl.format, gl.type, pixels);
    if (face < 0 && m_mipmapped.count(texture)) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(binding, 0);
    glActiveTexture(GL_TEXTURE0);
    return LastError();
}

// A render target is drawn with its rows top-down, so its rows read top first too.
Result GlDevice::ReadTexture(TextureHandle texture, uint32_t width, uint32_t height, Format format,
                             void* pixels) {
    ForgetObjectsOfOldContext();
    const GLuint name = NameOf(texture);
    const GlTextureFormat gl = GlTextureFormatOf(format);
    if (!name || !pixels || !gl.bytes || !width || !height) return kErrorInvalidCall;
    glActiveTexture(kWorkUnit);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, gl.format, gl.type, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return LastError();
}

Result GlDevice::ReleaseTexture(TextureHandle texture) {
    ForgetObjectsOfOldContext();
    const GLuint name = NameOf(texture);
    if (!name) return kOk; // made in a context that is gone, and gone with it
    if (const auto found = m_targets.find(texture); found != m_targets.end()) {
        glDeleteFramebuffers(1, &found->second.framebuffer);
        if (found->second.depth) glDeleteRenderbuffers(1, &found->second.depth);
        m_targets.erase(found);
    }
    m_owedDepthClears.erase(texture);
    glDeleteTextures(1, &name);
    m_names.erase(texture);
    m_mipmapped.erase(texture);
    return LastError();
}

Result GlDevice::SetRenderTarget(TextureHandle texture, uint32_t width, uint32_t height,
                                 bool ownDepth) {
    ForgetObjectsOfOldContext();
    if (texture && !BindTarget(texture, width, height, ownDepth)) return kErrorInvalidCall;
    if (!texture) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_target = texture;
    m_targetHeight = height;
    // Turning y over turns the winding over too.
    glFrontFace(texture ? GL_CW : GL_CCW);
    LoadProjection();
    // GL's scissor box counts rows the target's own way: the rectangle goes again.
    SetScissorRect(m_scissor);
    return LastError();
}

Result GlDevice::ReadTarget(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return kErrorInvalidCall;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (m_target) {
        glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        return LastError();
    }
    // The back buffer counts rows from the bottom: read, then turn over.
    std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
    glReadPixels(x, TargetHeight() - y - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE,
                 rows.data());
    for (int32_t row = 0; row < height; ++row)
        std::copy_n(rows.data() + static_cast<size_t>(height - 1 - row) * width, width,
                    pixels + static_cast<size_t>(row) * width);
    return LastError();
}

uint32_t GlDevice::GetGeneration() const {
    return CurrentContextGeneration();
}

int32_t GlDevice::TargetHeight() const {
    if (m_target) return static_cast<int32_t>(m_targetHeight);
    int width = 0, height = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_GL_GetDrawableSize(window, &width, &height);
    return height;
}

// Objects of a context that is gone went with it.
void GlDevice::ForgetObjectsOfOldContext() {
    if (m_generation == CurrentContextGeneration()) return;
    m_generation = CurrentContextGeneration();
    m_targets.clear();
    m_owedDepthClears.clear();
    m_names.clear();
    m_mipmapped.clear();
    m_target = 0;
}

TextureHandle GlDevice::Adopt(uint32_t name) {
    if (!name) return 0;
    m_names[++m_lastHandle] = name;
    return m_lastHandle;
}

uint32_t GlDevice::NameOf(TextureHandle texture) const {
    const auto found = m_names.find(texture);
    return found == m_names.end() ? 0 : found->second;
}

// GL cannot share the window's depth buffer with a framebuffer: every target
// takes one of its own, made 16 bits deep where the engine asked for one and
// the driver's own size otherwise.
bool GlDevice::BindTarget(TextureHandle texture, uint32_t width, uint32_t height, bool ownDepth) {
    struct Target& target = m_targets[texture];
    if (!target.framebuffer) {
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, NameOf(texture),
                               0);
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, ownDepth ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT,
                              static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

} // namespace platform::gpu
