// Tips on the real "ui/tip.xml" with pictures of known sizes: where a tip
// and its arrow go for each quarter of the screen, what it draws, which
// points it takes, its button, and when a tip is shown at all.

#include "game/ui/tipwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/files/assetfolders.h"
#include "game/gamefunctions.h"
#include "game/player/progress.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/simpletextimage.h"
#include "tests/engine/files/filetree.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/game/ui/fixedfont.h"

namespace {

// SetUp registers the tip background and arrow pictures at these sizes, and every expected
// position below is derived from them.
constexpr int32_t kTipWidth = 300, kTipHeight = 150;
constexpr int32_t kArrowWidth = 40, kArrowHeight = 30;

// A screen that counts the clicks it takes.
struct ClickedScreen : TMyWindow {
    // Id 5 lets FindWindow find it again. It covers the whole 1024 by 768 screen, so any point a
    // non-hit-testable tip lets through lands on it.
    ClickedScreen() {
        m_windowId = 5;
        SetGeometry(0, 0, 1024, 768);
    }
    // The base handler runs first, so the release is handled as usual before it is counted.
    void OnMouseUp(int x, int y, int button) override {
        TMyWindow::OnMouseUp(x, y, button);
        ++clicks;
    }
    int clicks = 0;
};

class TipWindowTest : public FileTreeTest {
protected:
    void SetUp() override {
        FileTreeTest::SetUp();
        // Links the source tree's assets into the temporary root so ScanAssetFolder indexes the
        // real descriptions, "ui/tip.xml" among them.
        std::filesystem::create_directory_symlink(QX_SOURCE_DIR "/assets", m_root / "assets");
        KS50::ScanAssetFolder("assets", "");
        // Progress is reset so tips marked seen in another case cannot hide tips here; the
        // pictures are added after the scan with known sizes.
        TProgress::Instance() = TProgress();
        background = pictures.Add("textures/gui/dialogs/tip", kTipWidth, kTipHeight);
        arrow = pictures.Add("textures/gui/tip/arrow", kArrowWidth, kArrowHeight);
    }
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        TProgress::Instance() = TProgress();
        FileTreeTest::TearDown();
    }
    static TipWindow* OpenTip() {
        // Tips carry window id 1024; the cast gives null when nothing with that id is open or the
        // window is not a TipWindow.
        return dynamic_cast<TipWindow*>(TMyWindowManager::Instance()->FindWindow(1024));
    }
    // Presses and releases the left button at the point.
    static void Click(int x, int y) {
        TMyWindowManager* manager = TMyWindowManager::Instance();
        // The move comes before the press and release, as a real pointer gives them, all at the
        // same screen point.
        manager->OnMouseMove(x, y);
        manager->OnMouseDown(x, y, TMyWindowManager::kLeftButton);
        manager->OnMouseUp(x, y, TMyWindowManager::kLeftButton);
    }

    fonttest::PictureScope pictures;
    std::shared_ptr<testsupport::RecordingTexture> background, arrow;
};

} // namespace

// The constructor reads "ui/tip.xml". The window takes the background's size, its label takes the
// given key, and its button reports to the tip itself. The arrow keeps 80 pixels from the tip's
// side, and arrow, sound and hit testing start switched on.
TEST_F(TipWindowTest, ItIsBuiltFromItsDescription) {
    TipWindow tip("TipHint");
    EXPECT_EQ(tip.m_windowId, 1024);
    EXPECT_EQ(tip.GetWidth(), kTipWidth);
    EXPECT_EQ(tip.GetHeight(), kTipHeight);
    ASSERT_NE(tip.m_textLabel, nullptr);
    EXPECT_EQ(tip.m_textLabel->m_textKey, "TipHint");
    ASSERT_NE(tip.m_okButton, nullptr);
    EXPECT_EQ(tip.m_okButton->m_buttonListener, &tip);
    EXPECT_EQ(tip.m_arrow.GetTexture(), arrow);
    EXPECT_EQ(tip.m_arrowGap, 80);
    EXPECT_TRUE(tip.m_arrowShown && tip.m_sound && tip.m_hitTestable);
    EXPECT_EQ(tip.m_shownSeconds, 0.0f);
}

