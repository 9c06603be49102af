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
         [&](gpu::Device& d) { d.UploadTexture(1, -1, 1, 1, gpu::Format::A8R8G8B8, pixels); }},
        {Kind::ReleaseTexture, [&](gpu::Device& d) { d.ReleaseTexture(7); }},
        {Kind::RenderTarget, [&](gpu::Device& d) { d.SetRenderTarget(2, 4, 4, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const auto frame = [&] {
            Draw(1, 0.0f);
            c.call(holding);
        };
        Frame(frame);
        recording.Forget();
        EXPECT_TRUE(Frame(frame));
        EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::RenderState, Kind::Draw, c.kind}));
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

TEST_F(HoldingDeviceTest, CallsOutsideAFrameGoStraightToTheDevice) {
    Draw(1, 0.0f);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::RenderState, Kind::Draw}));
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
    layer.SetFrameHook([&](float, bool drawn) {
        uint8_t rgba[4] = {};
        EXPECT_TRUE(gpu::ReadPixels(10, 10, 1, 1, 64, rgba));
        frames.push_back({drawn, uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2]});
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

} // namespace
