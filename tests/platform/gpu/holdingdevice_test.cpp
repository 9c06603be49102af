#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/frame/framelayer.h"
#include "platform/frame/framepicture.h"
#include "platform/gpu/device.h"
#include "platform/gpu/holdingdevice.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/support/glwindow.h"

namespace {

namespace gpu = platform::gpu;
using Kind = gpu::RecordingDevice::Kind;
using platform::FramePicture;

// A holding device in front of a recording one, with the frames opened and
// ended by hand as the frame layer does.
class HoldingDeviceTest : public ::testing::Test {
protected:
    // One frame; whether it was drawn.
    bool Frame(const std::function<void()>& calls) {
        FramePicture::Get().BeginFrame();
        calls();
        return !FramePicture::Get().EndFrame();
    }
    // A state and a triangle whose first x is `x`.
    void Draw(uint32_t state, float x) {
        triangle[0] = x;
        holding.SetRenderState(gpu::ZFunc, state);
        holding.DrawPrimitiveUp(gpu::Primitive::TriangleList, 1, gpu::FormatColorTex, triangle,
                                sizeof triangle / 3);
    }
    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const auto& call : recording.calls)
            kinds.push_back(call.kind);
        return kinds;
    }

    float triangle[18] = {};
    gpu::RecordingDevice recording;
    gpu::HoldingDevice holding{recording};
};

TEST_F(HoldingDeviceTest, ARepeatedFrameReachesTheDeviceNotAtAll) {
    EXPECT_TRUE(Frame([&] { Draw(1, 0.0f); }));
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::RenderState, Kind::Draw}));
    recording.Forget();
    EXPECT_FALSE(Frame([&] { Draw(1, 0.0f); }));
    EXPECT_TRUE(recording.calls.empty());
}

// The calls held while the frame repeated are made before the first call
// that differs, in their order, with the vertices they were given.
TEST_F(HoldingDeviceTest, AFrameThatDiffersIsDrawnWholeAndInOrder) {
    Frame([&] {
        Draw(1, 0.0f);
        Draw(2, 5.0f);
    });
    recording.Forget();
    EXPECT_TRUE(Frame([&] {
        Draw(1, 0.0f);
        triangle[0] = 9.0f; // the caller's buffer is used again, as the draw cache's is
        EXPECT_TRUE(recording.calls.empty()) << "held while the frame repeats";
        Draw(2, 6.0f);
    }));
    ASSERT_EQ(Kinds(),
              (std::vector<Kind>{Kind::RenderState, Kind::Draw, Kind::RenderState, Kind::Draw}));
    EXPECT_EQ(recording.calls[0].value, 1u);
    EXPECT_EQ(recording.calls[2].value, 2u);
    ASSERT_EQ(recording.draws.size(), 2u);
    float first = 0.0f, second = 0.0f;
    std::memcpy(&first, recording.draws[0].vertices.data(), sizeof first);
    std::memcpy(&second, recording.draws[1].vertices.data(), sizeof second);
    EXPECT_EQ(first, 0.0f);
    EXPECT_EQ(second, 6.0f);
}

TEST_F(HoldingDeviceTest, AHeldCallAnswersWhatItAnsweredInTheLastFrame) {
    recording.answer = gpu::kErrorInvalidCall;
    Frame([&] { EXPECT_EQ(holding.SetRenderState(gpu::ZFunc, 0), gpu::kErrorInvalidCall); });
    recording.answer = gpu::kOk;
    Frame([&] { EXPECT_EQ(holding.SetRenderState(gpu::ZFunc, 0), gpu::kErrorInvalidCall); });
    Frame([&] { EXPECT_EQ(holding.SetRenderState(gpu::ZFunc, 1), gpu::kOk); });
}

TEST_F(HoldingDeviceTest, TheTransformReadBackIsTheHeldOne) {
    gpu::Matrix moved;
    moved.m[3][0] = 4.0f;
    Frame([&] { holding.SetTransform(gpu::TransformType::World, moved); });
    holding.SetTransform(gpu::TransformType::World, gpu::Matrix());
    Frame([&] { holding.SetTransform(gpu::TransformType::World, moved); });
    recording.Forget();
    Frame([&] {
        holding.SetTransform(gpu::TransformType::World, moved);
        ASSERT_TRUE(recording.calls.empty());
        gpu::Matrix read;
        EXPECT_EQ(holding.GetTransform(gpu::TransformType::World, read), gpu::kOk);
        EXPECT_EQ(read.m[3][0], 4.0f);
    });
}

