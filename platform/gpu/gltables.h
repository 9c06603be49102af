#pragma once
// Translations from the device's state values to OpenGL enumerations. Each
// answers kGlUnknown for a value it does not know.

#include <cstdint>

#include "platform/gpu/textureformat.h"

namespace platform::gpu {

// No GL enumeration has this value (GL_ZERO is 0, so 0 cannot mark it).
constexpr uint32_t kGlUnknown = 0xFFFFFFFF;

uint32_t GlBlendFactor(uint32_t blend);
uint32_t GlCompareFunc(uint32_t compare);
uint32_t GlWrapMode(uint32_t address);
// The minifying or magnifying filter; mip levels are not used.
uint32_t GlFilter(uint32_t filter);
// A combiner source and its operand for a texture argument.
uint32_t GlCombinerSource(uint32_t argument);
uint32_t GlGetErrorResult(uint32_t glError);

// How GL stores a texture format and takes its rows; bytes 0 for a format it cannot.
struct GlTextureFormat {
    uint32_t bytes = 0;
    uint32_t internalFormat = 0, format = 0, type = 0;
};
GlTextureFormat GlTextureFormatOf(Format format);

} // namespace platform::gpu
