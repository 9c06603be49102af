/*
 * Tests the draw cache that gathers vertex arrays into batches and sends them to the recording
 * device. Each test adds arrays with Add or AddIndexed and then reads the device's recorded calls
 * and vertex bytes to see when a batch leaves. A batch leaves on Flush, on a change of vertex kind
 * or of plain versus indexed, or when the next array would pass the cap. Arrays the cache does not
 * batch go out at once. The fixture takes the renderer's own cache and calls Init before each
 * test, since a cache that was never initialised drops every array.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/render/drawcache.h"
#include "engine/render/rendererdata.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;
using Kind = gpu::RecordingDevice::Kind;

// Primitive type codes as the cache receives them; a fan of four is batched as a list of two
// triangles.
constexpr int32_t kTriangleList = 4, kTriangleFan = 6;

// A texture that takes the right half of the lower half of its surface.
class AtlasPart : public testsupport::StubTexture {
public:
    // Answers the sub-rectangle {0.5, 0.5, 0.5, 0.5}; as the atlas test checks, the batched copy's
    // u becomes 0.5 + 0.5 * u, so u of 0 maps to 0.5 and u of 1 stays 1.
    bool GetSubRect(float rect[4], bool& rotated) const override {
        const float part[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        std::memcpy(rect, part, sizeof part);
        rotated = false;
        return true;
    }
};

class DrawCache : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The renderer's own cache is used so that its batches reach the fixture's recording
        // device.
        cache = renderer->GetData()->drawCache.get();
        cache->Init();
        // Drops the calls recorded during setup, so each test's call counts start at zero.
        device.Forget();
    }

    // Fills a 10 by 10 quad starting at x, in fan order of its corners, with u and v running from
    // 0 to 1 across it.
    void Sprite(T2dVertex (&quad)[4], float x) {
        const float corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i) {
            quad[i].x = x + corners[i][0];
            quad[i].y = corners[i][1];
            quad[i].u = corners[i][0] / 10.0f;
            quad[i].v = corners[i][1] / 10.0f;
        }
    }

    // The u, v pairs of a recorded draw of 24-byte vertices.
    std::vector<std::pair<float, float>> TexCoords(const gpu::RecordingDevice::DrawData& draw) {
        std::vector<std::pair<float, float>> uv;
        for (uint32_t i = 0; i < draw.vertexCount; ++i) {
            float pair[2];
            // Each vertex is 24 bytes, with u and v read as two floats starting at byte 16.
            std::memcpy(pair, draw.vertices.data() + i * 24 + 16, sizeof pair);
            uv.emplace_back(pair[0], pair[1]);
        }
        return uv;
    }

    TDrawCache* cache = nullptr;
};

TEST_F(DrawCache, TwoSpritesOfOneTextureMakeOneDrawOfTwelveVertices) {
    T2dVertex a[4], b[4];
    Sprite(a, 0);
    Sprite(b, 20);
    cache->Add(kTriangleFan, TVertexArray(a, 4));
    cache->Add(kTriangleFan, TVertexArray(b, 4));
    // Adding only queues the arrays; nothing reaches the device before Flush.
    EXPECT_TRUE(device.CallsOf(Kind::Draw).empty());
    cache->Flush();
    const auto draws = device.CallsOf(Kind::Draw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, kTriangleList);
    EXPECT_EQ(draws[0].value, 4u); // triangles
    ASSERT_EQ(device.draws.size(), 1u);
    // Each fan of 4 became 2 triangles of 3 vertices, so 2 sprites give 2 * 6 = 12 vertices.
    ASSERT_EQ(device.draws[0].vertexCount, 12u);
    // The second triangle of each sprite is corners 0, 2, 3.
    T2dVertex fourth;
    // Vertex 3 starts the first sprite's second triangle, which is its corner 0.
    std::memcpy(&fourth, device.draws[0].vertices.data() + 3 * 24, sizeof fourth);
    EXPECT_EQ(fourth.x, a[0].x);
    // Vertex 11 is 6 + 5, the last vertex of the second sprite's second triangle, which is its
    // corner 3.
    std::memcpy(&fourth, device.draws[0].vertices.data() + 11 * 24, sizeof fourth);
    EXPECT_EQ(fourth.x, b[3].x);
    cache->Flush();
    EXPECT_EQ(device.CallsOf(Kind::Draw).size(), 1u); // nothing pending any more
}

TEST_F(DrawCache, AnotherVertexKindFlushesTheBatchFirst) {
    T2dVertex sprite[4];
    Sprite(sprite, 0);
    TColorVertex triangle[3];
    cache->Add(kTriangleFan, TVertexArray(sprite, 4));
    // A colour-vertex list cannot join a batch of 2D vertices, so the pending sprite goes out
    // first as 2 triangles.
    cache->Add(kTriangleList, TVertexArray(triangle, 3));
    const auto draws = device.CallsOf(Kind::Draw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].value, 2u);
    cache->Flush();
    // The triangle waits until Flush and goes out as a second draw of 3 vertices.
    EXPECT_EQ(device.CallsOf(Kind::Draw).size(), 2u);
    EXPECT_EQ(device.draws.back().vertexCount, 3u);
}

TEST_F(DrawCache, AFiveVertexFanIsDrawnAtOnceAfterThePendingBatch) {
    T2dVertex sprite[4], fan[5];
    Sprite(sprite, 0);
    cache->Add(kTriangleFan, TVertexArray(sprite, 4));
    // A fan of five is not batched: the pending sprite goes out first, then the fan is drawn as it
    // is, with 5 - 2 = 3 triangles.
    cache->Add(kTriangleFan, TVertexArray(fan, 5));
    const auto draws = device.CallsOf(Kind::Draw);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].type, kTriangleList);
    EXPECT_EQ(draws[1].type, kTriangleFan);
    EXPECT_EQ(draws[1].value, 3u);
}

TEST_F(DrawCache, IndexedListsFlushAPlainBatchAndOffsetTheSecondListsIndices) {
    T2dVertex sprite[4];
    Sprite(sprite, 0);
    TColorVertex first[4], second[3];
    const uint16_t firstIndices[6] = {0, 1, 2, 0, 2, 3};
    const uint16_t secondIndices[3] = {0, 1, 2};
    cache->Add(kTriangleFan, TVertexArray(sprite, 4));
    cache->AddIndexed(kTriangleList, TVertexArray(first, 4), firstIndices, 6);
    // Kinds differ, so the plain batch went out already; now both lists batch.
    ASSERT_EQ(device.CallsOf(Kind::Draw).size(), 1u);
    // The second list follows the first list's 4 vertices, so its indices 0, 1, 2 are stored as 4,
    // 5, 6, for 7 vertices and 9 indices in all.
    cache->AddIndexed(kTriangleList, TVertexArray(second, 3), secondIndices, 3);
    EXPECT_TRUE(device.CallsOf(Kind::DrawIndexed).empty());
    cache->Flush();
    ASSERT_EQ(device.CallsOf(Kind::DrawIndexed).size(), 1u);
    const auto& draw = device.draws.back();
    EXPECT_EQ(draw.vertexCount, 7u);
    EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
}

TEST_F(DrawCache, AnIndexedListFlushesAPlainBatchOfTheSameKind) {
    TColorVertex plain[3], indexed[3];
    const uint16_t indices[3] = {2, 1, 0};
    cache->Add(kTriangleList, TVertexArray(plain, 3));
    // Even with the same vertex kind and primitive type, plain and indexed arrays are not mixed,
    // so the plain list goes out at once.
    cache->AddIndexed(kTriangleList, TVertexArray(indexed, 3), indices, 3);
    EXPECT_EQ(device.CallsOf(Kind::Draw).size(), 1u);
    cache->Flush();
    ASSERT_EQ(device.CallsOf(Kind::DrawIndexed).size(), 1u);
    EXPECT_EQ(device.draws.back().indices, (std::vector<uint16_t>{2, 1, 0}));
}

TEST_F(DrawCache, AnAtlasPartsCoordinatesAreMappedInTheCopyOnly) {
    // The current texture reports an atlas part, so the batched u and v are mapped into it.
    impl->SetTexture(std::make_shared<AtlasPart>());
    T2dVertex sprite[4];
    Sprite(sprite, 0);
    cache->Add(kTriangleFan, TVertexArray(sprite, 4));
    cache->Flush();
    ASSERT_EQ(device.draws.size(), 1u);
    const auto uv = TexCoords(device.draws[0]);
    // Corners 0, 1, 2 of the sprite: (0, 0), (1, 0), (1, 1).
    EXPECT_EQ(uv[0], std::make_pair(0.5f, 0.5f));
    EXPECT_EQ(uv[1], std::make_pair(1.0f, 0.5f));
    EXPECT_EQ(uv[2], std::make_pair(1.0f, 1.0f));
    // The caller's array keeps its own coordinates; only the cache's copy is mapped.
    EXPECT_EQ(sprite[1].u, 1.0f);
    EXPECT_EQ(sprite[2].v, 1.0f);
    EXPECT_EQ(sprite[0].u, 0.0f);
}

TEST_F(DrawCache, ArraysLargerThanTheBufferDrawNothing) {
    // 2 MiB of 24-byte vertices hold 87381; the batch cap is 65535.
    std::vector<TColorVertex> many(65536);
    // 65536 vertices is one more than the cap, so the array is dropped without any draw.
    cache->Add(kTriangleList, TVertexArray(many.data(), 65536));
    cache->Flush();
    EXPECT_TRUE(device.CallsOf(Kind::Draw).empty());
    // 65535 % 3 is 0, so this keeps exactly 65535 vertices, the most a batch takes, and that array
    // is drawn.
    many.resize(65535 - 65535 % 3);
    cache->Add(kTriangleList, TVertexArray(many.data(), static_cast<int32_t>(many.size())));
    cache->Flush();
    EXPECT_EQ(device.CallsOf(Kind::Draw).size(), 1u);
}

TEST_F(DrawCache, BeforeInitEveryArrayIsDropped) {
    // A cache built directly and never given Init.
    TDrawCache fresh(renderer->GetData(), impl);
    TColorVertex triangle[3];
    fresh.Add(kTriangleList, TVertexArray(triangle, 3));
    fresh.Flush();
    EXPECT_TRUE(device.CallsOf(Kind::Draw).empty());
}

TEST_F(DrawCache, AFullBatchGoesOutBeforeTheNextArray) {
    std::vector<TColorVertex> big(65532); // a multiple of 3 just under the cap
    TColorVertex triangle[6];
    cache->Add(kTriangleList, TVertexArray(big.data(), 65532));
    // 65532 + 6 = 65538 passes the cap of 65535, so the full batch leaves before the six vertices
    // are added, and they wait for Flush.
    cache->Add(kTriangleList, TVertexArray(triangle, 6));
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].vertexCount, 65532u);
    cache->Flush();
    EXPECT_EQ(device.draws.back().vertexCount, 6u);
}

} // namespace
