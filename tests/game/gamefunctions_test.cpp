// The shared drawing functions drawn for real on Mesa's software OpenGL and
// read back, and the variant columns.

#include "game/gamefunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "tests/support/glrendertest.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 160, kHeight = 100;
// Every pixel the drawing does not touch reads back as this opaque black.
constexpr uint32_t kBlack = 0xFF000000;

class GameDrawing : public testsupport::GlRenderTest {
protected:
    GameDrawing() : GlRenderTest("game drawing", kWidth, kHeight) {}
};

} // namespace

// A frame at 10, 20 with size 100 by 50 covers columns 10 to 109 and rows 20 to 69, and only its
// one-pixel border is coloured.
TEST_F(GameDrawing, ARectFrameFillsItsBorderRowsAndColumnsOnly) {
    const TColor green(0.0f, 1.0f, 0.0f, 1.0f);
    const std::vector<uint32_t> pixels = Frame([&] { DrawRectFrame(10, 20, 100, 50, green); });
    int wrong = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool inside = x >= 10 && x <= 109 && y >= 20 && y <= 69;
            const bool border = inside && (y == 20 || y == 69 || x == 10 || x == 109);
            const uint32_t wanted = border ? 0xFF00FF00 : kBlack;
            // Every wrong pixel is counted, but only the first five are reported.
            if (pixels[static_cast<size_t>(y) * kWidth + x] != wanted && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                              << pixels[static_cast<size_t>(y) * kWidth + x];
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(GameDrawing, AFillAtTheTopRowDrawsNothing) {
    const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    // FillRect(2, 1, 3, 2) colours columns 2 to 4 on rows 1 and 2, which is 3 × 2 = 6 pixels.
    std::vector<uint32_t> pixels = Frame([&] { FillRect(2, 1, 3, 2, white); });
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFFF), 6);
    EXPECT_EQ(pixels[1 * kWidth + 2], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[2 * kWidth + 4], 0xFFFFFFFFu);
    // A fill starting at row 0 or above draws nothing, even one as wide as the frame.
    for (const int32_t y : {0, -5}) {
        pixels = Frame([&] { FillRect(0, y, kWidth, 50, white); });
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBlack), kWidth * kHeight) << y;
    }
}

TEST(VariantColumnTest, GameTypesMapToTheirColumns) {
    // Game types with no column of their own, such as 5, 24 and -1, fall back to column 0.
    const int32_t cases[][2] = {{0, 0},  {4, 1},  {19, 2}, {20, 3}, {22, 4},
                                {23, 5}, {21, 6}, {5, 0},  {24, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VariantColumn(c[0]), c[1]) << c[0];
}
