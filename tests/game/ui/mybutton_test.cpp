/*
 * Tests for TMyButton and TStandartRegenerateButton without a window manager. Make creates a
 * button from a TUIMyButton record at (100, 50), gives it a RecordingTexture 40 wide and attaches
 * the ButtonLog listener. The tests drive mouse calls, state flags and Update directly, then check
 * the recorded source rectangles, listener strings, font draws or log file. TearDown frees the
 * cursor and termins singletons so that no test inherits them from another.
 */
#include "game/ui/mybutton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/support/termins.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybuttonlistener.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/standartregeneratebutton.h"
#include "game/ui/uielements.h"
#include "tests/game/ui/fixedfont.h"
#include "tests/support/recordingtexture.h"
#include "tests/support/tempfolder.h"

using KS50::TColor32;
using testsupport::RecordingTexture;

namespace {

// Every listener call as "name parentId id".
struct ButtonLog : TStandartRegenerateButtonListener {
    // The recharge test sets kind to 1 or 2 to check which listener kinds hear recharged.
    int GetKind() override { return kind; }
    // allows decides the answer, so setting it to false refuses the click while the call is still
    // logged.
    void CanClick(int parentId, TMyWindow*, int id, TMyButton*, bool* allow) override {
        Note("canclick", parentId, id);
        *allow = allows;
    }
    void OnClick(int parentId, TMyWindow*, int id, TMyButton*) override {
        Note("click", parentId, id);
    }
    void OnDisabledClick(int parentId, TMyWindow*, int id, TMyButton*) override {
        Note("disabledclick", parentId, id);
    }
    void OnDown(int parentId, TMyWindow*, int id, TMyButton*) override {
        Note("down", parentId, id);
    }
    void OnEnter(int parentId, TMyWindow*, int id, TMyButton*) override {
        Note("enter", parentId, id);
    }
    void OnLeave(int parentId, TMyWindow*, int id, TMyButton*) override {
        Note("leave", parentId, id);
    }
    void OnMoveStart(TMyButton*) override { calls.push_back("movestart"); }
    void OnMoveEnd(TMyButton*) override { calls.push_back("moveend"); }
    void OnRecharged(int parentId, TMyWindow*, int id, TMyButton*) override {
        Note("recharged", parentId, id);
    }
    // A button without a parent reports parentId -1, as the expected strings show.
    void Note(const char* name, int parentId, int id) {
        calls.push_back(std::string(name) + " " + std::to_string(parentId) + " " +
                        std::to_string(id));
    }
    std::vector<std::string> calls;
    bool allows = true;
    int kind = 0;
};

// The expected strings "... 7" and the log line "Button  ok" come from this id and name.
TUIMyButton Record(int width, int height) {
    TUIMyButton record;
    record.name = "ok";
    record.id = 7;
    record.x = 100;
    record.y = 50;
    record.width = width;
    record.height = height;
    return record;
}

class MyButtonTest : public testing::Test {
protected:
    void TearDown() override {
        TGameCursors::FreeInstance();
        TTermins::Destroy();
    }
    // A button of 40 by 20 frames on a picture of the height, with the log as listener.
    template <class Button = TMyButton>
    std::unique_ptr<Button> Make(int pictureHeight, const TUIMyButton& record = Record(40, 20)) {
        std::unique_ptr<Button> button(Button::Create(record, nullptr));
        // The picture is always 40 wide. Its height decides how many 20-pixel frames fit, stacked
        // downwards.
        picture = std::make_shared<RecordingTexture>(40, pictureHeight);
        button->m_image.SetTexture(picture);
        button->SetButtonListener(&log);
        return button;
    }
    // The top of the last draw's source rectangle tells which frame was picked.
    int DrawnTop() const { return picture->draws.back().source.top; }
    // Enter comes first so the button is hovered when it is pressed and released.
    static void Click(TMyButton& button) {
        button.OnMouseEnter();
        button.OnMouseDown(1, 1, 1);
        button.OnMouseUp(1, 1, 1);
    }

    std::shared_ptr<RecordingTexture> picture;
    ButtonLog log;
};

} // namespace

