/*
 * Decides which formats and usages textures may take, from each format's byte size and a
 * process-wide set of limits that tests may replace under a mutex.
 */
#include "textureformat.h"

#include <algorithm>
#include <mutex>

#include "platform/gpu/gltables.h"

namespace platform::gpu {

namespace {

std::mutex g_limitsMutex;
TextureLimits g_limits;

} // namespace

uint32_t BytesPerPixel(Format format) {
    return GlTextureFormatOf(format).bytes;
}

bool IsFormatSupported(Format format, uint32_t usage) {
    const GlTextureFormat gl = GlTextureFormatOf(format);
    if (!gl.bytes) return false;
    // A framebuffer can only draw into formats with whole bytes per channel.
    if ((usage & kUsageRenderTarget) && gl.bytes != 4) return false;
    // A format in the refused list is turned down for every usage.
    const std::lock_guard lock(g_limitsMutex);
    return std::find(g_limits.refused.begin(), g_limits.refused.end(), format) ==
           g_limits.refused.end();
}

void SetTextureLimits(const TextureLimits& limits) {
    const std::lock_guard lock(g_limitsMutex);
    g_limits = limits;
}

TextureLimits GetTextureLimits() {
    const std::lock_guard lock(g_limitsMutex);
    // A copy is returned, so callers read it without holding the mutex.
    return g_limits;
}

} // namespace platform::gpu
