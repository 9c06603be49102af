#pragma once
// Which pixels of the target a draw or a clear may touch: the rectangle
// around its vertices as the transforms and the viewport place them, inside
// the viewport and the scissor rectangle. Where it cannot tell (a program
// places the vertices, or one lies behind the eye) it answers the viewport.

#include <cstdint>

#include "platform/gpu/states.h"
#include "platform/gpu/types.h"

namespace platform::gpu {

// What places a draw's pixels, as the calls before it set it.
struct DrawGeometry {
    Matrix transforms[3]; // by TransformType
    Viewport viewport;
    ScissorRect scissor;
    bool scissorOn = false;
    bool program = false; // a program transforms the vertices
};

bool IsEmpty(const ScissorRect& rect);
bool Intersect(const ScissorRect& a, const ScissorRect& b);
ScissorRect Intersection(const ScissorRect& a, const ScissorRect& b);
ScissorRect Union(const ScissorRect& a, const ScissorRect& b);
int64_t Area(const ScissorRect& rect);
ScissorRect ViewportBounds(const Viewport& viewport);

// The rectangle a clear covers: the viewport, within the scissor while it is on.
ScissorRect ClearBounds(const DrawGeometry& geometry);
// The rectangle that primitives on `vertexCount` vertices of `format`
// (VertexFormat), `stride` bytes apart, may touch; empty when nothing is drawn.
ScissorRect DrawBounds(const DrawGeometry& geometry, uint32_t format, const void* vertices,
                       uint32_t vertexCount, uint32_t stride);

} // namespace platform::gpu