// Frame n is taken from top 20 * n, but only when it fits inside the picture; otherwise the normal
// frame at 0 is used. With a height of 40, over (20 to 40) fits, but down (40 to 60) does not and
// falls back to 0.
TEST_F(MyButtonTest, FramesAreStackedAndFallBackToNormalOutsideThePicture) {
    const struct {
        const char* name;
        int pictureHeight;
        int tops[4]; // drawn for normal, over, down, disabled
    } cases[] = {
        {"four frames", 80, {0, 20, 40, 60}},
        {"two frames", 40, {0, 20, 0, 0}},
        {"no picture height", 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = Make(c.pictureHeight);
        for (int state = TMyButton::kNormal; state <= TMyButton::kDisabled; ++state) {
            button->DrawState(state, 0);
            ASSERT_FALSE(picture->draws.empty());
            EXPECT_EQ(DrawnTop(), c.tops[state]) << state;
            EXPECT_EQ(picture->draws.back().source.Width(), 40);
        }
    }
}

// Checked or highlighted gives down even when the button is disabled. Otherwise disabled wins over
// everything else. Pressed and hovered together give down, and either one alone gives over.
TEST_F(MyButtonTest, StateOrder) {
    auto button = Make(80);
    const struct {
        bool checked, highlighted, pressed, hover, disabled;
        int state;
    } cases[] = {
        {false, false, false, false, false, TMyButton::kNormal},
        {false, false, false, true, false, TMyButton::kOver},
        {false, false, true, false, false, TMyButton::kOver},
        {false, false, true, true, false, TMyButton::kDown},
        {false, false, true, true, true, TMyButton::kDisabled},
        {false, false, false, true, true, TMyButton::kDisabled},
        {true, false, false, false, true, TMyButton::kDown},
        {false, true, false, false, false, TMyButton::kDown},
    };
    for (const auto& c : cases) {
        button->m_checked = c.checked;
        button->m_highlighted = c.highlighted;
        button->m_pressed = c.pressed;
        button->m_hover = c.hover;
        button->m_disabled = c.disabled;
        EXPECT_EQ(button->GetState(), c.state)
            << c.checked << c.highlighted << c.pressed << c.hover << c.disabled;
    }
}

// Record rectangles are x, y, width, height: over {5, 16, 30, 10} is drawn from (5, 16) to (35,
// 26). A button built from a record also has kind 1, a hand cursor and home y 50.
TEST_F(MyButtonTest, RecordRectanglesReplaceTheStackedFrames) {
    TUIMyButton record = Record(40, 20);
    const int32_t normal[4] = {5, 6, 30, 10}, over[4] = {5, 16, 30, 10};
    std::copy(normal, normal + 4, record.normalRect);
    std::copy(over, over + 4, record.overRect);
    auto button = Make(80, record);
    button->DrawState(TMyButton::kOver, 0);
    EXPECT_EQ(picture->draws.back().source, (KS50::TRect{5, 16, 35, 26}));
    EXPECT_EQ(button->GetX(), 100);
    EXPECT_EQ(button->m_homeY, 50);
    EXPECT_EQ(button->GetKind(), 1);
    EXPECT_TRUE(button->m_handCursor);
}

// minAlpha 0.5 times 255 is 127.5, which is truncated to 127, so alpha 127 hits and 126 misses.
// Pixel (x, y) is at index y * 40 + x. At x 40 the point is inside the 60-wide button but past the
// 40-wide picture, so it misses. A threshold of 0 lets the 126 pixel hit.
TEST_F(MyButtonTest, AlphaThresholdIsTruncatedAndThePictureBoundsTheHit) {
    TUIMyButton record = Record(60, 20); // wider than the picture
    record.minAlpha = 0.5f;
    auto button = Make(20, record);
    picture->pixels[2 * 40 + 3] = TColor32(0, 0, 0, 127);
    picture->pixels[2 * 40 + 4] = TColor32(0, 0, 0, 126);
    picture->pixels[2 * 40 + 39] = TColor32(0, 0, 0, 255);
    EXPECT_TRUE(button->HitTestLocal(3, 2));
    EXPECT_FALSE(button->HitTestLocal(4, 2));
    EXPECT_TRUE(button->HitTestLocal(39, 2));
    EXPECT_FALSE(button->HitTestLocal(40, 2)) << "inside the button, outside the picture";
    EXPECT_FALSE(button->HitTestLocal(-1, 2));
    button->m_alphaThreshold = 0.0f;
    EXPECT_TRUE(button->HitTestLocal(4, 2));
}

// down is reported on the press, and canclick only on the release. A disabled button skips
// canclick and reports disabledclick. A refused check box stays unchecked. Leaving and moving back
// in restores the hover, yet that release reports no click.
TEST_F(MyButtonTest, PressAndReleaseSequences) {
    const struct {
        const char* name;
        bool disabled, allows, checkBox, leaveAndComeBack;
        std::vector<std::string> calls;
        bool checked;
    } cases[] = {
        {"click",
         false,
         true,
         false,
         false,
         {"enter -1 7", "down -1 7", "canclick -1 7", "click -1 7"},
         false},
        {"disabled",
         true,
         true,
         false,
         false,
         {"enter -1 7", "down -1 7", "disabledclick -1 7"},
         false},
        {"refused check box",
         false,
         false,
         true,
         false,
         {"enter -1 7", "down -1 7", "canclick -1 7"},
         false},
        {"check box",
         false,
         true,
         true,
         false,
         {"enter -1 7", "down -1 7", "canclick -1 7", "click -1 7"},
         true},
        {"out and back in",
         false,
         true,
         false,
         true,
         {"enter -1 7", "down -1 7", "leave -1 7", "enter -1 7"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the fixture, so it is cleared and a new button is made for each
        // case.
        log.calls.clear();
        log.allows = c.allows;
        auto button = Make(80);
        button->m_disabled = c.disabled;
        button->m_checkBox = c.checkBox;
        button->OnMouseEnter();
        button->OnMouseDown(1, 1, 1);
        if (c.leaveAndComeBack) {
            button->OnMouseLeave();
            button->OnMouseMove(1, 1);
            EXPECT_TRUE(button->m_hover);
        }
        button->OnMouseUp(1, 1, 1);
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(button->m_checked, c.checked);
    }
}

// A parent's window id replaces the -1 that an orphan button reports.
TEST_F(MyButtonTest, ListenerHearsTheParentsId) {
    TMyWindow parent;
    parent.m_windowId = 77;
    TMyButton* button = TMyButton::Create(Record(40, 20), &parent);
    button->SetButtonListener(&log);
    Click(*button);
    EXPECT_EQ(log.calls.back(), "click 77 7");
}

// The log is closed with nullptr before the file is read. The expected lines have two spaces after
// "Button", and NULL stands in the line for a missing parent.
TEST_F(MyButtonTest, APressIsLoggedWithTheParentsName) {
    const testsupport::TempFolder folder;
    KS50::OpenLog(folder.Path().c_str());
    TMyWindow parent;
    parent.m_name = "menu";
    TMyButton* child = TMyButton::Create(Record(40, 20), &parent);
    child->OnMouseDown(0, 0, 1);
    auto orphan = Make(80);
    orphan->OnMouseDown(0, 0, 1);
    KS50::OpenLog(nullptr);
    const std::string text = folder.Read("logfile.txt");
    EXPECT_NE(text.find("Button  ok down mParent = menu\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Button  ok down mParent = NULL\n"), std::string::npos) << text;
}

// Both names are registered so that the hover can switch to "handspot" and the leave can switch
// back to "default".
TEST_F(MyButtonTest, HoverAsksForTheHandSpotCursor) {
    TGameCursors* cursors = TGameCursors::Instance();
    TGameCursor* named[2] = {};
    const char* names[2] = {"default", "handspot"};
    for (int i = 0; i < 2; ++i) {
        auto cursor = std::make_unique<TGameCursor>();
        cursor->name = names[i];
        named[i] = cursor.get();
        cursors->Add(std::move(cursor));
    }
    auto button = Make(80);
    button->OnMouseEnter();
    EXPECT_EQ(cursors->GetCurrent(), named[1]);
    button->OnMouseLeave();
    EXPECT_EQ(cursors->GetCurrent(), named[0]);
}

// Only 3 of the 4 draws reach the font, because a caption shown as a hint is skipped while the
// button is not hovered. Pressing shifts the caption by (2, 2). The hint is drawn at the button x
// plus m_hintX, without the caption offsets. Alpha 0.5 gives 127.
TEST_F(MyButtonTest, CaptionFollowsThePressAndShowsAsHintOnlyWhileHovered) {
    uitest::FixedFont font;
    TUIMyButton record = Record(40, 20);
    record.text = "cap";
    record.captionOffX = 3;
    record.captionOffY = 4;
    auto button = Make(80, record);
    TSimpleTextImage* caption = button->GetCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), u"cap");
    EXPECT_EQ(caption->GetWidth(), 40);
    caption->m_font = &font;
    button->m_alpha = 0.5f;
    button->DrawSelf();
    button->m_pressed = true;
    button->DrawSelf();
    button->m_captionAsHint = true;
    button->m_hintX = -50;
    button->DrawSelf();
    button->m_hover = true;
    button->DrawSelf();
    ASSERT_EQ(font.draws.size(), 3u);
    // centred: (40 - 30) / 2 = 5; baseline (20 + 12) / 2 - 1 = 15
    EXPECT_EQ(font.draws[0].x, 100 + 3 + 5);
    EXPECT_EQ(font.draws[0].y, 50 + 4 + 15);
    EXPECT_EQ(font.draws[1].x, 100 + 3 + 2 + 5);
    EXPECT_EQ(font.draws[1].y, 50 + 4 + 2 + 15);
    EXPECT_EQ(font.draws[2].x, 100 - 50 + 5);
    EXPECT_EQ(TColor32(font.draws[0].argb).GetAlpha(), 127);
}

// After half of the 1-second move the button is half way, at (150, 100), and Update returns false.
// movestart is logged when the move begins and moveend when it reaches the point.
TEST_F(MyButtonTest, MovesToAPointAndBack) {
    auto button = Make(80);
    button->AnimateTo(200, 150, 1.0f);
    EXPECT_EQ(log.calls, std::vector<std::string>{"movestart"});
    EXPECT_FALSE(button->Update(0.5f));
    EXPECT_EQ(button->GetX(), 150);
    EXPECT_EQ(button->GetY(), 100);
    button->Update(0.5f);
    EXPECT_EQ(button->GetX(), 200);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"movestart", "moveend"}));
    button->AnimateBack(0.25f);
    button->Update(0.25f);
    EXPECT_EQ(button->GetX(), 100);
    EXPECT_EQ(button->GetY(), 50);
    EXPECT_EQ(log.calls.size(), 3u) << "going back is not announced, only its end";
}

