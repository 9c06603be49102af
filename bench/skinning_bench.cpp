// Skinning 10,000 normal vertices with four influences over 32 bones, once
// through TSkinMesh::Update and once as a plain matrix-palette loop over
// flat arrays doing the same arithmetic. ns per vertex = 1e9 / items_per_second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/skeleton.h"
#include "engine/core/skinmesh.h"

namespace {

using namespace KS50;

constexpr int kVertices = 10000;
constexpr int kBones = 32;

// A chain of bones, each turned a little about a different axis.
TSkeleton Chain() {
    std::vector<TBone> bones;
    for (int b = 0; b < kBones; ++b) {
        TMat4 rest;
        // The angle grows 0.05 rad per bone: bone 0 turns by 0.05 rad, and bone 31 by 1.6 rad.
        const float angle = 0.05f * static_cast<float>(b + 1);
        // Rows 0 and 1 take the angle's cosine and sine, with 0.1 and 0.2 in the fourth column.
        // The other rows keep TMat4's default.
        rest[0] = TVec4(std::cos(angle), -std::sin(angle), 0, 0.1f);
        rest[1] = TVec4(std::sin(angle), std::cos(angle), 0, 0.2f);
        // Bone b passes b - 1 as its parent index, so bone 0 passes -1.
        bones.emplace_back("b" + KString::Printf("%d", b), "b", b - 1, rest);
    }
    return TSkeleton("chain", bones);
}

std::vector<TVertexSkinData> Influences() {
    std::vector<TVertexSkinData> skin(kVertices);
    for (int i = 0; i < kVertices; ++i)
        for (int j = 0; j < 4; ++j) {
            // Vertex i uses bones i, i + 7, i + 14 and i + 21, each mod 32: vertex 20 uses 20, 27,
            // 2 and 9.
            skin[i].boneIndices[j] = static_cast<uint16_t>((i + 7 * j) % kBones);
            // The weights are 0.4, 0.3, 0.2 and 0.1, summing to 1. None is zero, so the flat loop
            // always uses all four.
            skin[i].weights[j] = 0.4f - 0.1f * static_cast<float>(j);
        }
    return skin;
}

TSkinMeshRef Mesh() {
    auto vertices = std::make_unique<TNormalVertex[]>(kVertices);
    for (int i = 0; i < kVertices; ++i) {
        // Vertices lie on a 100 x 100 grid, each with normal (0, 0, 1). The flat loop rebuilds the
        // same layout.
        vertices[i].x = static_cast<float>(i % 100);
        vertices[i].y = static_cast<float>(i / 100);
        vertices[i].nz = 1.0f;
    }
    auto bindPose = std::make_shared<TMeshImpl>("m", std::move(vertices), kVertices,
                                                std::vector<uint16_t>{0, 1, 2}, 4);
    std::vector<KString> names;
    for (int b = 0; b < kBones; ++b)
        names.push_back("b" + KString::Printf("%d", b));
    // Each bone gets a default-made TMat4, the same matrix the flat loop multiplies each bone
    // transform by.
    return std::make_shared<TSkinMesh>("skin", bindPose, Influences(), std::vector<TMat4>(kBones),
                                       names);
}

void BM_SkinMeshUpdate(benchmark::State& state) {
    const TSkeleton skeleton = Chain();
    const TSkinMeshRef skin = Mesh();
    for (auto _ : state) {
        skin->Update(skeleton);
        benchmark::DoNotOptimize(skin->GetNormalVertices());
    }
    // Counting vertices as items makes items_per_second a per-vertex rate.
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SkinMeshUpdate)->Unit(benchmark::kMicrosecond);

// Row r of a 3 x 4 matrix dotted with (x, y, z, 1).
inline void Transform(const float* m, const float* p, float* out) {
    for (int r = 0; r < 3; ++r)
        out[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
}

inline void Normalize(float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is, which avoids a division by zero.
    if (length == 0.0f) return;
    for (int k = 0; k < 3; ++k)
        v[k] /= length;
}

void BM_FlatPalette(benchmark::State& state) {
    const TSkeleton skeleton = Chain();
    const std::vector<TVertexSkinData> skin = Influences();
    std::vector<float> bindPositions(3 * kVertices), bindNormals(3 * kVertices);
    for (int i = 0; i < kVertices; ++i) {
        bindPositions[3 * i] = static_cast<float>(i % 100);
        bindPositions[3 * i + 1] = static_cast<float>(i / 100);
        bindNormals[3 * i + 2] = 1.0f;
    }
    std::vector<float> positions(3 * kVertices), normals(3 * kVertices);
    std::vector<float> palette(12 * kBones), normalPalette(12 * kBones);
    for (auto _ : state) {
        // The palettes are rebuilt inside the timed loop, so their cost is counted with the
        // vertices.
        for (int b = 0; b < kBones; ++b) {
            const TMat4 skinning = skeleton.GetBones()[b].transform * TMat4();
            // Normals use the inverse transpose, which keeps them perpendicular to surfaces when a
            // matrix scales unevenly.
            const TMat4 normal = skinning.Inverse().Transposed();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) {
                    // This reads row r's x, y, z and w in turn as c goes from 0 to 3.
                    palette[12 * b + 4 * r + c] = (&skinning[r].x)[c];
                    normalPalette[12 * b + 4 * r + c] = (&normal[r].x)[c];
                }
        }
        for (int i = 0; i < kVertices; ++i) {
            float* p = &positions[3 * i];
            float* n = &normals[3 * i];
            // The accumulators are cleared on every pass, since the weighted sums below add to
            // them.
            p[0] = p[1] = p[2] = n[0] = n[1] = n[2] = 0.0f;
            // The loop stops at the first zero weight or after four influences.
            for (int j = 0; j < 4 && skin[i].weights[j] != 0.0f; ++j) {
                const int b = skin[i].boneIndices[j];
                const float w = skin[i].weights[j];
                float tp[3], tn[3];
                Transform(&palette[12 * b], &bindPositions[3 * i], tp);
                Transform(&normalPalette[12 * b], &bindNormals[3 * i], tn);
                // Each bone's normal is normalised before weighting, and the weighted sum is
                // normalised again after the loop.
                Normalize(tn);
                for (int k = 0; k < 3; ++k) {
                    p[k] += w * tp[k];
                    n[k] += w * tn[k];
                }
            }
            Normalize(n);
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(normals.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_FlatPalette)->Unit(benchmark::kMicrosecond);

} // namespace