// Whatever reads, fills or frees what held calls use, or draws into a
// texture that may keep it, gets the held calls made first, and the frame
// is drawn.
TEST_F(HoldingDeviceTest, ReadsUploadsReleasesAndTargetsMakeTheHeldCallsFirst) {
    uint32_t pixel = 0;
    uint8_t pixels[4] = {};
    const struct {
        Kind kind;
        std::function<void(gpu::Device&)> call;
    } cases[] = {
        {Kind::ReadTarget, [&](gpu::Device& d) { d.ReadTarget(0, 0, 1, 1, &pixel); }},
        {Kind::ReadTexture,
         [&](gpu::Device& d) { d.ReadTexture(1, 1, 1, gpu::Format::A8R8G8B8, pixels); }},
        {Kind::UploadTexture,
         [&](gpu::Device& d) { d.UploadTexture(7, -1, 1, 1, gpu::Format::A8R8G8B8, pixels); }},
        {Kind::ReleaseTexture, [&](gpu::Device& d) { d.ReleaseTexture(7); }},
        {Kind::RenderTarget, [&](gpu::Device& d) { d.SetRenderTarget(2, 4, 4, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const auto frame = [&] {
            holding.SetTexture(0, 7);
            Draw(1, 0.0f);
            c.call(holding);
        };
        Frame(frame);
        recording.Forget();
        EXPECT_TRUE(Frame(frame));
        EXPECT_EQ(Kinds(),
                  (std::vector<Kind>{Kind::Texture, Kind::RenderState, Kind::Draw, c.kind}));
        FramePicture::Get().NoteChanged(); // the next case starts afresh
    }
}

// A texture filled again after the frame drew with it: the screen shows its
// old content, so the next frame, the same call for call, is drawn all the same.
TEST_F(HoldingDeviceTest, ATextureFilledAfterItWasDrawnHasTheNextFrameDrawn) {
    uint8_t pixels[4] = {};
    const auto drawTexture = [&] {
        holding.SetTexture(0, 5);
        Draw(1, 0.0f);
    };
    Frame(drawTexture);
    Frame(drawTexture);
    EXPECT_TRUE(Frame([&] {
        drawTexture();
        holding.UploadTexture(5, -1, 1, 1, gpu::Format::A8R8G8B8, pixels);
    }));
    recording.Forget();
    EXPECT_TRUE(Frame(drawTexture)) << "the screen shows the texture as it was before";
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Texture, Kind::RenderState, Kind::Draw}));
    recording.Forget();
    EXPECT_FALSE(Frame(drawTexture));
    EXPECT_TRUE(recording.calls.empty());
}

// A texture that no held call draws with is freed without them, and a new
// texture's first picture changes none drawn before: the frame still repeats.
TEST_F(HoldingDeviceTest, NewAndUnusedTexturesLeaveTheHeldCallsHeld) {
    uint8_t pixels[4] = {};
    const auto frame = [&] {
        holding.SetTexture(0, 7);
        Draw(1, 0.0f);
    };
    Frame(frame);
    recording.Forget();
    EXPECT_FALSE(Frame([&] {
        frame();
        gpu::TextureHandle made = 0;
        holding.CreateTexture(1, 1, gpu::Format::A8R8G8B8, false, made);
        holding.UploadTexture(made, -1, 1, 1, gpu::Format::A8R8G8B8, pixels);
        holding.ReleaseTexture(8);
    }));
    EXPECT_EQ(Kinds(),
              (std::vector<Kind>{Kind::CreateTexture, Kind::UploadTexture, Kind::ReleaseTexture}));
}

TEST_F(HoldingDeviceTest, CallsOutsideAFrameGoStraightToTheDevice) {
    Draw(1, 0.0f);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::RenderState, Kind::Draw}));
}

