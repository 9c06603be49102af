// A dialog flown in by the window manager, drawn for real on Mesa's software
// OpenGL and read back once at rest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/surfacetexture.h"
#include "game/ui/flywindow.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mywindowmanager.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"
#include "tests/support/tempfolder.h"

namespace {

using KS50::KString;
using KS50::TColor32;
using KS50::TTextureRef;

// Frame size and the colours that the read-back pixels are compared against.
constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr uint32_t kBackground = 0xFF3060A0u, kNormal = 0xFFE0C040u, kOver = 0xFF40E040u;

TTextureRef g_background, g_button;

// Fills a w by h surface with horizontal bands, one for each entry of rows. The band of pixel i is
// its row times rows.size() / h. The 80-row button with four colours gets 20-row bands, and the
// first band is kNormal.
TTextureRef Solid(int32_t w, int32_t h, const std::vector<uint32_t>& rows) {
    auto surface = testsupport::BlankSurface(w, h);
    std::vector<TColor32> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rows[(i / w) * rows.size() / h];
    surface->GetData()->SetPixels(w, h, pixels.data());
    return surface;
}

// Only "dialog" and "okbutton" have pictures; any other name yields an empty reference.
TTextureRef Picture(const KString& name) {
    const std::string text = name.CStr();
    if (text == "dialog") return g_background;
    if (text == "okbutton") return g_button;
    return TTextureRef();
}

TTextureRef NoMask(const KString&, const KString&) {
    return TTextureRef();
}

class FlyWindowGl : public testsupport::GlRenderTest {
protected:
    FlyWindowGl() : GlRenderTest("dialog", kWidth, kHeight) {}
    void SetUp() override {
        GlRenderTest::SetUp();
        g_background = Solid(300, 200, {kBackground});
        g_button = Solid(60, 80, {kNormal, kOver, 0xFF000000u, 0xFF808080u});
        TImageTextureMakers makers;
        makers.get = &Picture;
        makers.getWithMask = &NoMask;
        SetImageTextureMakers(makers);
    }
    // Makers and the two textures are cleared before the GL base tears down its context.
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        SetImageTextureMakers(TImageTextureMakers());
        g_background.reset();
        g_button.reset();
        GlRenderTest::TearDown();
    }
};

// The flight starts at (512, -200), above the screen, and the window's rest point is the screen
// centre. Up to 30 updates of 0.05 s allow 1.5 s for the 0.4 s flight to reach Shown.
TEST_F(FlyWindowGl, AtRestTheBackgroundIsCentredAndTheButtonInItsPlace) {
    testsupport::TempFolder folder;
    folder.Write("dialog.xml", R"(<interface>
        <object name="window" type="flywindow" image="dialog" x1="512" y1="-200" time="0.4"
                stay="-1"/>
        <object name="ok" type="button" image="okbutton" id="1" rect="120.150.60.20"/>
        </interface>)");
    auto* dialog = new TFlyWindow(true, "::" + (folder / "dialog.xml"), nullptr);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->AddDialog(dialog);
    for (int i = 0; i < 30 && dialog->m_state != TFlyWindow::Shown; ++i)
        manager->Update(0.05f);
    ASSERT_EQ(dialog->m_state, TFlyWindow::Shown);

    const std::vector<uint32_t> frame = Frame([&] { manager->Draw(); });
    // The background covers 362..661 by 284..483.
    EXPECT_EQ(At(frame, 363, 285), kBackground);
    EXPECT_EQ(At(frame, 660, 482), kBackground);
    EXPECT_EQ(At(frame, 361, 384), 0xFF000000u);
    EXPECT_EQ(At(frame, 662, 384), 0xFF000000u);
    EXPECT_EQ(At(frame, 512, 283), 0xFF000000u);
    EXPECT_EQ(At(frame, 512, 484), 0xFF000000u);
    // The button sits at (120, 150) in the dialog: 482..541 by 434..453, normal frame.
    EXPECT_EQ(At(frame, 483, 435), kNormal);
    EXPECT_EQ(At(frame, 540, 452), kNormal);
    EXPECT_EQ(At(frame, 481, 440), kBackground);
    EXPECT_EQ(At(frame, 542, 440), kBackground);
}

} // namespace