// The button starts disabled and stays so while nothing is recharging. StartInt runs from 0 to 1
// over 2 seconds. The button is still disabled after 1 second and enabled after 2. A kind 1
// listener hears recharged once, with the third update adding nothing, and a kind 2 listener hears
// nothing.
TEST_F(MyButtonTest, RechargeEnablesTheButtonAndTellsOnlyKindOne) {
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        log.calls.clear();
        log.kind = kind;
        auto button = Make<TStandartRegenerateButton>(80);
        EXPECT_TRUE(button->m_disabled) << "disabled from the start";
        button->Update(1.0f);
        EXPECT_TRUE(button->m_disabled);
        button->m_recharge.StartInt(0, 1, 2.0f, true);
        button->m_pending = true;
        button->Update(1.0f);
        EXPECT_TRUE(button->m_disabled);
        button->Update(1.0f);
        EXPECT_FALSE(button->m_disabled);
        button->Update(1.0f);
        const std::vector<std::string> told =
            kind == 1 ? std::vector<std::string>{"recharged -1 7"} : std::vector<std::string>{};
        EXPECT_EQ(log.calls, told);
    }
}

// While the button is hidden, Update(5) leaves the recharge value at 0. SetReady clears m_pending,
// and the next Update enables the button without telling the listener.
TEST_F(MyButtonTest, SetReadyEndsARechargeAtOnceAndAHiddenButtonWaits) {
    auto button = Make<TStandartRegenerateButton>(80);
    button->m_recharge.StartInt(0, 1, 2.0f, true);
    button->m_pending = true;
    button->m_visible = false;
    button->Update(5.0f);
    EXPECT_EQ(button->m_recharge.value, 0.0f);
    button->m_visible = true;
    button->SetReady();
    EXPECT_FALSE(button->m_pending);
    button->Update(0.0f);
    EXPECT_FALSE(button->m_disabled);
    EXPECT_TRUE(log.calls.empty());
}

