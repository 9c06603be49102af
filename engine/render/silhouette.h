#pragma once
// The silhouette of a lit mesh as seen from the current camera, as outline
// strokes of screen-space triangles for the inking effect. All silhouettes
// share two buffers, so only one silhouette's vertices live at a time.

#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/matrix.h"
#include "engine/render/vertex.h"

namespace KS50 {

class TSilhouette {
public:
    // Takes the renderer's world, view and projection matrices as they are now.
    TSilhouette(float lineWidth, const TColor& color);
    virtual ~TSilhouette() = default;

    // Six vertices (two triangles) per silhouette segment in viewport pixels,
    // every one in this silhouette's colour; `outCount` is their number. Null
    // without vertices. Valid until the next FindEdges. Indices (null: the
    // vertices in threes) outside the vertex count skip their triangle.
    T2dVertex* FindEdges(const TNormalVertex* vertices, int32_t count, const uint16_t* indices,
                         int32_t indexCount, int32_t& outCount);

    // Frees the shared facing and stroke buffers.
    static void ReleaseBuffers();

private:
    void AddSegment(const TVec3& a, const TVec3& b, int32_t& written) const;
    TVec3 ToViewport(const TVec3& point) const;

    float m_lineWidth;
    TMat4 m_transform; // world x view x projection
    TMat4 m_worldView;
    TColor32 m_color;
    float m_viewportWidth = 0.0f, m_viewportHeight = 0.0f;
};

} // namespace KS50
