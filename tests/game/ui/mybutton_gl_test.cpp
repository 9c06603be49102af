// A button on a screen of the window manager, drawn for real on Mesa's
// software OpenGL and read back as the mouse moves over it and presses it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/surfacetexture.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/uielements.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

using KS50::TColor32;

constexpr int32_t kWidth = 200, kHeight = 120;
constexpr int32_t kFrameWidth = 40, kFrameHeight = 20;
// Normal, over, down and disabled, stacked in the picture.
constexpr uint32_t kFrameColors[4] = {0xFFC02020u, 0xFF20C020u, 0xFF2020C0u, 0xFF808080u};

class MyButtonGl : public testsupport::GlRenderTest {
protected:
    MyButtonGl() : GlRenderTest("button", kWidth, kHeight) {}
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        GlRenderTest::TearDown();
    }
    // The colour in the middle of the button after the manager draws.
    uint32_t Shown() {
        const std::vector<uint32_t> frame = Frame([] { TMyWindowManager::Instance()->Draw(); });
        return At(frame, 60 + kFrameWidth / 2, 30 + kFrameHeight / 2);
    }
};

TEST_F(MyButtonGl, ShowsOverWhileHoveredAndDownWhilePressed) {
    std::vector<TColor32> pixels(kFrameWidth * kFrameHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = kFrameColors[i / (kFrameWidth * kFrameHeight)];
    auto picture = testsupport::BlankSurface(kFrameWidth, kFrameHeight * 4);
    ASSERT_TRUE(picture->GetData()->SetPixels(kFrameWidth, kFrameHeight * 4, pixels.data()));

    auto* screen = new TMyWindow;
    screen->SetGeometry(10, 10, kWidth, kHeight);
    TUIMyButton record;
    record.x = 50;
    record.y = 20;
    record.width = kFrameWidth;
    record.height = kFrameHeight;
    TMyButton* button = TMyButton::Create(record, screen);
    button->m_image.SetTexture(picture);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->ShowScreen(screen, false, 0);

    EXPECT_EQ(Shown(), kFrameColors[TMyButton::kNormal]);
    manager->OnMouseMove(70, 40);
    EXPECT_EQ(Shown(), kFrameColors[TMyButton::kOver]);
    manager->OnMouseDown(70, 40, 1);
    EXPECT_EQ(Shown(), kFrameColors[TMyButton::kDown]);
    manager->OnMouseUp(70, 40, 1);
    EXPECT_EQ(Shown(), kFrameColors[TMyButton::kOver]);
    manager->OnMouseMove(5, 5);
    EXPECT_EQ(Shown(), kFrameColors[TMyButton::kNormal]);
    button->m_disabled = true;
    EXPECT_EQ(Shown(), kFrameColors[TMyButton::kDisabled]);
}

} // namespace
