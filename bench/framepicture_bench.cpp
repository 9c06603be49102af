// What comparing frames costs the device: a board-sized frame of quads noted
// call by call, against copying the same vertex bytes once (the baseline).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/frame/framepicture.h"

namespace {

// A textured quad as the 2D batches send it: four vertices of position,
// colour and one texture coordinate pair.
struct Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr size_t kQuadBytes = 4 * sizeof(Vertex);

void BM_NoteFrameOfQuads(benchmark::State& state) {
    const auto quads = static_cast<size_t>(state.range(0));
    std::vector<Vertex> vertices(quads * 4, Vertex{1, 2, 0, 1, 0xFFFFFFFF, 0.5f, 0.5f});
    platform::FramePicture picture;
    for (auto _ : state) {
        picture.BeginFrame();
        for (size_t quad = 0; quad < quads; ++quad) {
            // The texture and a state, then the vertices.
            platform::CallKey key(uint32_t{1}, static_cast<uint32_t>(quad));
            key.AddBytes(&vertices[quad * 4], kQuadBytes);
            picture.NoteCall(key);
        }
        benchmark::DoNotOptimize(picture.EndFrame());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * quads * kQuadBytes));
}
BENCHMARK(BM_NoteFrameOfQuads)->Arg(150)->Arg(1000);

void BM_BaselineCopyFrameOfQuads(benchmark::State& state) {
    const auto quads = static_cast<size_t>(state.range(0));
    std::vector<Vertex> vertices(quads * 4), copy(quads * 4);
    for (auto _ : state) {
        std::memcpy(copy.data(), vertices.data(), quads * kQuadBytes);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * quads * kQuadBytes));
}
BENCHMARK(BM_BaselineCopyFrameOfQuads)->Arg(150)->Arg(1000);

} // namespace