// The disabled frame (top 60) is drawn first, then the normal frame cut to the recharge value
// times 40. Value 0 draws the whole frame, 1 of 4 seconds gives width 10, and 3 of 4 give 30. When
// ready, a single draw of the whole normal frame is made, so the draws run in pairs (0 and 1, 2
// and 3, 4 and 5) and then 6 alone.
TEST_F(MyButtonTest, ARechargingButtonDrawsAWideningStripOfItsNormalFrame) {
    auto button = Make<TStandartRegenerateButton>(80);
    button->Update(0.0f);
    button->DrawSelf();
    ASSERT_EQ(picture->draws.size(), 2u);
    EXPECT_EQ(picture->draws[0].source, (KS50::TRect{0, 60, 40, 80})) << "the disabled frame";
    EXPECT_EQ(picture->draws[1].source, (KS50::TRect{0, 0, 40, 20})) << "value 0: whole frame";
    button->m_recharge.StartInt(0, 1, 4.0f, true);
    button->Update(1.0f);
    button->DrawSelf();
    ASSERT_EQ(picture->draws.size(), 4u);
    EXPECT_EQ(picture->draws[3].source, (KS50::TRect{0, 0, 10, 20}));
    button->Update(2.0f);
    button->DrawSelf();
    EXPECT_EQ(picture->draws[5].source, (KS50::TRect{0, 0, 30, 20}));
    button->Update(1.0f);
    button->DrawSelf();
    EXPECT_EQ(picture->draws.size(), 7u) << "ready: the normal frame alone";
    EXPECT_EQ(picture->draws[6].source, (KS50::TRect{0, 0, 40, 20}));
}

