#pragma once
// The vertex layouts: packed as the device's vertex formats, so a buffer goes
// to the device as it is.

#include <cstddef>

#include "engine/base/color.h"
#include "platform/gpu/states.h"

namespace KS50 {

// Position, normal, texture coordinates (format 0x112).
struct TNormalVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    float u = 0.0f, v = 0.0f;
};

// Position, ARGB colour, texture coordinates (format 0x142).
struct TColorVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    TColor32 color;
    float u = 0.0f, v = 0.0f;
};

// As TColorVertex; marks vertices of 2D drawing, which are batched as such.
struct T2dVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    TColor32 color;
    float u = 0.0f, v = 0.0f;
};

// Transformed position with rhw, ARGB colour, texture coordinates (format 0x144).
struct TScreenVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 0.0f;
    TColor32 color;
    float u = 0.0f, v = 0.0f;
};

static_assert(sizeof(TNormalVertex) == 32);
static_assert(sizeof(TColorVertex) == 24);
static_assert(sizeof(T2dVertex) == 24);
static_assert(sizeof(TScreenVertex) == 28);
static_assert(offsetof(TNormalVertex, nx) == platform::gpu::kNormalTexLayout.normal);
static_assert(offsetof(TNormalVertex, u) == platform::gpu::kNormalTexLayout.texCoord);
static_assert(offsetof(TColorVertex, color) == platform::gpu::kColorTexLayout.color);
static_assert(offsetof(TColorVertex, u) == platform::gpu::kColorTexLayout.texCoord);
static_assert(offsetof(T2dVertex, color) == platform::gpu::kColorTexLayout.color);
static_assert(offsetof(TScreenVertex, color) == platform::gpu::kScreenTexLayout.color);
static_assert(offsetof(TScreenVertex, u) == platform::gpu::kScreenTexLayout.texCoord);

} // namespace KS50