// ---- parts

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// A square of one colour, in pixels of the target.
void DrawSquare(gpu::Device& device, float left, float top, float size, uint32_t color) {
    const ScreenVertex square[] = {{left, top, 0, 1, color, 0, 0},
                                   {left + size, top, 0, 1, color, 1, 0},
                                   {left + size, top + size, 0, 1, color, 1, 1},
                                   {left, top + size, 0, 1, color, 0, 1}};
    device.DrawPrimitiveUp(gpu::Primitive::TriangleFan, 2, gpu::FormatScreenTex, square,
                           sizeof(ScreenVertex));
}

// Frames on a 200 by 100 screen where parts can be shown: a clear, a quad
// that moves and one that stays.
class HoldingPartsTest : public HoldingDeviceTest {
protected:
    void SetUp() override { FramePicture::Get().SetPartsShown(true); }
    void TearDown() override { FramePicture::Get().SetPartsShown(false); }

    void Scene(float moving, float size = 20.0f) {
        holding.SetViewport({0, 0, 200, 100, 0.0f, 1.0f});
        holding.Clear(gpu::ClearTarget, 0xFF000000u, 1.0f, 0);
        DrawSquare(holding, moving, 10.0f, size, 0xFFFF0000u);
        DrawSquare(holding, 150.0f, 10.0f, 40.0f, 0xFF00FF00u);
    }
    float FirstX(size_t draw) const {
        float x = 0.0f;
        std::memcpy(&x, recording.draws[draw].vertices.data(), sizeof x);
        return x;
    }
};

// Where the quad was and where it is, the whole frame is drawn again within
// that part, through the scissor; the quad that stays elsewhere is not drawn.
TEST_F(HoldingPartsTest, AFrameThatMovesOneQuadDrawsOnlyWhereItWasAndIs) {
    EXPECT_TRUE(Frame([&] { Scene(10.0f); }));
    EXPECT_TRUE(FramePicture::Get().GetParts().empty()) << "the first frame is drawn whole";
    recording.Forget();
    EXPECT_TRUE(Frame([&] {
        Scene(20.0f);
        EXPECT_TRUE(recording.calls.empty()) << "every call held until the frame ends";
    }));
    const std::vector<platform::FramePart> parts = FramePicture::Get().GetParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], (platform::FramePart{8, 8, 42, 32}));
    EXPECT_EQ(Kinds(),
              (std::vector<Kind>{Kind::Viewport, Kind::RenderState, Kind::Scissor, Kind::Clear,
                                 Kind::Draw, Kind::RenderState, Kind::Scissor}));
    EXPECT_EQ(recording.LastRenderState(gpu::ScissorTestEnable), 0) << "the scissor as it was";
    ASSERT_EQ(recording.scissors.size(), 2u);
    EXPECT_EQ(recording.scissors[0].left, 8);
    EXPECT_EQ(recording.scissors[0].right, 42);
    ASSERT_EQ(recording.draws.size(), 1u);
    EXPECT_EQ(FirstX(0), 20.0f);
}

// The engine's own scissor still clips within the part, and is its own again
// after the frame.
TEST_F(HoldingPartsTest, TheEnginesScissorClipsWithinThePart) {
    const auto scene = [&](float moving) {
        holding.SetRenderState(gpu::ScissorTestEnable, 1);
        holding.SetScissorRect({0, 0, 35, 100});
        Scene(moving);
    };
    Frame([&] { scene(10.0f); });
    recording.Forget();
    recording.scissors.clear();
    Frame([&] { scene(20.0f); });
    ASSERT_EQ(FramePicture::Get().GetParts().size(), 1u);
    ASSERT_EQ(recording.scissors.size(), 3u) << "the engine's, the part's, the engine's again";
    EXPECT_EQ(recording.scissors[1].left, 8);
    EXPECT_EQ(recording.scissors[1].right, 35) << "the part, within the engine's rectangle";
    EXPECT_EQ(recording.scissors[2].left, 0);
    EXPECT_EQ(recording.LastRenderState(gpu::ScissorTestEnable), 1);
}

// A state that changes where no pixel follows draws nothing, but reaches the
// device, which keeps what the engine set.
TEST_F(HoldingPartsTest, AChangeThatMovesNoPixelShowsTheLastPicture) {
    Frame([&] { Scene(10.0f); });
    recording.Forget();
    EXPECT_FALSE(Frame([&] {
        Scene(10.0f);
        EXPECT_EQ(holding.SetRenderState(gpu::ZFunc, 3), gpu::kOk);
    }));
    EXPECT_TRUE(FramePicture::Get().GetParts().empty());
    EXPECT_TRUE(recording.draws.empty());
    EXPECT_EQ(recording.LastRenderState(gpu::ZFunc), 3);
}