namespace {

// A font that notes how many pictures the button had drawn when it drew.
struct CaptionOrderFont : uitest::FixedFont {
    // The font keeps a reference to the picture, so the picture must outlive the font.
    explicit CaptionOrderFont(const RecordingTexture& picture) : picture(picture) {}
    void DrawString(int32_t x, int32_t y, const std::u16string& text, const TColor32* colour,
                    void* data) override {
        picturesBefore.push_back(picture.draws.size());
        FixedFont::DrawString(x, y, text, colour, data);
    }
    const RecordingTexture& picture;
    std::vector<size_t> picturesBefore;
};

} // namespace

// The caption lies over the recharge strip, from the whole normal frame at the
// start of a recharge to the button made ready, so the label stays readable.
TEST_F(MyButtonTest, ARechargingButtonsCaptionLiesOverItsStrip) {
    TUIMyButton record = Record(40, 20);
    record.text = "Hint";
    auto button = Make<TStandartRegenerateButton>(80, record);
    CaptionOrderFont font(*picture);
    button->GetCaption()->m_font = &font;
    button->Update(0.0f);
    button->DrawSelf(); // value 0: the disabled frame, then the whole normal frame
    button->m_recharge.StartInt(0, 1, 4.0f, true);
    button->Update(1.0f);
    button->DrawSelf(); // the disabled frame, then a strip a quarter wide
    button->SetReady();
    button->Update(0.0f);
    button->DrawSelf(); // the normal frame alone
    ASSERT_EQ(picture->draws.size(), 5u);
    EXPECT_EQ(font.picturesBefore, (std::vector<size_t>{2, 4, 5}));
}
