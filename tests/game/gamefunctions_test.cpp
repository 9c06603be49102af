// The shared drawing functions drawn for real on Mesa's software OpenGL and
// read back, the variant columns, and the tip and name windows.

#include "game/gamefunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "game/progress.h"
#include "game/ui/flywindowlistener.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/tipwindow.h"
#include "game/ui/usernamewindow.h"
#include "tests/support/glrendertest.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 160, kHeight = 100;
constexpr uint32_t kBlack = 0xFF000000;

class GameDrawing : public testsupport::GlRenderTest {
protected:
    GameDrawing() : GlRenderTest("game drawing", kWidth, kHeight) {}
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

namespace {

class TipsTest : public ::testing::Test {
protected:
    void SetUp() override { TProgress::Instance() = TProgress(); }
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TProgress::Instance() = TProgress();
    }
    static TMyWindow* OpenTip() { return TMyWindowManager::Instance()->FindWindow(1024); }
};

} // namespace

TEST_F(TipsTest, ATipIsShownOnceOverTheCurrentScreen) {
    auto* screen = new TMyWindow;
    screen->m_windowId = 5;
    TMyWindowManager::Instance()->ShowScreen(screen, false, 0);
    TipWindow* tip = ShowTipWindow(9, 700, 600, false, false);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_windowId, 1024);
    EXPECT_EQ(tip->m_textKey, "TipHint");
    EXPECT_EQ(tip->m_tip, 9);
    EXPECT_FALSE(tip->m_sound);
    EXPECT_EQ(tip->m_placeX, 700);
    EXPECT_EQ(tip->m_placeY, 600);
    EXPECT_EQ(TMyWindowManager::Instance()->GetTopScreen(), tip);
    EXPECT_EQ(TMyWindowManager::Instance()->FindWindow(5), screen) << "the screen stays";

    EXPECT_EQ(ShowTipWindow(0, 1, 1, true, true), tip) << "the open tip is returned";
    EXPECT_EQ(tip->m_textKey, "TipHint");
    EXPECT_EQ(tip->m_tip, 9);
}

TEST_F(TipsTest, ClosingMarksTheTipSeenSoItComesBackOnlyWhenForced) {
    ASSERT_NE(ShowTipWindow(9, 0, 0, false, true), nullptr);
    TMyWindowManager::Instance()->Update(4.0f);
    CloseTipWindow(true);
    EXPECT_NE(OpenTip(), nullptr) << "shown for 4 s only";
    EXPECT_FALSE(TProgress::Instance().Current().m_tipsSeen[9]);
    TMyWindowManager::Instance()->Update(1.5f);
    CloseTipWindow(true);
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_TRUE(TProgress::Instance().Current().m_tipsSeen[9]);

    EXPECT_EQ(ShowTipWindow(9, 0, 0, false, true), nullptr);
    ASSERT_NE(ShowTipWindow(9, 0, 0, true, true), nullptr);
    CloseTipWindow(false);
    EXPECT_EQ(OpenTip(), nullptr);
    CloseTipWindow(false); // nothing open: nothing happens
}

TEST_F(TipsTest, NoTipOutsideTheNormalGameAndNumbersWithoutFlagsAreNeverSeen) {
    TProgress::Instance().m_modeIndex = 1;
    EXPECT_EQ(ShowTipWindow(0, 0, 0, true, true), nullptr);
    TProgress::Instance().m_modeIndex = 0;
    TipWindow* tip = ShowTipWindow(13, 0, 0, false, true);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_textKey, "");
    CloseTipWindow(false);
    EXPECT_NE(ShowTipWindow(13, 0, 0, false, true), nullptr);
}

TEST_F(TipsTest, TheNameDialogReportsToItsListener) {
    TFlyWindowListener listener;
    ShowUserNameWindow(&listener);
    auto* dialog = dynamic_cast<TUserNameWindow*>(TMyWindowManager::Instance()->FindWindow(101));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_flyListener, &listener);
    EXPECT_EQ(TMyWindowManager::Instance()->GetTopScreen(), nullptr) << "a dialog, not a screen";
}
