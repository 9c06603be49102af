/*
 * Translates the device's state values into OpenGL enumerations by searching small constant tables
 * of pairs. Each Gl function looks up one table and answers kGlUnknown when the value is not in
 * it. Error codes go through their own table, where any unknown code falls back to
 * kErrorInvalidCall. Texture formats go through a switch that gives bytes per pixel, the internal
 * format and the upload format and type.
 */
#include "gltables.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

#include "platform/gpu/errors.h"
#include "platform/gpu/states.h"

namespace platform::gpu {

namespace {

struct Pair {
    uint32_t from, to;
};

// Linear scan where the first matching pair wins; N comes from the array, so a table grows just by
// adding entries.
template <size_t N> uint32_t Look(const Pair (&table)[N], uint32_t value) {
    for (const Pair& pair : table)
        if (pair.from == value) return pair.to;
    return kGlUnknown;
}

constexpr Pair kBlendFactors[] = {
    {BlendZero, GL_ZERO},           {BlendOne, GL_ONE},
    {BlendSrcColor, GL_SRC_COLOR},  {BlendInvSrcColor, GL_ONE_MINUS_SRC_COLOR},
    {BlendSrcAlpha, GL_SRC_ALPHA},  {BlendInvSrcAlpha, GL_ONE_MINUS_SRC_ALPHA},
    {BlendDestAlpha, GL_DST_ALPHA}, {BlendInvDestAlpha, GL_ONE_MINUS_DST_ALPHA},
    {BlendDestColor, GL_DST_COLOR}, {BlendInvDestColor, GL_ONE_MINUS_DST_COLOR},
};

constexpr Pair kCompareFuncs[] = {
    {CmpNever, GL_NEVER},         {CmpLess, GL_LESS},       {CmpEqual, GL_EQUAL},
    {CmpLessEqual, GL_LEQUAL},    {CmpGreater, GL_GREATER}, {CmpNotEqual, GL_NOTEQUAL},
    {CmpGreaterEqual, GL_GEQUAL}, {CmpAlways, GL_ALWAYS},
};

// Only these three address modes map; any other value gives kGlUnknown.
constexpr Pair kWrapModes[] = {
    {AddressWrap, GL_REPEAT},
    {AddressMirror, GL_MIRRORED_REPEAT},
    {AddressClamp, GL_CLAMP_TO_EDGE},
};

constexpr Pair kFilters[] = {{FilterPoint, GL_NEAREST}, {FilterLinear, GL_LINEAR}};

// GL sources for the texture environment's combine arguments: primary colour, the previous stage's
// result, this stage's texture and the constant colour.
constexpr Pair kCombinerSources[] = {
    {ArgDiffuse, GL_PRIMARY_COLOR},
    {ArgCurrent, GL_PREVIOUS},
    {ArgTexture, GL_TEXTURE},
    {ArgTFactor, GL_CONSTANT},
};

constexpr Pair kErrors[] = {
    {GL_NO_ERROR, kOk},
    {GL_INVALID_ENUM, kErrorInvalidEnum},
    {GL_INVALID_VALUE, kErrorInvalidValue},
    {GL_INVALID_OPERATION, kErrorInvalidOperation},
    {GL_STACK_OVERFLOW, kErrorStack},
    {GL_STACK_UNDERFLOW, kErrorStack},
    {GL_OUT_OF_MEMORY, kErrorOutOfVideoMemory},
};

} // namespace

uint32_t GlBlendFactor(uint32_t blend) {
    return Look(kBlendFactors, blend);
}
uint32_t GlCompareFunc(uint32_t compare) {
    return Look(kCompareFuncs, compare);
}
uint32_t GlWrapMode(uint32_t address) {
    return Look(kWrapModes, address);
}
uint32_t GlFilter(uint32_t filter) {
    return Look(kFilters, filter);
}
uint32_t GlCombinerSource(uint32_t argument) {
    return Look(kCombinerSources, argument);
}

uint32_t GlGetErrorResult(uint32_t glError) {
    const uint32_t result = Look(kErrors, glError);
    // A GL error missing from the table, such as GL_INVALID_FRAMEBUFFER_OPERATION, turns into
    // kErrorInvalidCall, so callers never receive kGlUnknown as a Result.
    return result == kGlUnknown ? kErrorInvalidCall : result;
}

// Every format with the channel masks of its name; formats without alpha keep
// none in GL, so that sampling reads them opaque.
GlTextureFormat GlTextureFormatOf(Format format) {
    switch (format) {
    case Format::R8G8B8:
        // bytes is the size of one pixel as supplied: 3 for packed 24-bit RGB, 2 for the 16-bit
        // formats and 4 for the 32-bit ones.
        return {3, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
    case Format::A8R8G8B8:
        return {4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case Format::X8R8G8B8:
        // The pixels are read as four-byte BGRA, but GL_RGB8 keeps no alpha, so the X byte is
        // discarded.
        return {4, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
    case Format::R5G6B5:
        // The 5_6_5 packing, unlike its REV form, puts red in the top five bits, as the format's
        // name orders them.
        return {2, GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case Format::X1R5G5B5:
        // The X variants differ from their A twins only in the internal format: GL_RGB5 keeps no
        // alpha bit.
        return {2, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case Format::A1R5G5B5:
        return {2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case Format::A4R4G4B4:
        return {2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case Format::X4R4G4B4:
        return {2, GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case Format::A2B10G10R10:
        return {4, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case Format::A8B8G8R8:
        return {4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case Format::X8B8G8R8:
        return {4, GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE};
    case Format::A2R10G10B10:
        return {4, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV};
    default:
        // A value-initialised result has bytes 0, which callers treat as a format that cannot be
        // used.
        return {};
    }
}

} // namespace platform::gpu