TEST_F(TipWindowTest, TheQuarterOfThePointPlacesTheWindowAndTheArrow) {
    struct Case {
        int32_t x, y;
        int32_t left, top, arrowX, arrowY;
        float mirrorX, mirrorY;
    };
    const int32_t w = kTipWidth, h = kTipHeight, aw = kArrowWidth, ah = kArrowHeight;
    // The screen's middle is 512, 384, and only a point strictly past it counts as right or lower,
    // so the middle itself is left and upper. For 700, 600: left is 700 - 300 + 80 = 480, the
    // arrow sits 300 - 80 - 40 = 180 in, and top is 600 - 150 - 30 = 420. For 300, 600 the tip
    // starts 80 left of the point, at 220. A mirror of -1 flips the arrow on that axis, and the
    // third column holds the arrow's screen position, window corner plus offset.
    const Case cases[] = {
        // Right and lower half.
        {700, 600, 480, 450 - ah, w - 80 - aw, 66, -1.0f, 1.0f},
        // Neither beyond the middle: left and upper.
        {512, 384, 432, 384, 80, 66, 1.0f, -1.0f},
        // Right and upper.
        {700, 200, 700 + 80 - w, 200 + ah / 2, w - aw, 66, -1.0f, -1.0f},
        // Left and lower.
        {300, 600, 220, 600 - h - ah, 80, h - 66, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        TipWindow tip("TipHint");
        tip.m_sound = false;
        tip.PlaceAt(c.x, c.y);
        EXPECT_EQ(tip.GetX(), c.left);
        EXPECT_EQ(tip.GetY(), c.top);
        EXPECT_EQ(tip.m_arrowOffsetX, c.arrowX);
        EXPECT_EQ(tip.m_arrowOffsetY, c.arrowY);
        EXPECT_EQ(tip.m_arrowTransform[0].x, c.mirrorX);
        EXPECT_EQ(tip.m_arrowTransform[1].y, c.mirrorY);
        EXPECT_EQ(tip.m_arrowTransform[2].x, float(c.left + c.arrowX));
        EXPECT_EQ(tip.m_arrowTransform[2].y, float(c.top + c.arrowY));

        // Only this placement's draw is kept, so the single recorded draw must repeat the
        // transform above at full alpha.
        arrow->draws.clear();
        tip.DrawSelf();
        ASSERT_EQ(arrow->draws.size(), 1u);
        const KS50::TMat3& drawn = arrow->draws[0].transform;
        EXPECT_EQ(drawn[0].x, c.mirrorX);
        EXPECT_EQ(drawn[1].y, c.mirrorY);
        EXPECT_EQ(drawn[2].x, float(c.left + c.arrowX));
        EXPECT_EQ(drawn[2].y, float(c.top + c.arrowY));
        EXPECT_EQ(arrow->draws[0].alpha, 1.0f);
    }
}

// Placed alone, 300, 600 gives mirrors of 1 and 1, as the table above shows. After a first
// placement at 700, 200 the tip moves to 220, but both mirrors stay -1.
TEST_F(TipWindowTest, AMirroredArrowStaysMirroredWhenPlacedAgain) {
    TipWindow tip("TipHint");
    tip.m_sound = false;
    tip.PlaceAt(700, 200);
    tip.PlaceAt(300, 600);
    EXPECT_EQ(tip.GetX(), 220) << "the new place";
    EXPECT_EQ(tip.m_arrowTransform[0].x, -1.0f);
    EXPECT_EQ(tip.m_arrowTransform[1].y, -1.0f);
}

// Without the arrow the tip is centred on the point, at 512 - 150 and 384 - 75, and only the
// background is drawn, once.
TEST_F(TipWindowTest, WithoutArrowItIsCentredAndDrawsNoArrow) {
    TipWindow tip("");
    tip.m_arrowShown = false;
    tip.PlaceAt(512, 384);
    EXPECT_EQ(tip.GetX(), 512 - kTipWidth / 2);
    EXPECT_EQ(tip.GetY(), 384 - kTipHeight / 2);
    tip.DrawSelf();
    EXPECT_TRUE(arrow->draws.empty());
    EXPECT_EQ(background->draws.size(), 1u);
}

// The map's reward tooltip, one line of text: the box keeps the description's
// room above the text also below it, and its picture keeps its top and
// bottom bands (shadow and corners) whole while the rows between are squeezed.
TEST_F(TipWindowTest, FittedToItsTextTheBoxKeepsItsBandsAndSqueezesItsMiddle) {
    uitest::FixedFont font;
    TipWindow tip("");
    tip.m_arrowShown = false;
    TSimpleTextImage& text = *tip.m_textLabel;
    text.m_font = &font;
    text.SetWideText(u"One line");
    // The label's top offset from the description is the room kept above the text. FitToText
    // repeats that room below, so the height becomes line + 2 * room while the width stays 300.
    const int32_t room = text.GetY(), line = text.MeasureWrapped(text.GetWidth(), u"One line");
    ASSERT_GT(line, 0);
    tip.FitToText();
    EXPECT_EQ(tip.GetHeight(), line + 2 * room);
    EXPECT_EQ(tip.GetWidth(), kTipWidth);
    EXPECT_EQ(text.GetY(), room);
    EXPECT_EQ(text.GetHeight(), line);
    tip.PlaceAt(400, 300);
    EXPECT_EQ(tip.GetY(), 300 - tip.GetHeight() / 2);

    tip.DrawSelf();
    ASSERT_EQ(background->draws.size(), 3u);
    // A fitted tip draws its background in three slices. The top and bottom 32 rows are unscaled.
    // The 86 rows between are scaled vertically by (fitted height - 64) / 86. The bottom band
    // lands at the fitted height less 32.
    const int32_t band = 32, squeezed = tip.GetHeight() - 2 * band;
    const struct {
        int32_t from, rows, to;
        float scale;
    } slices[] = {{0, band, 0, 1.0f},
                  {band, kTipHeight - 2 * band, band, float(squeezed) / (kTipHeight - 2 * band)},
                  {kTipHeight - band, band, tip.GetHeight() - band, 1.0f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const KS50::TDrawParams& drawn = background->draws[i];
        EXPECT_EQ(drawn.source.left, 0);
        EXPECT_EQ(drawn.source.Width(), kTipWidth);
        EXPECT_EQ(drawn.source.top, slices[i].from);
        EXPECT_EQ(drawn.source.Height(), slices[i].rows);
        EXPECT_EQ(drawn.transform[2].x, float(tip.GetX()));
        EXPECT_EQ(drawn.transform[2].y, float(tip.GetY() + slices[i].to));
        EXPECT_FLOAT_EQ(drawn.transform[1].y, slices[i].scale);
    }

    // A tip built with a key keeps the full 150-high picture and draws it in one piece.
    TipWindow whole("TipHint");
    whole.m_sound = false;
    whole.PlaceAt(400, 300);
    background->draws.clear();
    whole.DrawSelf();
    ASSERT_EQ(background->draws.size(), 1u) << "a tip with its button is drawn whole";
    EXPECT_EQ(whole.GetHeight(), kTipHeight);
}

// The rectangle is half-open: the left and top edges are inside, while x + 300 and y + 150 are
// outside. With m_hitTestable off, no point is taken.
TEST_F(TipWindowTest, ItTakesPointsInsideItsRectangleOnlyWhileHitTestable) {
    TipWindow tip("TipHint");
    tip.PlaceAt(300, 600);
    const int32_t x = tip.GetX(), y = tip.GetY();
    EXPECT_TRUE(tip.HitTest(x, y)) << "left and top edges are inside";
    EXPECT_TRUE(tip.HitTest(x + kTipWidth - 1, y + kTipHeight - 1));
    EXPECT_FALSE(tip.HitTest(x - 1, y));
    EXPECT_FALSE(tip.HitTest(x, y - 1));
    EXPECT_FALSE(tip.HitTest(x + kTipWidth, y));
    EXPECT_FALSE(tip.HitTest(x, y + kTipHeight));
    tip.m_hitTestable = false;
    EXPECT_FALSE(tip.HitTest(x, y));
}

// The map's tooltip is set up by hand: id 306, no arrow, no hit testing, no sound and its button
// hidden. Because it is not hit-testable, WindowAt returns the screen below both at the tooltip's
// centre and 2 pixels inside its text label, and each click reaches that screen.
TEST_F(TipWindowTest, TheMapsTooltipIsCentredAndNeverTakesAClickFromTheScreenBelow) {
    auto* screen = new ClickedScreen;
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->ShowScreen(screen, false, 0);
    auto* tooltip = new TipWindow("");
    tooltip->m_windowId = 306;
    tooltip->m_arrowShown = false;
    tooltip->m_hitTestable = false;
    tooltip->m_sound = false;
    tooltip->m_okButton->SetVisible(false);
    tooltip->PlaceAt(400, 300);
    manager->ShowScreen(tooltip, false, 0);
    manager->Update(0.1f);
    ASSERT_EQ(manager->GetTopScreen(), tooltip);
    EXPECT_EQ(tooltip->GetX(), 400 - kTipWidth / 2);
    EXPECT_EQ(tooltip->GetY(), 300 - kTipHeight / 2);

    TMyWindow* text = tooltip->m_textLabel;
    for (const auto& [x, y] :
         {std::pair{400, 300},
          {text->GetX() + tooltip->GetX() + 2, text->GetY() + tooltip->GetY() + 2}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        int localX = 0, localY = 0;
        EXPECT_EQ(manager->WindowAt(x, y, localX, localY), screen);
        const int before = screen->clicks;
        Click(x, y);
        EXPECT_EQ(screen->clicks, before + 1);
    }
}

// Here 700, 600 places the tip as in the first case of the quarter table. OnClick with result id
// -1 leaves the tip open. A press on the button, 2 pixels below its top, records tip 9 as seen and
// sets m_result to 0, and the next update removes and deletes the window.
TEST_F(TipWindowTest, ItsButtonMarksTheTipSeenAndClosesIt) {
    TipWindow* tip = ShowTipWindow(9, 700, 600, false, false);
    ASSERT_NE(tip, nullptr);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->Update(0.1f);
    tip->OnClick(1024, tip, -1, nullptr);
    EXPECT_FALSE(tip->m_closed) << "no result id, no close";
    TMyButton* ok = tip->m_okButton;
    Click(tip->GetX() + ok->GetX() + ok->GetWidth() / 2, tip->GetY() + ok->GetY() + 2);
    EXPECT_TRUE(TProgress::Instance().Current().m_tipsSeen[9]);
    EXPECT_EQ(tip->m_result, 0);
    manager->Update(0.1f);
    EXPECT_EQ(OpenTip(), nullptr) << "removed and deleted";
}

// With a screen already shown, the tip goes on top and the screen stays in the manager. A second
// call while a tip is open returns that tip unchanged, even when forced with another number and
// point.
TEST_F(TipWindowTest, ATipIsShownOnceOverTheCurrentScreen) {
    auto* screen = new ClickedScreen;
    TMyWindowManager::Instance()->ShowScreen(screen, false, 0);
    TipWindow* tip = ShowTipWindow(9, 700, 600, false, false);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_textLabel->m_textKey, "TipHint");
    EXPECT_EQ(tip->m_tip, 9);
    EXPECT_FALSE(tip->m_sound);
    EXPECT_EQ(tip->GetX(), 480);
    EXPECT_EQ(tip->GetY(), 450 - kArrowHeight);
    EXPECT_EQ(TMyWindowManager::Instance()->GetTopScreen(), tip);
    EXPECT_EQ(TMyWindowManager::Instance()->FindWindow(5), screen) << "the screen stays";

    EXPECT_EQ(ShowTipWindow(0, 1, 1, true, true), tip) << "the open tip is returned";
    EXPECT_EQ(tip->m_textLabel->m_textKey, "TipHint");
    EXPECT_EQ(tip->m_tip, 9);
    EXPECT_EQ(tip->GetX(), 480) << "and stays where it was";
}

// A close with true is refused until the tip has been up long enough: after 4 s it stays open and
// unseen, and after a further 1.5 s it closes and marks tip 9 seen. A seen tip then comes back
// only when the fourth argument is true. CloseTipWindow(false) closes it without waiting.
TEST_F(TipWindowTest, ClosingMarksTheTipSeenSoItComesBackOnlyWhenForced) {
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

TEST_F(TipWindowTest, NoTipOutsideTheNormalGameAndNumbersWithoutFlagsAreNeverSeen) {
    // Every listed mode index other than 0 must refuse a tip, forced or not.
    for (const int32_t mode : {1}) {
        TProgress::Instance().m_modeIndex = mode;
        EXPECT_EQ(ShowTipWindow(0, 0, 0, true, true), nullptr) << mode;
    }
    TProgress::Instance().m_modeIndex = 0;
    // Tip 13 comes with an empty text key, and closing it does not stop it from showing again
    // unforced.
    TipWindow* tip = ShowTipWindow(13, 0, 0, false, true);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_textLabel->m_textKey, "");
    CloseTipWindow(false);
    EXPECT_NE(ShowTipWindow(13, 0, 0, false, true), nullptr);
}
