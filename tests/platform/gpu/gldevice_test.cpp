/*
 * Tests the GPU device that a real offscreen GL window provides. The fixture opens a kWidth by
 * kHeight window, takes the installed device, sets a full viewport and clears to opaque black, so
 * each test starts on a black target and reads single pixels back through Pixel. The tests cover
 * the holding device in front of the GL one, clears limited by viewport and scissor counted from
 * the top, refused values, error texts, and textures across a device cycle. They also cover a
 * deferred depth clear and a texture that drops its system copy after upload.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "platform/gpu/holdingdevice.h"
#include "platform/gpu/recordingdevice.h"
#include "platform/gpu/texture.h"
#include "tests/support/glwindow.h"

namespace {

namespace gpu = platform::gpu;

// kHeight is also handed to ReadPixels in Pixel, which needs the target's height to count y from
// the top.
constexpr int32_t kWidth = 320, kHeight = 240;

class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::OpenGlWindow("gpu", kWidth, kHeight));
        device = gpu::GetDevice();
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->SetViewport({0, 0, kWidth, kHeight, 0.0f, 1.0f}), gpu::kOk);
        // Colours are 0xAARRGGBB, so 0xFF000000 is opaque black; every pixel outside what a test
        // draws reads back as 0.
        ASSERT_EQ(device->Clear(gpu::ClearTarget, 0xFF000000, 1.0f, 0), gpu::kOk);
    }
    // Shutting the frame layer down closes the context, so GetDevice answers null again, as
    // NoDeviceWithoutAContext expects.
    void TearDown() override { platform::FrameLayer::Get().Shutdown(0); }

    // The pixel at (x, y) from the top-left as 0xRRGGBB.
    uint32_t Pixel(int32_t x, int32_t y) {
        uint8_t rgba[4] = {};
        EXPECT_TRUE(gpu::ReadPixels(x, y, 1, 1, kHeight, rgba));
        // Packs red, green and blue and drops alpha: a clear with 0xFFFF0000 reads back as
        // 0xFF0000.
        return uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
    }

    gpu::Device* device = nullptr;
};

TEST_F(GlDeviceTest, TheContextsDeviceNamesTheRenderer) {
    EXPECT_NE(dynamic_cast<gpu::HoldingDevice*>(device), nullptr) << "in front of the GL device";
    EXPECT_EQ(device->GetAdapterDescription(),
              platform::FrameLayer::Get().GetDeviceCaps().renderer);
    EXPECT_FALSE(device->GetAdapterDescription().empty());
    // Installing a device makes GetDevice return it; installing nullptr brings back the context's
    // own device.
    gpu::RecordingDevice recording;
    gpu::InstallDevice(&recording);
    EXPECT_EQ(gpu::GetDevice(), &recording);
    gpu::InstallDevice(nullptr);
    EXPECT_EQ(gpu::GetDevice(), device);
}

TEST_F(GlDeviceTest, ClearStaysInsideTheViewportCountedFromTheTop) {
    // The viewport covers x 10 to 109 and y 20 to 69; each failing check below probes the pixel
    // just past one edge.
    ASSERT_EQ(device->SetViewport({10, 20, 100, 50, 0.0f, 1.0f}), gpu::kOk);
    ASSERT_EQ(device->Clear(gpu::ClearTarget, 0xFFFF0000, 1.0f, 0), gpu::kOk);
    EXPECT_EQ(Pixel(10, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(109, 69), 0xFF0000u);
    EXPECT_EQ(Pixel(9, 20), 0u);
    EXPECT_EQ(Pixel(10, 19), 0u);
    EXPECT_EQ(Pixel(110, 69), 0u);
    EXPECT_EQ(Pixel(109, 70), 0u);
}

TEST_F(GlDeviceTest, ScissorTestLimitsTheClearAndCanBeSwitchedOff) {
    // The rectangle is left, top, right, bottom with the far edges excluded: (69, 79) is cleared
    // green, (50, 80) stays black.
    ASSERT_EQ(device->SetScissorRect({50, 60, 70, 80}), gpu::kOk);
    ASSERT_EQ(device->SetRenderState(gpu::ScissorTestEnable, 1), gpu::kOk);
    ASSERT_EQ(device->Clear(gpu::ClearTarget, 0xFF00FF00, 1.0f, 0), gpu::kOk);
    EXPECT_EQ(Pixel(50, 60), 0x00FF00u);
    EXPECT_EQ(Pixel(69, 79), 0x00FF00u);
    EXPECT_EQ(Pixel(49, 60), 0u);
    EXPECT_EQ(Pixel(50, 80), 0u);
    ASSERT_EQ(device->SetRenderState(gpu::ScissorTestEnable, 0), gpu::kOk);
    ASSERT_EQ(device->Clear(gpu::ClearTarget, 0xFF0000FF, 1.0f, 0), gpu::kOk);
    // With the test off, the clear reaches (0, 0), outside the old rectangle, though the rectangle
    // is still set.
    EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
}

TEST_F(GlDeviceTest, RefusedValuesAnswerAnError) {
    // ZFunc 0 and SrcBlend 99 are outside their ranges; kMaxLights and kMaxTextureStages are one
    // past the last index, while index 0 is accepted below.
    EXPECT_EQ(device->SetRenderState(gpu::ZFunc, 0), gpu::kErrorInvalidCall);
    EXPECT_EQ(device->SetRenderState(gpu::SrcBlend, 99), gpu::kErrorInvalidCall);
    EXPECT_EQ(device->LightEnable(gpu::kMaxLights, true), gpu::kErrorInvalidCall);
    EXPECT_EQ(device->SetTextureStageState(gpu::kMaxTextureStages, gpu::ColorOp, gpu::OpModulate),
              gpu::kErrorInvalidCall);
    EXPECT_EQ(device->SetSamplerState(0, gpu::MinFilter, gpu::FilterLinear), gpu::kOk);
    EXPECT_EQ(device->LightEnable(0, true), gpu::kOk);
    EXPECT_EQ(device->SetLight(0, gpu::Light()), gpu::kOk);
    EXPECT_EQ(device->SetMaterial(gpu::Material()), gpu::kOk);
}

TEST(GpuDevice, NoDeviceWithoutAContext) {
    EXPECT_EQ(gpu::GetDevice(), nullptr);
}

TEST(GpuErrors, EveryCodeHasItsText) {
    const struct {
        gpu::Result code;
        const char* prefix;
    } cases[] = {{gpu::kOk, "GPU_OK:"},
                 {gpu::kErrorInvalidCall, "GPU_INVALIDCALL:"},
                 {gpu::kErrorOutOfVideoMemory, "GPU_OUTOFVIDEOMEMORY:"},
                 {gpu::kErrorNoDevice, "GPU_NODEVICE:"},
                 {gpu::kErrorNotAvailable, "GPU_NOTAVAILABLE:"},
                 {0x12345678, "GPU_UNKNOWN:"}};
    // rfind(prefix, 0) is 0 only when the text starts with the prefix; 0x12345678 is no known code
    // and gets the unknown text.
    for (const auto& c : cases)
        EXPECT_EQ(std::string(gpu::ErrorText(c.code)).rfind(c.prefix, 0), 0u) << c.prefix;
}

} // namespace

// A texture of a context that is gone must not reach a texture of the new one,
// even when GL hands out the same names again.
TEST_F(GlDeviceTest, TexturesOfAnEarlierContextStayGone) {
    gpu::TextureHandle old = 0;
    ASSERT_EQ(device->CreateTexture(4, 4, gpu::Format::A8R8G8B8, false, old), gpu::kOk);
    // The cycle replaces the context and its device, so the pointer is fetched again before use.
    platform::FrameLayer::Get().ForceDeviceCycle();
    device = gpu::GetDevice();
    ASSERT_NE(device, nullptr);
    gpu::TextureHandle fresh = 0;
    ASSERT_EQ(device->CreateTexture(4, 4, gpu::Format::A8R8G8B8, false, fresh), gpu::kOk);
    EXPECT_NE(fresh, old);
    // Releasing a handle of the gone context still answers kOk, while uploading to it fails below.
    EXPECT_EQ(device->ReleaseTexture(old), gpu::kOk); // nothing left to release
    const uint32_t pixels[16] = {};
    EXPECT_NE(device->UploadTexture(old, -1, 4, 4, gpu::Format::A8R8G8B8, pixels), gpu::kOk);
    EXPECT_EQ(device->UploadTexture(fresh, -1, 4, 4, gpu::Format::A8R8G8B8, pixels), gpu::kOk)
        << "still alive";
    EXPECT_EQ(device->ReleaseTexture(fresh), gpu::kOk);
}

namespace {

// A pre-transformed vertex: target pixels, depth, colour.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

} // namespace

// Depth is cleared once a draw tests it, to the value of the clear asked
// last; a clear of part of the target comes after the one owed before it.
TEST_F(GlDeviceTest, DepthIsClearedBeforeTheFirstDrawThatTestsIt) {
    // Each quad covers pixels 0 to 100 both ways at depth 0.5.
    const auto quad = [&](uint32_t color) {
        const ScreenVertex v[4] = {{0, 0, 0.5f, 1, color, 0, 0},
                                   {100, 0, 0.5f, 1, color, 0, 0},
                                   {100, 100, 0.5f, 1, color, 0, 0},
                                   {0, 100, 0.5f, 1, color, 0, 0}};
        EXPECT_EQ(device->DrawPrimitiveUp(gpu::Primitive::TriangleFan, 2, gpu::FormatScreenTex, v,
                                          sizeof v[0]),
                  gpu::kOk);
    };
    ASSERT_EQ(device->SetRenderState(gpu::ZEnable, 1), gpu::kOk);
    ASSERT_EQ(device->SetRenderState(gpu::ZWriteEnable, 1), gpu::kOk);
    ASSERT_EQ(device->SetRenderState(gpu::ZFunc, gpu::CmpLessEqual), gpu::kOk);
    ASSERT_EQ(device->Clear(gpu::ClearTarget | gpu::ClearZBuffer, 0xFF0000FF, 1.0f, 0), gpu::kOk);
    EXPECT_EQ(Pixel(50, 50), 0x0000FFu) << "the colour is cleared at once";
    quad(0xFFFF0000);
    EXPECT_EQ(Pixel(50, 50), 0xFF0000u) << "in front of depth 1";
    // Trace: depth 0.25 everywhere, then 1 inside the viewport of x and y 10 to 29; the green quad
    // at 0.5 fails CmpLessEqual at (5, 5) and (50, 50) but passes at (15, 15).
    ASSERT_EQ(device->Clear(gpu::ClearZBuffer, 0, 0.25f, 0), gpu::kOk);
    ASSERT_EQ(device->SetViewport({10, 10, 20, 20, 0.0f, 1.0f}), gpu::kOk);
    ASSERT_EQ(device->Clear(gpu::ClearZBuffer, 0, 1.0f, 0), gpu::kOk);
    ASSERT_EQ(device->SetViewport({0, 0, kWidth, kHeight, 0.0f, 1.0f}), gpu::kOk);
    quad(0xFF00FF00);
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u) << "behind depth 0.25";
    EXPECT_EQ(Pixel(50, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(15, 15), 0x00FF00u) << "in front of the part cleared to 1";
    ASSERT_EQ(device->SetRenderState(gpu::ZEnable, 0), gpu::kOk);
}

// Once uploaded, a texture that lets its system copy go holds its pixels on
// the device only: a lock on the main thread reads them back, a lock on
// another thread (which has no context) gets nothing, and a new context has
// nothing to fill its object with.
TEST_F(GlDeviceTest, ATextureWithoutItsSystemCopyReadsItBackOnTheMainThreadOnly) {
    std::unique_ptr<gpu::Texture> texture;
    ASSERT_EQ(gpu::Texture::Create(4, 4, 0, gpu::Format::A8R8G8B8, gpu::Pool::Managed, texture),
              gpu::kOk);
    texture->DropSystemCopyAfterUpload();
    uint32_t pixels[16];
    for (uint32_t n = 0; n < 16; ++n)
        pixels[n] = 0xFF000000u | n * 0x0F0301u;
    gpu::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, 0), gpu::kOk);
    std::memcpy(locked.bits, pixels, sizeof pixels);
    ASSERT_EQ(texture->UnlockRect(0), gpu::kOk);
    gpu::TextureHandle handle = 0;
    // Getting the handle uploads the written pixels, which is when the system copy is dropped.
    ASSERT_EQ(texture->GetHandle(handle), gpu::kOk);
    EXPECT_NE(handle, 0u);
    EXPECT_FALSE(texture->HasSystemCopy()) << "gone with the upload";

    gpu::Result elsewhere = gpu::kOk;
    // The other thread has no GL context, so it cannot read the device copy back and gets
    // kErrorNotAvailable.
    std::thread([&] { elsewhere = texture->LockRect(0, locked, gpu::kLockReadOnly); }).join();
    EXPECT_EQ(elsewhere, gpu::kErrorNotAvailable);
    ASSERT_EQ(texture->LockRect(0, locked, gpu::kLockReadOnly), gpu::kOk);
    EXPECT_EQ(std::memcmp(locked.bits, pixels, sizeof pixels), 0);
    ASSERT_EQ(texture->UnlockRect(0), gpu::kOk);
    EXPECT_TRUE(texture->HasSystemCopy()) << "a read keeps what it read";

    // A writing lock and the next GetHandle upload again, which drops the copy the read kept.
    ASSERT_EQ(texture->LockRect(0, locked, 0), gpu::kOk);
    ASSERT_EQ(texture->UnlockRect(0), gpu::kOk);
    ASSERT_EQ(texture->GetHandle(handle), gpu::kOk);
    EXPECT_FALSE(texture->HasSystemCopy()) << "gone again with the next upload";
    platform::FrameLayer::Get().ForceDeviceCycle();
    // After the cycle there is no system copy to fill a new object with, so the handle comes back
    // 0.
    EXPECT_EQ(texture->GetHandle(handle), gpu::kErrorNotAvailable);
    EXPECT_EQ(handle, 0u);
}
