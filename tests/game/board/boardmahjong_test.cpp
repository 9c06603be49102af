/*
 * Drives a TBoardMahjong, built in a bare room, through its update, draw, dialog, key and mouse
 * entry points, and checks the board's fields afterwards. BoardTest resets the shared progress
 * singleton both before and after each test, frees the window manager and room on teardown, and
 * resets the "debugkeys" setting, so no test leaks state into the next. Step feeds the board fixed
 * 0.25 s updates. BoardSoundTest instead loads the sound layer with a three-second tone, so a
 * sound is still playing when Stop or OnShow is called.
 */
#include "game/board/boardmahjong.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/keycodes.h"
#include "engine/base/settingsmap.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/shadow.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/ui/mybutton.h"
#include "game/ui/standartregeneratebutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/windowids.h"
#include "tests/game/board/boardroom.h"
#include "tests/game/presentation/soundfixture.h"

using KS50::TKeyCode::Escape;

namespace {

// Counts what its list asks of it.
struct CountingObject : DrawObject {
    // Keeps references to the test's counters, so those counters must outlive the object that sits
    // in the board's list.
    CountingObject(int& updatesSeen, int& drawsSeen) : updates(updatesSeen), draws(drawsSeen) {}
    bool Update(float) override {
        ++updates;
        return false;
    }
    void Draw() override { ++draws; }
    int& updates;
    int& draws;
};

class BoardTest : public testing::Test {
protected:
    void SetUp() override {
        // The board is made after the reset, so it starts from fresh progress.
        TProgress::Instance().Reset();
        board = boardtest::MakeBoardInRoom<TBoardMahjong>(room);
    }
    void TearDown() override {
        // The board goes first, while the room and window manager that hold its buttons and labels
        // still exist.
        board.reset();
        boardtest::FreeManagerAndRoom(room);
        TProgress::Instance().Reset();
        // DebugKeysActOnlyWhenTheSettingAllowsThem changes this setting. Putting it back keeps
        // later tests from acting on debug keys.
        KS50::SetSetting("debugkeys", "0");
    }
    // Runs one update per started step, so the count is the ceiling of seconds / step. Step(1.0f)
    // gives exactly four 0.25 s updates, and Step(1.5f) gives six. A span that is not a multiple
    // of the step overshoots: Step(0.1f) still gives one 0.25 s update.
    void Step(float seconds, float step = 0.25f) {
        for (float t = 0.0f; t < seconds; t += step)
            board->Update(step);
    }

    TMyWindow* room = nullptr;
    std::unique_ptr<TBoardMahjong> board;
};

} // namespace

