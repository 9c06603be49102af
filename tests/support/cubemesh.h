#pragma once
// A cube of side 1 about the origin as an indexed triangle list of normal
// vertices, four corners and two triangles a face, each triangle clockwise
// seen from outside (kept by the 3D effects' counter-clockwise culling).

#include <cstdint>
#include <vector>

#include "engine/base/vector.h"
#include "engine/render/vertex.h"

namespace testsupport {

struct CubeMesh {
    std::vector<KS50::TNormalVertex> vertices;
    std::vector<uint16_t> indices;
};

// Face normals give flat faces; smooth normals point along each corner's
// direction, so that a silhouette crosses the side faces.
inline CubeMesh UnitCube(bool smooth) {
    using KS50::TVec3;
    const TVec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CubeMesh cube;
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            // u x v = n, which makes (p0, p1, p2) clockwise in the left-handed frame.
            const TVec3 n = axes[axis] * sign;
            const TVec3 a = axes[(axis + 1) % 3], b = axes[(axis + 2) % 3];
            const TVec3 u = sign > 0 ? a : b, v = sign > 0 ? b : a;
            const TVec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            const auto base = static_cast<uint16_t>(cube.vertices.size());
            for (int i = 0; i < 4; ++i) {
                const TVec3 p = corners[i] * 0.5f;
                TVec3 normal = smooth ? p : n;
                normal.Normalize();
                cube.vertices.push_back({p.x, p.y, p.z, normal.x, normal.y, normal.z,
                                         i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f});
            }
            for (const int corner : {0, 1, 2, 0, 2, 3})
                cube.indices.push_back(static_cast<uint16_t>(base + corner));
        }
    return cube;
}

} // namespace testsupport
