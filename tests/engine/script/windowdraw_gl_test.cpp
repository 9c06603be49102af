// Engine windows drawn for real on Mesa's software OpenGL and read back: the
// dialog stack, clipping by the parent, and what hides lower dialogs.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <vector>

#include "engine/base/tasklist.h"
#include "engine/render/deviceevent.h"
#include "engine/render/rendererimpl.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/script.h"
#include "engine/script/text.h"
#include "engine/script/windowstyle.h"
#include "engine/script/modalwindow.h"
#include "engine/script/screen.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "tests/support/glrendertest.h"

namespace {

using namespace KS50;

// The viewport size is shared by the GL context and every expected pixel position.
constexpr int32_t kWidth = 64, kHeight = 48;
// Colours are ARGB words, compared directly with the read-back pixels.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000;

// Fills its whole rectangle with one colour and counts its draws.
class FillWindow : public TWindow {
public:
    FillWindow(const TRect& rect, uint32_t argb) : m_argb(argb) {
        MoveTo(rect.left, rect.top);
        SetSize(rect.Width(), rect.Height());
    }
    // Each draw is counted, so tests can tell a skipped window from one drawn over.
    void Draw() override {
        ++draws;
        // The red, green and blue bytes become 0..1 floats, and alpha is always 1. For example,
        // 0xFF00FF00 gives 0, 1, 0, 1.
        const TColor color(((m_argb >> 16) & 0xFF) / 255.0f, ((m_argb >> 8) & 0xFF) / 255.0f,
                           (m_argb & 0xFF) / 255.0f, 1.0f);
        // The fill uses local coordinates, so placement and clipping are left to the parent chain.
        TRenderer::Existing()->FillRect(GetLocalRect(), color, TTextureRef());
    }
    int draws = 0;

private:
    uint32_t m_argb;
};

class WindowDrawGl : public testsupport::GlRenderTest {
protected:
    WindowDrawGl() : GlRenderTest("engine windows", kWidth, kHeight) {}

    // The renderer is told the device is ready before any window is made. The host is given only
    // the task list.
    void SetUp() override {
        GlRenderTest::SetUp();
        TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
        TWindowHost host;
        host.tasks = [this] { return &tasks; };
        SetWindowHost(std::move(host));
        manager = std::make_unique<TWindowManager>();
        manager->SetRootScreen(new TScreen());
    }
    void TearDown() override {
        // Teardown runs in reverse order: windows, then tasks, then the host, then the device.
        manager.reset();
        tasks.DestroyAll();
        SetWindowHost(TWindowHost{});
        TRendererImpl::OnDeviceEvent(TDeviceEvent::Destroyed);
        GlRenderTest::TearDown();
    }
    TModalWindow* Dialog(const TRect& rect) {
        auto* dialog = new TModalWindow();
        dialog->MoveTo(rect.left, rect.top);
        dialog->SetSize(rect.Width(), rect.Height());
        manager->PushModal(dialog);
        return dialog;
    }
    // One frame of the window manager, read back before the swap.
    std::vector<uint32_t> DrawFrame() {
        // The frame is read back before any swap, so the pixels are exactly what this Draw
        // produced.
        manager->Draw();
        return Read();
    }

