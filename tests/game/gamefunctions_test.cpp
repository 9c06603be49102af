// The shared drawing functions drawn for real on Mesa's software OpenGL and
// read back, and the variant columns.

#include "game/gamefunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "tests/engine/render/fakescreen.h"
#include "tests/support/gldriver.h"
#include "tests/support/glwindow.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 160, kHeight = 100;
constexpr uint32_t kBlack = 0xFF000000;

class GameDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::OpenGlWindow("game drawing", kWidth, kHeight));
        device = gpu::GetDevice();
        ASSERT_NE(device, nullptr);
        TRendererImpl::SetPlatformScreen(&screen);
        TRendererImpl::SetScreenSize(kWidth, kHeight);
        renderer = TRenderer::Instance();
        renderer->SetOption("width", std::to_string(kWidth).c_str());
        renderer->SetOption("height", std::to_string(kHeight).c_str());
        renderer->SetViewport(TRect{0, 0, kWidth, kHeight});
        renderer->SetClipRect(TRect{0, 0, kWidth, kHeight});
    }
    void TearDown() override {
        TRenderer::Destroy();
        TRendererImpl::SetPlatformScreen(nullptr);
        platform::FrameLayer::Get().Shutdown(0);
    }
    // The frame after the drawing, on a black back buffer.
    template <class Draw> std::vector<uint32_t> Frame(Draw draw) {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_TRUE(renderer->BeginDraw());
        gpu::Clear(0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(renderer->Begin2d());
        draw();
        renderer->End2d();
        EXPECT_EQ(device->ReadTarget(0, 0, kWidth, kHeight, pixels.data()), gpu::kOk);
        renderer->EndDraw(false);
        return pixels;
    }

    testsupport::DriverLeakPause driverLeaks;
    FakeScreen screen;
    gpu::Device* device = nullptr;
    TRenderer* renderer = nullptr;
};

} // namespace

TEST_F(GameDrawing, ARectFrameFillsItsBorderRowsAndColumnsOnly) {
    const TColor green(0.0f, 1.0f, 0.0f, 1.0f);
    const std::vector<uint32_t> pixels = Frame([&] { DrawRectFrame(10, 20, 100, 50, green); });
    int wrong = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool inside = x >= 10 && x <= 109 && y >= 20 && y <= 69;
            const bool border = inside && (y == 20 || y == 69 || x == 10 || x == 109);
            const uint32_t wanted = border ? 0xFF00FF00 : kBlack;
            if (pixels[static_cast<size_t>(y) * kWidth + x] != wanted && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                              << pixels[static_cast<size_t>(y) * kWidth + x];
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(GameDrawing, AFillAtTheTopRowDrawsNothing) {
    const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    std::vector<uint32_t> pixels = Frame([&] { FillRect(2, 1, 3, 2, white); });
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFFF), 6);
    EXPECT_EQ(pixels[1 * kWidth + 2], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[2 * kWidth + 4], 0xFFFFFFFFu);
    for (const int32_t y : {0, -5}) {
        pixels = Frame([&] { FillRect(0, y, kWidth, 50, white); });
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBlack), kWidth * kHeight) << y;
    }
}

TEST(VariantColumnTest, GameTypesMapToTheirColumns) {
    const int32_t cases[][2] = {{0, 0},  {4, 1},  {19, 2}, {20, 3}, {22, 4},
                                {23, 5}, {21, 6}, {5, 0},  {24, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VariantColumn(c[0]), c[1]) << c[0];
}