TEST_F(HoldingPartsTest, AChangeOverMostOfTheScreenIsDrawnWhole) {
    Frame([&] { Scene(10.0f); });
    recording.Forget();
    EXPECT_TRUE(Frame([&] { Scene(0.0f, 190.0f); }));
    EXPECT_TRUE(FramePicture::Get().GetParts().empty());
    EXPECT_TRUE(recording.CallsOf(Kind::Scissor).empty());
    EXPECT_EQ(recording.draws.size(), 2u);
}

// What a quad is drawn with, past its vertices.
struct QuadState {
    gpu::TextureHandle texture = 1;
    uint32_t sourceBlend = gpu::BlendOne;
    gpu::Matrix world;
};

struct WorldVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

void SetQuadState(gpu::Device& device, const QuadState& state) {
    device.SetTexture(0, state.texture);
    device.SetRenderState(gpu::SrcBlend, state.sourceBlend);
    device.SetTransform(gpu::TransformType::World, state.world);
}

// A quad of the world at pixels 87.5 to 112.5 across and 12.5 to 25 down on
// the 200 by 100 screen; it lies about x = 0, so a world matrix that mirrors
// x leaves it where it is.
void DrawWorldQuad(gpu::Device& device) {
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    const WorldVertex quad[] = {{-0.125f, 0.75f, 0, kWhite, 0, 0},
                                {0.125f, 0.75f, 0, kWhite, 1, 0},
                                {0.125f, 0.5f, 0, kWhite, 1, 1},
                                {-0.125f, 0.5f, 0, kWhite, 0, 1}};
    device.DrawPrimitiveUp(gpu::Primitive::TriangleFan, 2, gpu::FormatColorTex, quad,
                           sizeof(WorldVertex));
}

// The same quad in the same place, drawn with another texture, blend factor
// or matrix, is another picture: its part is drawn again, and only it.
TEST_F(HoldingPartsTest, AQuadDrawnWithOtherStateIsDrawnAgain) {
    gpu::Matrix mirrored;
    mirrored.m[0][0] = -1.0f;
    const struct {
        const char* what;
        std::function<void(QuadState&)> change;
    } cases[] = {
        {"texture", [](QuadState& state) { state.texture = 2; }},
        {"blend factor", [](QuadState& state) { state.sourceBlend = gpu::BlendSrcAlpha; }},
        {"matrix", [&](QuadState& state) { state.world = mirrored; }},
    };
    // The clear and the other quad are drawn with the same state in every frame.
    const auto scene = [&](const QuadState& state) {
        holding.SetViewport({0, 0, 200, 100, 0.0f, 1.0f});
        SetQuadState(holding, QuadState());
        holding.Clear(gpu::ClearTarget, 0xFF000000u, 1.0f, 0);
        DrawSquare(holding, 150.0f, 10.0f, 40.0f, 0xFF00FF00u);
        SetQuadState(holding, state);
        DrawWorldQuad(holding);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuadState changed;
        c.change(changed);
        Frame([&] { scene(QuadState()); });
        recording.Forget();
        EXPECT_TRUE(Frame([&] { scene(changed); }));
        EXPECT_EQ(FramePicture::Get().GetParts(),
                  (std::vector<platform::FramePart>{{85, 10, 115, 27}}));
        EXPECT_EQ(recording.draws.size(), 1u);
        FramePicture::Get().NoteChanged(); // the next case starts afresh
    }
}

// Reading the target mid-frame draws what was held and the rest directly:
// the frame is drawn whole, and so is the next one.
TEST_F(HoldingPartsTest, AReadInTheFrameDrawsItWhole) {
    Frame([&] { Scene(10.0f); });
    uint32_t pixel = 0;
    for (float moving : {20.0f, 30.0f, 40.0f}) {
        SCOPED_TRACE(moving);
        EXPECT_TRUE(Frame([&] {
            Scene(moving);
            if (moving == 20.0f) holding.ReadTarget(0, 0, 1, 1, &pixel);
        }));
        EXPECT_EQ(FramePicture::Get().GetParts().empty(), moving < 40.0f);
    }
}

