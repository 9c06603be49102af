/*
 * Finds where a mesh's surface turns between facing the camera and facing away, and turns each
 * such crossing into a screen-space strip for drawing as an outline. The constructor snapshots the
 * renderer's matrices and viewport. FindEdges computes a facing value per vertex into a shared
 * buffer, finds the two edges of each triangle whose ends differ in sign, and passes the crossing
 * points to AddSegment. AddSegment projects them with ToViewport and appends six vertices to a
 * second shared buffer. Both buffers are file-level, so each FindEdges call overwrites the
 * previous call's strokes whichever silhouette made them.
 */
#include "silhouette.h"

#include <cmath>
#include <vector>

#include "engine/render/renderer.h"

namespace KS50 {

namespace {

// Size of the stroke buffer at its first use, before the half-again growth applies.
constexpr size_t kFirstStrokeCapacity = 50;
constexpr int32_t kSegmentVertices = 6;

// Shared by every silhouette; both grow by half again and only grow.
std::vector<float> g_facing;
std::vector<T2dVertex> g_strokes;

// assign discards old contents, which is harmless because every facing value is recomputed before
// it is read. For example, growing from 0 for 10 vertices gives 15 slots.
void ReserveFacing(int32_t count) {
    if (g_facing.size() < static_cast<size_t>(count))
        g_facing.assign(static_cast<size_t>(count) * 3 / 2, 0.0f);
}

// Uses resize, not assign, so strokes already written this call survive growth. For example, with
// size 50 and next 48, 48 + 6 >= 50 grows the buffer to 81.
void ReserveStrokes(int32_t next) {
    if (g_strokes.empty()) g_strokes.resize(kFirstStrokeCapacity);
    if (static_cast<size_t>(next + kSegmentVertices) >= g_strokes.size())
        g_strokes.resize(static_cast<size_t>(next + kSegmentVertices) * 3 / 2);
}

// Where the facing value crosses 0 between a (facing fa) and b (facing fb);
// false when both face the same way. 0 counts as facing the camera.
bool Crossing(const TVec3& a, float fa, const TVec3& b, float fb, TVec3& point) {
    if ((fa >= 0.0f) == (fb >= 0.0f)) return false;
    // Never zero, because the signs differ, so at least one value is nonzero.
    const float total = std::fabs(fa) + std::fabs(fb);
    // Each end is weighted by the other end's magnitude, so the point lies nearer the end closer
    // to zero. For example, fa -1 and fb 3 give a*0.75 + b*0.25.
    point = a * (std::fabs(fb) / total) + b * (std::fabs(fa) / total);
    return true;
}

TVec3 Position(const TNormalVertex& v) {
    return {v.x, v.y, v.z};
}

} // namespace

TSilhouette::TSilhouette(float lineWidth, const TColor& color)
    : m_lineWidth(lineWidth), m_color(color) {
    TRenderer* renderer = TRenderer::Instance();
    TMat4 world, view, projection;
    renderer->GetWorldMatrix(world);
    renderer->GetViewMatrix(view);
    renderer->GetProjectionMatrix(projection);
    // Points are multiplied as row vectors, so world is applied first, then view, then projection.
    m_worldView = world * view;
    m_transform = m_worldView * projection;
    const TRect viewport = renderer->GetViewport();
    m_viewportWidth = static_cast<float>(viewport.Width());
    m_viewportHeight = static_cast<float>(viewport.Height());
}

T2dVertex* TSilhouette::FindEdges(const TNormalVertex* vertices, int32_t count,
                                  const uint16_t* indices, int32_t indexCount, int32_t& outCount) {
    // Reset first, so every early return reports no vertices.
    outCount = 0;
    if (!vertices || count <= 0) return nullptr;
    ReserveFacing(count);
    // The view-space origin taken back through the inverse world-view gives the camera in the
    // mesh's own space, where the vertices are.
    const TVec3 camera = TransformPoint(TVec3(0.0f, 0.0f, 0.0f), m_worldView.Inverse());
    for (int32_t i = 0; i < count; ++i) {
        const TVec3 sight = Position(vertices[i]) - camera;
        const float length = sight.Length();
        const TVec3 normal(vertices[i].nx, vertices[i].ny, vertices[i].nz);
        // This is the sight direction dotted with the unscaled normal. A vertex at the camera gets
        // 0.
        g_facing[i] = length > 0.0f ? Dot(sight, normal) / length : 0.0f;
    }
    // Leftover corners that do not fill a triangle are ignored by the loop condition.
    const int32_t corners = indices ? indexCount : count;
    for (int32_t t = 0; t + 2 < corners; t += 3) {
        int32_t k[3];
        bool inside = true;
        for (int32_t c = 0; c < 3; ++c) {
            k[c] = indices ? indices[t + c] : t + c;
            inside = inside && k[c] < count;
        }
        if (!inside) continue;
        TVec3 points[3];
        int32_t crossings = 0;
        for (int32_t e = 0; e < 3 && crossings < 3; ++e) {
            const int32_t a = k[e], b = k[(e + 1) % 3];
            if (Crossing(Position(vertices[a]), g_facing[a], Position(vertices[b]), g_facing[b],
                         points[crossings]))
                ++crossings;
        }
        // A triangle whose corners change sign has exactly two crossing edges. One that does not
        // change sign has none.
        if (crossings == 2) AddSegment(points[0], points[1], outCount);
    }
    // The pointer is taken only after every segment is added, because growth in ReserveStrokes may
    // move the storage. Once the buffer has been grown, the pointer is non-null even when outCount
    // is 0.
    return g_strokes.empty() ? nullptr : g_strokes.data();
}

void TSilhouette::ReleaseBuffers() {
    // Swapping with empty vectors frees the memory. The next use starts again from
    // kFirstStrokeCapacity.
    std::vector<float>().swap(g_facing);
    std::vector<T2dVertex>().swap(g_strokes);
}

TVec3 TSilhouette::ToViewport(const TVec3& point) const {
    TVec4 p = TVec4(point, 1.0f) * m_transform;
    // This is the perspective divide. It is skipped at w 0 to avoid dividing by zero.
    if (p.w != 0.0f) p /= p.w;
    // Maps x from -1..1 to 0..width and flips y, so y 1 becomes pixel row 0. z is kept for depth
    // testing.
    return {(p.x + 1.0f) * 0.5f * m_viewportWidth, (1.0f - p.y) * 0.5f * m_viewportHeight, p.z};
}

// Two triangles along the segment, half the line width to either side.
void TSilhouette::AddSegment(const TVec3& a, const TVec3& b, int32_t& written) const {
    // Reserves six slots past written before any are filled.
    ReserveStrokes(written);
    const TVec3 first = ToViewport(a), second = ToViewport(b);
    TVec3 along = second - first;
    // Flattened so that the offset is perpendicular on screen, whatever the depth difference.
    along.z = 0.0f;
    along.Normalize();
    // The on-screen perpendicular, scaled to half the line width.
    const TVec3 o = TVec3(-along.y, along.x, 0.0f) * (m_lineWidth * 0.5f);
    const TVec3 corners[kSegmentVertices] = {first - o,  first + o,  second + o,
                                             second + o, second - o, first - o};
    for (const TVec3& corner : corners) {
        T2dVertex& vertex = g_strokes[written++];
        // Value-initialised so fields other than position and colour start at their defaults.
        vertex = T2dVertex{};
        vertex.x = corner.x, vertex.y = corner.y, vertex.z = corner.z;
        // Every vertex takes this silhouette's colour, also one reused from another.
        vertex.color = m_color;
    }
}

} // namespace KS50
