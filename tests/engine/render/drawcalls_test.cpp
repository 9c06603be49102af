// The front end's draw calls through the passes of the current effect, the
// textures they make current (proxies, animated and slow textures) and
// rectangle fills, as the recording device receives them.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/assets/assetmanager.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/proxytexture.h"
#include "engine/render/rendererdata.h"
#include "engine/render/surfacetexture.h"
#include "renderfixture.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;
using Kind = gpu::RecordingDevice::Kind;

constexpr int32_t kTriangleList = 4, kTriangleFan = 6;

// Reports itself slow; making it current clears both the current and the bound texture.
class SlowTexture : public testsupport::StubTexture {
public:
    bool IsSlow() const override { return true; }
};

// Counts as loaded once its load has run.
class UnloadedTexture : public testsupport::StubTexture {
public:
    // Starts as not loaded, so making it current has to run DoLoad, which succeeds.
    UnloadedTexture() { SetLoadState(kAssetNotLoaded); }
    bool DoLoad() override { return true; }
};

// An animation whose frames a test hands it.
class Animation : public TAnimatedTexture {
public:
    explicit Animation(std::vector<TTextureRef> frames) : TAnimatedTexture("anim.xml") {
        // The frame count is reset before the frame list is replaced, and the asset is then marked
        // loaded so SetTexture uses it without loading.
        Data().ResetFrames(static_cast<int32_t>(frames.size()));
        Data().frameTextures = std::move(frames);
        SetLoadState(kAssetLoaded);
    }
};

// Records what reaches its PostDraw; it never goes into the batch.
class SelfDrawingEffect : public TEffect {
public:
    // Answering false from Apply makes the renderer hand each primitive to PostDraw instead of
    // drawing it, so the device records no draw.
    bool Apply(TRendererImpl&, TRendererData&) override { return false; }
    void PostDraw(TRendererData&, int32_t type, const TVertexArray& array, const uint16_t* indices,
                  int32_t count) override {
        // Plain draws arrive here with null indices and a count of 0; indexed draws bring the
        // caller's pointer and index count.
        calls.push_back({type, array.GetCount(), indices, count});
    }
    struct Call {
        int32_t type, vertices;
        const uint16_t* indices;
        int32_t count;
    };
    std::vector<Call> calls;
};

class DrawCalls : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The screen size and the renderer's width and height options give a 1024 by 768 target
        // for the viewport tests.
        TRendererImpl::SetScreenSize(1024, 768);
        renderer->SetOption("initcache", "1");
        renderer->SetOption("width", "1024");
        renderer->SetOption("height", "768");
        data = renderer->GetData();
        // Drops the calls recorded during setup, so each test's counts start at zero.
        device.Forget();
    }

    void Sprite() {
        const float corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i) {
            quad[i].x = corners[i][0];
            quad[i].y = corners[i][1];
        }
        // Only positions are set; u, v and colour stay zero from the member's initialiser, and the
        // quad goes through the renderer's public draw path as a fan.
        renderer->DrawVertices(kTriangleFan, TVertexArray(quad, 4));
    }

    size_t Draws() const { return device.CallsOf(Kind::Draw).size(); }

    // The positions of the last recorded draw of 24-byte vertices.
    std::vector<std::pair<float, float>> LastPositions() const {
        std::vector<std::pair<float, float>> out;
        const auto& draw = device.draws.back();
        for (uint32_t i = 0; i < draw.vertexCount; ++i) {
            float xy[2];
            // x and y are the first two floats of each 24-byte vertex.
            std::memcpy(xy, draw.vertices.data() + i * 24, sizeof xy);
            out.emplace_back(xy[0], xy[1]);
        }
        return out;
    }

    T2dVertex quad[4] = {};
    TRendererData* data = nullptr;
};

TEST_F(DrawCalls, DrawingOutside2dOr3dLogsAndDrawsNothing) {
    // BeginDraw alone is neither the 2D nor the 3D state, so both draws below are refused and each
    // logs its message once.
    ASSERT_TRUE(renderer->BeginDraw());
    Sprite();
    uint16_t indices[3] = {0, 1, 2};
    renderer->DrawIndexedVertices(kTriangleList, TVertexArray(quad, 4), indices, 3);
    renderer->EndDraw(true);
    EXPECT_EQ(Draws(), 0u);
    EXPECT_EQ(CountInLog("DrawVertices called when not in Begin2d or Begin3d state"), 1);
    EXPECT_EQ(CountInLog("DrawIndexedVertices called when not in Begin2d or Begin3d state"), 1);
}