// Types with no entry of their own, here 0 and 7, fall back to plainLayout and "GameUsual" with
// background 0.
TEST_F(BoardTest, TheGameTypeTableSelectsLayoutNameAndBackground) {
    const struct {
        int32_t type;
        Layout_t* layout;
        const char* name;
        int32_t back;
    } cases[] = {{4, &board->logicPairLayout, "GameLogicalPair", 0},
                 {19, &board->solitaireLayout, "GameSolitare", 4},
                 {20, &board->findNumberLayout, "GameFindNumber", 5},
                 {21, &board->oneMinuteLayout, "GameOneMinute", 3},
                 {22, &board->bottomRemoveLayout, "GameAllByPicture", 6},
                 {23, &board->crossedLinesLayout, "GameCrossedLines", 2},
                 {0, &board->plainLayout, "GameUsual", 0},
                 {7, &board->plainLayout, "GameUsual", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        board->gameType = c.type;
        // ActiveLayout returns a reference, so comparing addresses checks that it is the board's
        // own member and not a copy.
        EXPECT_EQ(&board->ActiveLayout(), c.layout);
        EXPECT_STREQ(TBoardMahjong::GameTypeName(c.type), c.name);
        EXPECT_EQ(TBoardMahjong::GameTypeInfo(c.type).backPair, c.back);
    }
}

// The check box alone has a zero hit threshold, and the arrow has 0.7. Every button reports to the
// board and is a child of the room.
TEST_F(BoardTest, ButtonsTakeTheirIdsThresholdsAndRechargeTime) {
    const struct {
        TMyButton* button;
        int32_t id;
        float hitAlpha;
    } cases[] = {{board->hintButton, 1, 0.9f}, {board->shuffleButton, 2, 0.9f},
                 {board->undoButton, 3, 0.9f}, {board->menuButton, 4, 0.9f},
                 {board->checkBox, 5, 0.0f},   {board->arrowButton, 6, 0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->m_windowId, c.id);
        EXPECT_EQ(c.button->m_alphaThreshold, c.hitAlpha);
        EXPECT_EQ(c.button->m_buttonListener, board.get());
        EXPECT_EQ(c.button->m_parent, room);
    }
    EXPECT_TRUE(board->checkBox->m_checkBox);
    for (TStandartRegenerateButton* button : {board->hintButton, board->shuffleButton}) {
        EXPECT_EQ(button->m_rechargeTime, 30.5f);
        EXPECT_EQ(button->m_recharge.value, 1.0f);
    }
    // Twelve children prove that CreateButtons and CreateLabels both put their windows in the
    // room.
    EXPECT_EQ(room->m_children.size(), 12u) << "six buttons and six labels";
    // Stop must remove every child from the room and also null the board's pointers, so that no
    // dangling button or label pointer is left.
    board->Stop();
    EXPECT_TRUE(room->m_children.empty());
    EXPECT_EQ(board->hintButton, nullptr);
    EXPECT_EQ(board->gameTypeLabel, nullptr);
}

// While a dialog is open, no list is updated, the clocks stay at zero and the free-tiles picture
// does not fade in. Of the four lists, only tileRings is still drawn.
TEST_F(BoardTest, WithADialogOpenTheBoardStandsStillAndListsOneToThreeAreNotDrawn) {
    int updates[4] = {}, draws[4] = {};
    ObjectsManager* lists[4] = {&board->markers, &board->tileEffects, &board->texts,
                                &board->tileRings};
    for (int i = 0; i < 4; ++i)
        lists[i]->Add(new CountingObject(updates[i], draws[i]), 0);
    board->state = TBoardMahjong::kPlaying;
    board->freeTiles.Show();
    // The window argument may be null; only the id is passed.
    board->OnDialogShow(nullptr, 304);
    Step(1.0f);
    board->Draw();
    EXPECT_EQ(board->elapsed, 0.0f);
    EXPECT_EQ(board->background.slotTimer, 0.0f);
    EXPECT_EQ(board->freeTiles.Alpha(), 0.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(updates[i], 0);
        EXPECT_EQ(draws[i], i == 3 ? 1 : 0);
    }
    board->OnDialogHide(nullptr, 304);
    Step(1.0f);
    board->Draw();
    // After the hide, Step(1.0f) makes four 0.25 s updates, so elapsed and the slot timer reach
    // 1.0. Each list also sees 4 updates.
    EXPECT_FLOAT_EQ(board->elapsed, 1.0f);
    EXPECT_FLOAT_EQ(board->background.slotTimer, 1.0f);
    EXPECT_FLOAT_EQ(board->freeTiles.Alpha(), 1.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(updates[i], 4);
        // tileRings was drawn in both Draw calls, and each other list only in the second.
        EXPECT_EQ(draws[i], i == 3 ? 2 : 1);
    }
}

TEST_F(BoardTest, TheDialogCountStaysAtOrAboveZeroAndTheShadowRestsAtSixTenths) {
    board->OnDialogShow(nullptr, 10);
    Step(1.5f);
    ASSERT_TRUE(board->dialogShadow);
    EXPECT_FLOAT_EQ(board->dialogShadow->alpha, 0.6f);
    EXPECT_EQ(board->openDialogs, 1);
    board->OnDialogHide(nullptr, 10);
    board->OnDialogHide(nullptr, 10);
    EXPECT_EQ(board->openDialogs, 0);
    Step(0.5f);
    ASSERT_TRUE(board->dialogShadow);
    EXPECT_LT(board->dialogShadow->alpha, 0.6f);
    Step(1.0f);
    EXPECT_FALSE(board->dialogShadow) << "deleted once faded out";
}

// The first Escape opens the pause as the top modal and counts it as one open dialog. The second
// closes that modal with result zero, and manager->Update carries out the close.
TEST_F(BoardTest, EscapeOpensThePauseAndWithADialogOpenClosesTheTopModalWithZero) {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    board->OnKeyDown(Escape);
    TMyWindow* pause = manager->FindWindow(WindowId::Pause);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(manager->GetTopModal(), pause);
    EXPECT_EQ(board->openDialogs, 1);
    EXPECT_TRUE(board->dialogShadow);
    board->OnKeyDown(Escape);
    manager->Update(0.01f);
    EXPECT_EQ(manager->FindWindow(WindowId::Pause), nullptr) << "closed with its result";
    EXPECT_EQ(board->openDialogs, 0);
    EXPECT_EQ(board->dialogShadow->state, TShadow::kFadingOut);
}

// A modal opened by someone else takes the Escape, so the board neither opens a pause nor counts a
// dialog.
TEST_F(BoardTest, EscapeUnderAModalOfAnotherOwnerOpensNoPause) {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    auto* other = new TMyWindow();
    other->SetGeometry(0, 0, 10, 10);
    manager->AddDialog(other);
    board->OnKeyDown(Escape);
    EXPECT_EQ(manager->FindWindow(WindowId::Pause), nullptr);
    EXPECT_EQ(board->openDialogs, 0);
}

// Each case sets bonusMode and a fresh bonusRing again, so every case starts from the same bonus
// state regardless of the one before.
TEST_F(BoardTest, ARightClickEndsTheBonusModeOnlyWhilePlaying) {
    const struct {
        int32_t state;
        int32_t button;
        bool ends;
    } cases[] = {{TBoardMahjong::kPlaying, TMyWindowManager::kRightButton, true},
                 {TBoardMahjong::kStarting, TMyWindowManager::kRightButton, false},
                 {TBoardMahjong::kIdle, TMyWindowManager::kRightButton, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        board->state = c.state;
        board->plainLayout.bonusMode = 1;
        board->bonusRing = std::make_unique<EffectChange3One>(0, 0, 5, -5, 2.0f, 0.7f);
        // The point lies inside the 1024x768 room; only the button and the board state decide the
        // result.
        board->OnMouseButton(500, 400, c.button);
        EXPECT_EQ(board->plainLayout.bonusMode, c.ends ? 0 : 1);
        EXPECT_EQ(board->bonusRing == nullptr, c.ends);
    }
}

// From 0 to 1.0 s the alpha climbs in two 0.5 s steps, 0.5 then 1.0. The hold covers updates 4
// through 23, twenty updates of 0.25 s. Update 24, at 6.0 s, drops the alpha to 0.75, and it
// reaches 0 at 7.0 s. The check box alpha follows the picture.
TEST_F(BoardTest, TheFreeTilesPictureFadesInHoldsFiveSecondsAndFadesOutWithTheCheckBox) {
    board->freeTiles.Show();
    // The five seconds count from the update that ends the fade-in, that update included.
    const struct {
        float at, alpha;
    } cases[] = {{0.5f, 0.5f},  {1.0f, 1.0f},  {5.75f, 1.0f},
                 {6.0f, 0.75f}, {6.5f, 0.25f}, {7.0f, 0.0f}};
    float now = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Step(c.at - now);
        now = c.at;
        board->Draw();
        EXPECT_FLOAT_EQ(board->freeTiles.Alpha(), c.alpha);
        EXPECT_FLOAT_EQ(board->checkBox->m_alpha, c.alpha);
    }
}

// Game type 21 is the one-minute game, whose clock runs toward 60.
TEST_F(BoardTest, TimeUpInTheOneMinuteGameShowsTheBannerOnceAndReadiesTheButtons) {
    board->gameType = 21;
    board->state = TBoardMahjong::kPlaying;
    TProgress::Instance().Current().m_levelInProgress = true;
    for (TStandartRegenerateButton* button : {board->hintButton, board->shuffleButton}) {
        // Puts both buttons mid-recharge from 0, so the time-up reset to 1.0 can be seen.
        button->m_recharge.Start(0.0f, 1.0f, button->m_rechargeTime, true);
        button->m_pending = true;
    }
    board->oneMinuteLayout.clock = 59.0f;
    board->Update(0.5f);
    EXPECT_TRUE(board->texts.IsEmpty());
    // The time bar shows the seconds left: 60 minus the clock after the update.
    EXPECT_NEAR(board->timeBar.m_value, 60.0f - board->oneMinuteLayout.clock, 1e-5f);
    board->oneMinuteLayout.clock = 60.0f;
    board->Update(0.01f);
    EXPECT_EQ(board->texts.Count(), 1u);
    EXPECT_FALSE(TProgress::Instance().Current().m_levelInProgress);
    EXPECT_EQ(board->hintButton->m_recharge.value, 1.0f);
    EXPECT_EQ(board->shuffleButton->m_recharge.value, 1.0f);
    // A further update past time-up must not add a second banner.
    board->Update(0.01f);
    EXPECT_EQ(board->texts.Count(), 1u) << "once";
}

// PageDown stops the game only when debugKeys is on. F12 turns debugKeys on only when the setting
// is "1". The "0" case shows F12 has no effect there, and the second "1" case shows PageDown alone
// has none.
TEST_F(BoardTest, DebugKeysActOnlyWhenTheSettingAllowsThem) {
    const struct {
        const char* setting;
        bool toggle;
        int32_t state;
    } cases[] = {{"0", true, TBoardMahjong::kPlaying},
                 {"1", false, TBoardMahjong::kPlaying},
                 {"1", true, TBoardMahjong::kStopped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.toggle);
        KS50::SetSetting("debugkeys", c.setting);
        board->debugKeys = false;
        board->state = TBoardMahjong::kPlaying;
        if (c.toggle) board->OnKeyDown(KS50::TKeyCode::F12);
        board->OnKeyDown(KS50::TKeyCode::PageDown);
        EXPECT_EQ(board->state, c.state);
    }
}

// The open dialog holds back the appear effect as well. Once it is hidden, the effect's report
// switches the board to kPlaying, frees the effect and activates the layout.
TEST_F(BoardTest, PlayBeginsWhenTheAppearEffectReportsTheTilesIn) {
    board->state = TBoardMahjong::kStarting;
    // A layout without tiles: the effect reports at its first update.
    board->appearEffect = std::make_unique<BoardAppearEffect2>(board->plainLayout, board.get());
    board->OnDialogShow(nullptr, 0);
    board->Update(0.25f);
    EXPECT_EQ(board->state, TBoardMahjong::kStarting) << "stands still behind a dialog";
    board->OnDialogHide(nullptr, 0);
    board->Update(0.25f);
    EXPECT_EQ(board->state, TBoardMahjong::kPlaying);
    EXPECT_EQ(board->appearEffect, nullptr);
    EXPECT_TRUE(board->plainLayout.active);
}

namespace {

// The board over the game's sound layer on the loopback device, with a
// "levelcomplete" sound long enough to be playing still when the board goes.
class BoardSoundTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Three seconds outlast the 0.5 s rendered before Stop or OnShow, so the sound is still
        // playing at that point.
        WriteTone("fanfare", 3.0);
        // The sound and the voice share one file, which checks that stopping covers voices too.
        m_folder.Write("sounds.xml",
                       "<x><sound id='levelcomplete' name='fanfare' streamed='false'/>"
                       "<voice id='cheer' name='fanfare' streamed='false'/></x>");
        TSoundSystem::Instance()->Load("::" + (m_folder / "sounds.xml"));
        board = boardtest::MakeBoardInRoom<TBoardMahjong>(room);
    }
    void TearDown() override {
        // The sound system is shut down before the board, room and manager are freed in the same
        // order as in BoardTest.
        TSoundSystem::Shutdown();
        board.reset();
        boardtest::FreeManagerAndRoom(room);
        SoundFixture::TearDown();
    }

    TMyWindow* room = nullptr;
    std::unique_ptr<TBoardMahjong> board;
};

} // namespace

// Both cases run on one board, so OnShow is called after the board has already been stopped.
// Rendering 0.5 s afterwards with no loud windows shows the sounds stopped, not only that they are
// reported as stopped.
TEST_F(BoardSoundTest, ShowingOrLeavingTheBoardStopsEverySoundStillPlaying) {
    TSoundSystem* sounds = TSoundSystem::Instance();
    const struct {
        const char* what;
        void (TBoardMahjong::*call)();
    } cases[] = {{"left", &TBoardMahjong::Stop}, {"shown", &TBoardMahjong::OnShow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sounds->PlaySound("levelcomplete"));
        ASSERT_TRUE(sounds->PlaySound("cheer"));
        Render(0.5);
        ASSERT_TRUE(sounds->IsSoundPlaying("levelcomplete"));
        ((*board).*c.call)();
        EXPECT_FALSE(sounds->IsSoundPlaying("levelcomplete"));
        EXPECT_FALSE(sounds->IsSoundPlaying("cheer"));
        EXPECT_EQ(soundtest::LoudWindows(Render(0.5)), 0);
    }
}