    TTaskList tasks;
    std::unique_ptr<TWindowManager> manager;
};

TEST_F(WindowDrawGl, TheRootScreenFillsTheViewport) {
    EXPECT_EQ(manager->GetRootScreen()->GetRect(), (TRect{0, 0, kWidth, kHeight}));
    // A white clear made before the frame does not survive it: both corners read black.
    ASSERT_TRUE(renderer->BeginDraw());
    platform::gpu::Clear(1.0f, 1.0f, 1.0f, 1.0f);
    renderer->EndDraw(false);
    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_EQ(At(pixels, 0, 0), kBlack);
    EXPECT_EQ(At(pixels, kWidth - 1, kHeight - 1), kBlack);
}

TEST_F(WindowDrawGl, TwoDialogsDrawTheirWindows) {
    Dialog({0, 0, 32, 48})->AddChild(new FillWindow({0, 0, 32, 48}, kRed), false);
    Dialog({32, 0, 64, 24})->AddChild(new FillWindow({0, 0, 32, 24}, kGreen), false);
    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_EQ(At(pixels, 10, 10), kRed);
    EXPECT_EQ(At(pixels, 31, 47), kRed);
    EXPECT_EQ(At(pixels, 40, 10), kGreen);
    // The green dialog ends at row 24, so at row 40 only the root screen shows.
    EXPECT_EQ(At(pixels, 40, 40), kBlack); // the root screen
}

// The dialog sits at 8, 8 and the blue panel at 8..24 on screen. The white child starts at 16 and
// is cut at 24, so 23 is white while 24 in either direction is black.
TEST_F(WindowDrawGl, AChildIsClippedByItsParent) {
    TModalWindow* dialog = Dialog({8, 8, 40, 40});
    auto* panel = new FillWindow({0, 0, 16, 16}, kBlue);
    dialog->AddChild(panel, false);
    panel->AddChild(new FillWindow({8, 8, 40, 40}, kWhite), false);
    const std::vector<uint32_t> pixels = DrawFrame();
    const struct {
        int32_t x, y;
        uint32_t color;
    } expected[] = {{10, 10, kBlue},  {16, 16, kWhite}, {23, 23, kWhite}, {24, 20, kBlack},
                    {20, 24, kBlack}, {30, 30, kBlack}, {45, 45, kBlack}};
    for (const auto& e : expected)
        EXPECT_EQ(At(pixels, e.x, e.y), e.color) << e.x << "," << e.y;
}

TEST_F(WindowDrawGl, TopModalOnlyHidesTheLowerDialogs) {
    auto* lower = new FillWindow({0, 0, 64, 48}, kRed);
    Dialog({0, 0, 64, 48})->AddChild(lower, false);
    auto* upper = new FillWindow({0, 0, 16, 16}, kGreen);
    Dialog({0, 0, 16, 16})->AddChild(upper, false);
    // With top-modal-only set, the lower dialog is never drawn, even where the upper one leaves it
    // uncovered.
    manager->SetTopModalOnly(true);
    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_EQ(lower->draws, 0);
    EXPECT_EQ(upper->draws, 1);
    EXPECT_EQ(At(pixels, 5, 5), kGreen);
    EXPECT_NE(At(pixels, 30, 30), kRed);
}

TEST_F(WindowDrawGl, AnOpaqueFullScreenDialogHidesTheOnesBelow) {
    auto* lower = new FillWindow({0, 0, 64, 48}, kRed);
    Dialog({0, 0, 32, 32})->AddChild(lower, false);
    TModalWindow* cover = Dialog({0, 0, kWidth, kHeight});
    auto* sheet = new FillWindow({0, 0, kWidth, kHeight}, kBlue);
    sheet->SetFlags(sheet->GetFlags() | kWindowOpaque);
    cover->AddChild(sheet, false);
    // A full-size opaque child marks its dialog opaque, and the dialogs below are then skipped.
    EXPECT_TRUE(cover->GetFlags() & kWindowOpaque);
    std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_EQ(lower->draws, 0);
    EXPECT_EQ(At(pixels, 5, 5), kBlue);
    // A sheet that no longer covers the screen shows the dialogs below again.
    sheet->SetSize(kWidth, kHeight - 1);
    pixels = DrawFrame();
    EXPECT_EQ(lower->draws, 1);
}

TEST_F(WindowDrawGl, ATextDrawsInItsOwnCoordinates) {
    TModalWindow* dialog = Dialog({0, 0, kWidth, kHeight});
    TScript script;
    ASSERT_EQ(luaL_dostring(script.GetLuaState(),
                            "return { x = 32, y = 4, w = 32, h = 40, label = 'W', "
                            "font = { '__DEFAULT', 32 } }"),
              0);
    TLuaTable description(script.GetLuaState());
    TWindowStyle style(&description);
    auto* text = new TText(false);
    // The text is added with activation before Init lays it out from the description.
    dialog->AddChild(text, true);
    text->Init(style);
    const std::vector<uint32_t> pixels = DrawFrame();
    int inside = 0, outside = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t pixel = At(pixels, x, y);
            // The default colour is green: red and blue stay dark.
            if (pixel == kBlack) continue;
            EXPECT_EQ(pixel & 0x00FF00FF, 0u) << x << "," << y;
            (x >= 32 && y >= 4 ? inside : outside) += (pixel & 0xFF00) > 0x8000;
        }
    // At least 21 bright pixels must lie inside the box and none outside it.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

} // namespace
