/*
 * Works out which rectangle of the target a draw or a clear may touch. Reach gives the viewport,
 * cut down to the scissor while that test is on. For fixed-function draws, DrawBounds grows an
 * Extent over the vertex positions. These are read either as target pixels (FormatScreenTex) or
 * carried through world, view, projection and the viewport. The extent is then padded by kMargin
 * and cut to the reach. When a program places the vertices, or a vertex cannot be placed, the
 * whole reach is the answer. The rectangle helpers treat right <= left or bottom <= top as empty.
 */
#include "drawbounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/gpu/matrix.h"

namespace platform::gpu {

namespace {

// Pixels a primitive may reach past its vertices: rounding to whole pixels,
// and smoothed lines and points, which reach a pixel further.
constexpr float kMargin = 2.0f;
// Nearer the eye than this, a vertex cannot be placed on the screen.
constexpr float kNearestW = 1e-6f;

// All a draw can reach: the viewport, within the scissor while it is on.
ScissorRect Reach(const DrawGeometry& geometry) {
    const ScissorRect viewport = ViewportBounds(geometry.viewport);
    return geometry.scissorOn ? Intersection(viewport, geometry.scissor) : viewport;
}

// Grows to take in points of the target.
struct Extent {
    // Starting from the largest and lowest floats makes the first Add set all four edges; with no
    // point added, right stays below left, which DrawBounds reads as nothing drawn.
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    bool unknown = false; // a point that cannot be placed

    void Add(float x, float y) {
        // A NaN or infinite coordinate marks the extent unknown instead of stretching it, so the
        // caller falls back to the whole reach.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            unknown = true;
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    ScissorRect Rect() const {
        const auto edge = [](float value) {
            // Clamping to plus or minus 2^30 before the cast keeps far-off float edges inside
            // int32_t; for example left 10.3 becomes floor(8.3) = 8.
            constexpr float kLimit = 1 << 30;
            return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
        };
        return {edge(std::floor(left - kMargin)), edge(std::floor(top - kMargin)),
                edge(std::ceil(right + kMargin)), edge(std::ceil(bottom + kMargin))};
    }
};

void ReadPosition(const void* vertex, float position[3]) {
    // The position is read from the first three floats of each vertex; memcpy needs no float
    // alignment of the vertex bytes.
    std::memcpy(position, vertex, 3 * sizeof(float));
}

// Positions already in target pixels.
Extent ScreenExtent(const uint8_t* bytes, uint32_t count, uint32_t stride) {
    Extent extent;
    for (uint32_t i = 0; i < count; ++i) {
        float p[3];
        // Widening to size_t before multiplying keeps the byte offset from wrapping in 32 bits on
        // large buffers.
        ReadPosition(bytes + size_t{i} * stride, p);
        extent.Add(p[0], p[1]);
    }
    return extent;
}

// Positions through world, view and projection, then the viewport.
Extent TransformedExtent(const DrawGeometry& geometry, const uint8_t* bytes, uint32_t count,
                         uint32_t stride) {
    // Row vectors: world is applied first, then view, then projection.
    const Matrix m =
        Multiply(Multiply(geometry.transforms[0], geometry.transforms[1]), geometry.transforms[2]);
    const Viewport& v = geometry.viewport;
    Extent extent;
    // The loop stops at the first vertex that cannot be placed, since the reach is answered then
    // anyway.
    for (uint32_t i = 0; i < count && !extent.unknown; ++i) {
        float p[3];
        ReadPosition(bytes + size_t{i} * stride, p);
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
        // Written as a negated test so that a NaN w also counts as behind the eye.
        if (!(clip[3] > kNearestW)) {
            extent.unknown = true;
            break;
        }
        const float x = clip[0] / clip[3], y = clip[1] / clip[3];
        // Maps x from -1..1 across the viewport and y from +1 (top) to -1 (bottom); with a
        // viewport at 0,0 of 640 by 480, x 0 gives 320 and y 0.5 gives 120.
        extent.Add(static_cast<float>(v.x) + (x + 1.0f) * 0.5f * static_cast<float>(v.width),
                   static_cast<float>(v.y) + (1.0f - y) * 0.5f * static_cast<float>(v.height));
    }
    return extent;
}

} // namespace

bool IsEmpty(const ScissorRect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

bool Intersect(const ScissorRect& a, const ScissorRect& b) {
    return !IsEmpty(Intersection(a, b));
}

ScissorRect Intersection(const ScissorRect& a, const ScissorRect& b) {
    ScissorRect both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    // When the two rectangles miss, right and bottom are raised to left and top, giving an empty
    // rectangle with no negative size, so Area answers 0.
    both.right = std::max(both.right, both.left);
    both.bottom = std::max(both.bottom, both.top);
    return both;
}

ScissorRect Union(const ScissorRect& a, const ScissorRect& b) {
    // An empty side is skipped so that its coordinates do not stretch the union.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

int64_t Area(const ScissorRect& rect) {
    // The product is taken in 64 bits because width times height of large int32_t rectangles can
    // pass the 32-bit range.
    return IsEmpty(rect) ? 0 : int64_t{rect.right - rect.left} * (rect.bottom - rect.top);
}

ScissorRect ViewportBounds(const Viewport& v) {
    return {static_cast<int32_t>(v.x), static_cast<int32_t>(v.y),
            static_cast<int32_t>(v.x + v.width), static_cast<int32_t>(v.y + v.height)};
}

ScissorRect ClearBounds(const DrawGeometry& geometry) {
    return Reach(geometry);
}

ScissorRect DrawBounds(const DrawGeometry& geometry, uint32_t format, const void* vertices,
                       uint32_t vertexCount, uint32_t stride) {
    const ScissorRect reach = Reach(geometry);
    if (!vertices || vertexCount == 0) return {};
    // A program may move the vertices anywhere, so only the reach can be told.
    if (geometry.program) return reach;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    const Extent extent = format == FormatScreenTex
                              ? ScreenExtent(bytes, vertexCount, stride)
                              : TransformedExtent(geometry, bytes, vertexCount, stride);
    if (extent.unknown) return reach;
    if (extent.right < extent.left) return {};
    // For example an extent from 100.4 to 200.2 becomes 98 to 203 after the margin, then is cut to
    // the viewport and scissor.
    return Intersection(extent.Rect(), reach);
}

} // namespace platform::gpu