TEST_F(DrawCalls, EachPassDrawsWithItsOwnStateAndTheBatchGoesOutBetween) {
    TEffectRef first = std::make_shared<TEffect>(), second = std::make_shared<TEffect>();
    second->SetBlendMode(2);
    // With a chained pass, the renderer draws the same primitive once per pass and applies each
    // pass's state in turn.
    first->SetNextPass(second);
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin3d());
    renderer->SetEffect(first);
    TColorVertex triangle[3] = {};
    renderer->DrawVertices(kTriangleList, TVertexArray(triangle, 3));
    EXPECT_EQ(Draws(), 1u); // the first pass went out before the second was applied
    renderer->End3d();
    renderer->EndDraw(true);
    ASSERT_EQ(Draws(), 2u);
    // The second draw blends additively: its destination factor is one.
    size_t secondDraw = 0;
    // The last Draw call is the one made by the second pass.
    for (size_t i = 0; i < device.calls.size(); ++i)
        if (device.calls[i].kind == Kind::Draw) secondDraw = i;
    int64_t destination = -1;
    // The latest DestBlend set before that draw is the one it used.
    for (size_t i = 0; i < secondDraw; ++i)
        if (device.calls[i].kind == Kind::RenderState && device.calls[i].type == gpu::DestBlend)
            destination = device.calls[i].value;
    EXPECT_EQ(destination, gpu::BlendOne);
}

TEST_F(DrawCalls, APassThatDrawsByItselfGetsThePrimitiveInPostDraw) {
    auto effect = std::make_shared<SelfDrawingEffect>();
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin3d());
    renderer->SetEffect(effect);
    TColorVertex triangle[3] = {};
    const uint16_t indices[3] = {2, 1, 0};
    // Both primitives go to PostDraw, and neither reaches the device.
    renderer->DrawVertices(kTriangleList, TVertexArray(triangle, 3));
    renderer->DrawIndexedVertices(kTriangleList, TVertexArray(triangle, 3), indices, 3);
    renderer->End3d();
    renderer->EndDraw(true);
    EXPECT_EQ(Draws(), 0u);
    ASSERT_EQ(effect->calls.size(), 2u);
    EXPECT_EQ(effect->calls[0].type, kTriangleList);
    EXPECT_EQ(effect->calls[0].vertices, 3);
    EXPECT_EQ(effect->calls[0].indices, nullptr);
    EXPECT_EQ(effect->calls[0].count, 0);
    EXPECT_EQ(effect->calls[1].indices, indices);
    EXPECT_EQ(effect->calls[1].count, 3);
}

TEST_F(DrawCalls, SetEffectIn2dIsIgnored) {
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    // In 2D the renderer keeps its default 2D effect, so the new effect never becomes current.
    renderer->SetEffect(std::make_shared<TEffect>());
    EXPECT_EQ(data->GetEffect(), renderer->GetDefault2dEffect());
    renderer->End2d();
    renderer->EndDraw(true);
}

TEST_F(DrawCalls, AChangedEffectSendsTheBatchBeforeTheNextDraw) {
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    Sprite();
    Sprite();
    // Two sprites with the same effect and texture share one pending batch.
    EXPECT_EQ(Draws(), 0u);
    // Changing the default effect's blend mode makes the next sprite send the two pending ones
    // first; End2d and EndDraw then send the third.
    renderer->GetDefault2dEffect()->SetBlendMode(2);
    Sprite();
    EXPECT_EQ(Draws(), 1u);
    renderer->End2d();
    renderer->EndDraw(true);
    EXPECT_EQ(Draws(), 2u);
}

TEST_F(DrawCalls, ProxiesOfOneAtlasShareTheBatchAndAnotherAtlasBreaksIt) {
    const TTextureRef atlasA = testsupport::BlankSurface(64, 64);
    const TTextureRef atlasB = testsupport::BlankSurface(64, 64);
    // Each proxy covers its own part of a shared atlas surface.
    const TTextureRef a1 = TProxyTexture::Create("a1", {0, 0, 32, 32}, atlasA, false);
    const TTextureRef a2 = TProxyTexture::Create("a2", {32, 0, 64, 32}, atlasA, false);
    const TTextureRef b1 = TProxyTexture::Create("b1", {0, 0, 16, 16}, atlasB, false);
    ASSERT_TRUE(a1 && a2 && b1);
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    const T2dEffectRef effect = renderer->GetDefault2dEffect();
    // a1, a2 and then a1 again all bind atlasA, so switching among them does not break the batch.
    for (const TTextureRef& texture : {a1, a2, a1}) {
        effect->SetTexture(texture);
        Sprite();
    }
    EXPECT_EQ(Draws(), 0u);
    // The current texture stays the proxy, while the device binds its atlas.
    EXPECT_EQ(data->texture, a1);
    EXPECT_EQ(data->boundTexture, atlasA);
    effect->SetTexture(b1);
    // b1 binds atlasB, so the three pending sprites go out first: 3 * 6 = 18 vertices.
    Sprite();
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(device.draws.back().vertexCount, 18u); // three sprites of one atlas
    EXPECT_EQ(data->boundTexture, atlasB);
    renderer->End2d();
    renderer->EndDraw(true);
}