// On the context's device, through the frame layer: a repeated frame is not
// presented, and the back buffer read in the frame hook still shows its
// picture, as a scripted run's shot reads it.
TEST(ContextDeviceTest, ARepeatedFrameIsNotPresentedAndItsPictureStays) {
    ASSERT_TRUE(testsupport::OpenGlWindow("holding", 64, 64));
    platform::FrameLayer& layer = platform::FrameLayer::Get();
    uint32_t color = 0xFFFF0000;
    platform::FrameCallbacks callbacks;
    callbacks.frameRender = [&](double, float) {
        gpu::Device* device = gpu::GetDevice();
        device->SetViewport({0, 0, 64, 64, 0.0f, 1.0f});
        device->Clear(gpu::ClearTarget, color, 1.0f, 0);
    };
    layer.SetCallbacks(callbacks);
    std::vector<std::pair<bool, uint32_t>> frames; // drawn, and the pixel read then
    layer.SetFrameHook([&](float, const platform::FrameDrawn& drawn) {
        uint8_t rgba[4] = {};
        EXPECT_TRUE(gpu::ReadPixels(10, 10, 1, 1, 64, rgba));
        frames.push_back(
            {drawn.picture, uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2]});
    });
    for (uint32_t next : {0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u}) {
        color = next;
        layer.RenderFrame();
    }
    FramePicture::Get().NoteChanged(); // as an expose does
    layer.RenderFrame();
    layer.SetFrameHook(nullptr);
    layer.SetCallbacks({});
    layer.Shutdown(0);
    EXPECT_EQ(frames, (std::vector<std::pair<bool, uint32_t>>{{true, 0xFF0000},
                                                              {false, 0xFF0000},
                                                              {true, 0x00FF00},
                                                              {false, 0x00FF00},
                                                              {true, 0x00FF00}}));
}

// On the context's device, where the offscreen window shows parts: a frame
// drawn in parts leaves the picture that drawing it whole gives, pixel for pixel.
TEST(ContextDeviceTest, AFrameDrawnInPartsGivesThePictureOfTheWhole) {
    ASSERT_TRUE(testsupport::OpenGlWindow("parts", 64, 64));
    // The device is made before the frames, as the frame layer's device
    // events make it in the game: made in a frame, it would start it afresh.
    ASSERT_NE(gpu::GetDevice(), nullptr);
    platform::FrameLayer& layer = platform::FrameLayer::Get();
    float moving = 4.0f;
    platform::FrameCallbacks callbacks;
    callbacks.frameRender = [&](double, float) {
        gpu::Device* device = gpu::GetDevice();
        device->SetViewport({0, 0, 64, 64, 0.0f, 1.0f});
        device->Clear(gpu::ClearTarget, 0xFF0000FFu, 1.0f, 0);
        DrawSquare(*device, moving, 4.0f, 8.0f, 0xFFFF0000u);
        DrawSquare(*device, 40.0f, 40.0f, 16.0f, 0xFF00FF00u);
    };
    layer.SetCallbacks(callbacks);
    std::vector<platform::FrameDrawn> drawn;
    std::vector<std::vector<uint8_t>> pictures;
    layer.SetFrameHook([&](float, const platform::FrameDrawn& frame) {
        drawn.push_back(frame);
        pictures.emplace_back(64 * 64 * 4);
        EXPECT_TRUE(gpu::ReadPixels(0, 0, 64, 64, 64, pictures.back().data()));
    });
    layer.RenderFrame();
    moving = 7.5f;
    layer.RenderFrame();
    FramePicture::Get().NoteChanged(); // the same frame again, drawn whole
    layer.RenderFrame();
    layer.SetFrameHook(nullptr);
    layer.SetCallbacks({});
    layer.Shutdown(0);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(drawn[0].whole);
    EXPECT_TRUE(drawn[1].picture);
    EXPECT_FALSE(drawn[1].whole);
    EXPECT_GT(drawn[1].pixels, 0);
    EXPECT_LT(drawn[1].pixels, 64 * 64 / 4);
    EXPECT_TRUE(drawn[2].whole);
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[1], pictures[2]);
}

} // namespace
