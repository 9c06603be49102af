/*
 * Builds small meshes for tests from plain point lists. Positions and any given normals are copied
 * into a TNormalVertex array, which NormalMesh hands to a TMeshImpl together with indices and a
 * primitive type. NormalOf and PositionOf read a vertex back as a TVec3.
 */
#pragma once
// Small meshes built in code for the mesh and skin tests.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/meshimpl.h"

namespace core3d {

struct TPoint {
    float x, y, z;
};

// Primitive type numbers in the engine's numbering, for NormalMesh's type argument.
constexpr int32_t kPointList = 1, kLineList = 2, kLineStrip = 3, kTriangleList = 4,
                  kTriangleStrip = 5, kTriangleFan = 6;

// Normal vertices at the points, with zero normals unless given.
inline std::unique_ptr<KS50::TNormalVertex[]>
NormalVertices(const std::vector<TPoint>& points, const std::vector<KS50::TVec3>& normals = {}) {
    // make_unique of an array value-initialises its elements, which is what leaves unset normals
    // at zero.
    auto vertices = std::make_unique<KS50::TNormalVertex[]>(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        vertices[i].x = points[i].x;
        vertices[i].y = points[i].y;
        vertices[i].z = points[i].z;
        // Extra normals beyond the point count are ignored, and a shorter list leaves the
        // remaining normals zero.
        if (i < normals.size()) {
            vertices[i].nx = normals[i].x;
            vertices[i].ny = normals[i].y;
            vertices[i].nz = normals[i].z;
        }
        // u carries the vertex's index, so vertex 3 has u 3.0.
        vertices[i].u = static_cast<float>(i);
    }
    return vertices;
}

inline KS50::TMeshImplRef NormalMesh(const std::vector<TPoint>& points,
                                     const std::vector<uint16_t>& indices, int32_t type,
                                     const std::vector<KS50::TVec3>& normals = {}) {
    return std::make_shared<KS50::TMeshImpl>("mesh", NormalVertices(points, normals),
                                             static_cast<int32_t>(points.size()), indices, type);
}

inline KS50::TVec3 NormalOf(const KS50::TNormalVertex& vertex) {
    return {vertex.nx, vertex.ny, vertex.nz};
}

inline KS50::TVec3 PositionOf(const KS50::TNormalVertex& vertex) {
    return {vertex.x, vertex.y, vertex.z};
}

} // namespace core3d