TEST_F(DrawCalls, ASlowTextureLeavesTheDeviceWithNoTexture) {
    data->SetTexture(testsupport::BlankSurface(4, 4));
    // Even with a surface current before, a slow texture leaves both the current and the bound
    // texture empty, and SetTexture answers null.
    const TTextureRef made = data->SetTexture(std::make_shared<SlowTexture>());
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(data->texture, nullptr);
    EXPECT_EQ(data->boundTexture, nullptr);
}

TEST_F(DrawCalls, AnAnimatedTextureIsDrawnAsItsCurrentFrame) {
    const TTextureRef sheet = testsupport::BlankSurface(64, 32);
    const TTextureRef frame0 = TProxyTexture::Create("anim.xml[0]", {0, 0, 32, 32}, sheet, false);
    const TTextureRef frame1 = TProxyTexture::Create("anim.xml[1]", {32, 0, 64, 32}, sheet, false);
    auto animation = std::make_shared<Animation>(std::vector<TTextureRef>{frame0, frame1});
    // SetTexture answers the animation's current frame and binds that frame's sheet.
    EXPECT_EQ(data->SetTexture(animation), frame0);
    EXPECT_EQ(data->boundTexture, sheet);
    animation->SetCurrentFrame(1);
    EXPECT_EQ(data->SetTexture(animation), frame1);
    // A frame index of -1 selects no frame, so nothing is current or bound.
    animation->SetCurrentFrame(-1);
    EXPECT_EQ(data->SetTexture(animation), nullptr);
    EXPECT_EQ(data->boundTexture, nullptr);
    // A frame that is not a proxy counts as none.
    auto odd = std::make_shared<Animation>(std::vector<TTextureRef>{sheet});
    EXPECT_EQ(data->SetTexture(odd), nullptr);
}

TEST_F(DrawCalls, ATextureNotYetLoadedIsLoadedWhenMadeCurrent) {
    TAssetManager manager;
    auto texture = std::make_shared<UnloadedTexture>();
    // SetTexture loads a texture that is not yet loaded on the spot and answers it.
    EXPECT_EQ(data->SetTexture(texture), texture);
    EXPECT_EQ(texture->GetLoadState(), kAssetLoaded);
}

TEST_F(DrawCalls, FillRectOnTheScreenIsRelativeToTheViewportAndClippedByIt) {
    // The viewport runs from (100, 50) to (300, 250), so it is 200 by 200 pixels.
    renderer->SetViewport(TRect{100, 50, 300, 250});
    const struct {
        const char* name;
        TRect rect;
        float left, top, right, bottom; // of the quad, in viewport coordinates
    } cases[] = {
        {"inside", {0, 0, 10, 10}, 0, 0, 10, 10},
        {"over the top left", {-20, -20, 10, 10}, 0, 0, 10, 10},
        {"over the bottom right", {150, 150, 400, 400}, 150, 150, 200, 200},
    };
    // Each rectangle is given in viewport coordinates and clipped to 0..200; for example {150,
    // 150, 400, 400} keeps 150..200 on both axes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.Forget();
        // An empty texture ref makes the fill go to the screen.
        renderer->FillRect(c.rect, TColor(1, 0, 0, 1), TTextureRef());
        ASSERT_EQ(Draws(), 1u);
        const auto corners = LastPositions();
        ASSERT_GE(corners.size(), 3u);
        EXPECT_FLOAT_EQ(corners[0].first, c.left);
        EXPECT_FLOAT_EQ(corners[0].second, c.top);
        // Corners 0 and 2 of the quad are its top left and its bottom right.
        EXPECT_FLOAT_EQ(corners[2].first, c.right);
        EXPECT_FLOAT_EQ(corners[2].second, c.bottom);
    }
}

TEST_F(DrawCalls, FillRectIntoARenderTargetDrawsThereAndKeepsTheStacks) {
    renderer->SetViewport(TRect{0, 0, 1024, 768});
    renderer->SetClipRect(TRect{0, 0, 1024, 768});
    auto target = testsupport::BlankSurface(32, 32, TSurfaceTexture::kRenderTarget);
    // A render-target surface as the last argument redirects the fill into it.
    renderer->FillRect(TRect{0, 0, 16, 16}, TColor(1, 0, 0, 1), target);
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(device.CallsOf(Kind::RenderTarget).size(), 2u); // into it and back
    // The fill pushes and pops its own viewport and clip rect, so each stack is left with one
    // entry and the viewport is as it was set.
    EXPECT_EQ(data->viewports.size(), 1u);
    EXPECT_EQ(data->clipRects.size(), 1u);
    EXPECT_EQ(renderer->GetViewport(), (TRect{0, 0, 1024, 768}));
}

} // namespace
