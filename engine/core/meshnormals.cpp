// Normal generation for meshes whose vertices carry no normal.

#include <vector>

#include "engine/base/vector.h"
#include "engine/core/meshimpl.h"

namespace KS50 {

namespace {

constexpr int32_t kTriangleList = 4, kTriangleStrip = 5, kTriangleFan = 6;

TVec3 Position(const TNormalVertex& vertex) {
    return {vertex.x, vertex.y, vertex.z};
}

TVec3 Normal(const TNormalVertex& vertex) {
    return {vertex.nx, vertex.ny, vertex.nz};
}

void SetNormal(TNormalVertex& vertex, const TVec3& normal) {
    vertex.nx = normal.x;
    vertex.ny = normal.y;
    vertex.nz = normal.z;
}

// The three corners of triangle k; strips swap the first two on odd k so
// that every face keeps the winding of the first.
void Corners(int32_t type, const uint16_t* indices, int32_t k, uint16_t corners[3]) {
    if (type == kTriangleFan) {
        corners[0] = indices[0];
        corners[1] = indices[k + 1];
        corners[2] = indices[k + 2];
        return;
    }
    const bool swap = type == kTriangleStrip && k % 2 == 1;
    corners[0] = indices[swap ? k + 1 : k];
    corners[1] = indices[swap ? k : k + 1];
    corners[2] = indices[k + 2];
}

// Meshes made in code may carry indices that name no vertex.
bool InRange(const uint16_t corners[3], int32_t vertexCount) {
    return corners[0] < vertexCount && corners[1] < vertexCount && corners[2] < vertexCount;
}

} // namespace

void TMeshImpl::GenerateNormals() {
    const int32_t type = m_primitiveType;
    if (!m_normalVertices ||
        (type != kTriangleList && type != kTriangleStrip && type != kTriangleFan))
        return;
    TNormalVertex* vertices = m_normalVertices.get();
    std::vector<bool> supplied(m_vertexCount);
    bool allSupplied = true;
    for (int32_t i = 0; i < m_vertexCount; ++i) {
        supplied[i] = Normal(vertices[i]) != TVec3();
        allSupplied = allSupplied && supplied[i];
    }
    if (allSupplied) return;
    const int32_t step = type == kTriangleList ? 3 : 1;
    const int32_t count = GetIndexCount();
    for (int32_t k = 0; k + 2 < count; k += step) {
        uint16_t corners[3];
        Corners(type, m_indices.data(), k, corners);
        if (!InRange(corners, m_vertexCount)) continue;
        const TVec3 a = Position(vertices[corners[0]]);
        const TVec3 face =
            Cross(Position(vertices[corners[1]]) - a, Position(vertices[corners[2]]) - a);
        for (uint16_t corner : corners)
            if (!supplied[corner]) SetNormal(vertices[corner], Normal(vertices[corner]) + face);
    }
    for (int32_t i = 0; i < m_vertexCount; ++i)
        if (!supplied[i]) SetNormal(vertices[i], Normal(vertices[i]).Normalize());
}

} // namespace KS50
