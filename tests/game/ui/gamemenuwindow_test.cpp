// The game menu over a board playing a four-tile level, its tile-set chooser
// on fixture settings, its sub-dialogs and the quit confirmation; and the
// pause dialog.

#include "game/ui/gamemenuwindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"
#include "game/board/boardmahjong.h"
#include "game/player/playerprofiles.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "tests/game/ui/screenfixture.h"
#include "game/player/stages.h"
#include "game/layout/tilesets.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/pausewindow.h"
#include "game/ui/windowids.h"
#include "tests/game/board/boardroom.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/game/ui/registeredasset.h"
#include "tests/support/tempfolder.h"

namespace {

// The "::" prefix goes before this source-tree path and before the fixture level's path in SetUp,
// so both reach the engine's file lookup in the same form.
const std::string kMenuFile = "::" QX_SOURCE_DIR "/assets/ui/gamemenu.xml";

// The board, writing down the floating texts it shows.
struct RecordingBoard : TBoardMahjong {
    // Records each value before handing it to the base board, so the board still shows its text
    // while tests can check which amounts appeared, such as the -50 of a paid reshuffle.
    void ShowBonusText(int32_t value, int32_t y, int32_t x, bool asText) override {
        shown.push_back(value);
        TBoardMahjong::ShowBonusText(value, y, x, asText);
    }
    std::vector<int32_t> shown;
};

// A window that stays a window: the options ask the display, and these tests
// run without the platform.
TProfileDisplay WindowedDisplay() {
    // Three queries that answer false and two setters that report success, plus a last callback
    // that ignores its arguments, so the options dialog can read and apply display settings
    // without a real window system.
    return {[] { return false; }, [](bool) { return true; }, [] { return false; },
            [](bool) { return true; }, [](int32_t, int32_t, bool, bool) {}};
}

// A player database in a folder of its own, with the player "Ann" current,
// for the scope's life.
struct PlayerScope {
    // The old key is captured in the initializer list before the body overwrites the setting, so
    // the destructor can put back exactly what was there.
    PlayerScope() : savedKey(KS50::GetSetting("encryptionkey", "")) {
        // All three user folders point at the scope's temporary folder, so the player database is
        // written there and discarded with it.
        KS50::SetUserFolders(folder.Path().c_str(), folder.Path().c_str(), folder.Path().c_str());
        KS50::SetSetting("encryptionkey", "123456789ABC");
        // The profiles are created only after the folders and key are set, and Ann is then added
        // as the current player.
        TPlayerProfiles::Create();
        GetPlayerProfiles()->CreateUser("Ann");
    }
    // Undoes the constructor in reverse order: profiles freed first, then the key restored and the
    // folders cleared.
    ~PlayerScope() {
        TPlayerProfiles::Free();
        KS50::SetSetting("encryptionkey", savedKey);
        KS50::SetUserFolders("", "", "");
    }
    // Declared before savedKey, so it is built before the constructor body uses its path; members
    // are destroyed after the destructor body, so the folder outlives Free.
    testsupport::TempFolder folder;
    KS50::KString savedKey;
};

// Every sub-dialog's description, as the game opens them.
struct DialogFiles {
    // Each asset stays registered for the fixture's life; the menu's options, help and quit
    // buttons and the pause test open dialogs from these descriptions.
    uitest::RegisteredAsset options{"ui/options.xml"}, help{"ui/help.xml"}, quit{"ui/quitgame.xml"},
        pause{"ui/pause.xml"};
};

class GameMenuTest : public testing::Test {
protected:
    // Static layout data is set up once for the whole suite, before any test builds a board.
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        // Three catalogue sets of 44 entries each, marked as loaded so no pictures are read. The
        // game type's list below names them in the same order, so chooser index 0 is "a" and index
        // 2 is "b"'s successor "c".
        for (const char* name : {"a", "b", "c"}) {
            Tileset& tileset = TTilesets::All().emplace_back();
            tileset.name = name;
            tileset.entries.resize(44);
            tileset.picturesLoaded = true;
        }
        // A four-item, one-layer level with one coll element per tile, written into the fixture's
        // folder.
        folder.Write("four.xml", "<layout><info items=\"4\" layers=\"1\" rows=\"24\" cols=\"40\"/>"
                                 "<coll i=\"0;0;0;1;0\"/><coll i=\"0;0;4;1;0\"/>"
                                 "<coll i=\"0;0;8;1;0\"/><coll i=\"0;0;12;1;0\"/></layout>");
        // One stage holding that single level, reached through the "::" form of the file's path.
        auto& stage = TStages::Instance().m_stages.emplace_back(std::make_unique<TStage>());
        auto level = std::make_unique<TLevelInfoMahjong>();
        level->m_fileName = "::" + (folder / "four.xml");
        stage->m_levels.push_back(std::move(level));
        // The only settings record: changeable, listing all three sets; its game type is left at
        // its default, which matches the board's until a test changes it.
        GameTypeSettings& settings = TStages::Instance().m_gameTypeSettings.emplace_back();
        settings.m_canChange = true;
        settings.m_tilesets = {"a", "b", "c"};
        // Progress starts clean at level 0 with every tip marked seen, so no tip is pending when a
        // level starts.
        TProgress::Instance().Reset();
        TProgressRecord& record = TProgress::Instance().Current();
        record.m_level = 0;
        for (bool& seen : record.m_tipsSeen)
            seen = true;
        board = boardtest::MakeBoardInRoom<RecordingBoard>(room);
        SetProfileDisplay(WindowedDisplay());
    }
    void TearDown() override {
        // The board is released before its room and the window manager are freed, then the
        // singletons the level touched are cleared for the next test.
        SetProfileDisplay(PlatformDisplay());
        board.reset();
        boardtest::FreeManagerAndRoom(room);
        TGameCursors::FreeInstance();
        TStages::Instance().Free();
        TTilesets::FreeAll();
        TProgress::Instance().Reset();
        TRewardConnector::Instance().Reset();
    }
    // The fixture's single record; tests edit it before building a menu, since the menu reads it
    // when constructed.
    GameTypeSettings& Settings() { return TStages::Instance().m_gameTypeSettings[0]; }
    // Plays the level until its tiles are in play.
    void StartLevel() {
        // Runs up to 600 frames of 16 ms, about 9.6 s, waiting out the level-name banner on each.
        // The ASSERT only leaves this helper, so the calling test goes on after a failure here.
        board->StartLevel();
        for (int i = 0; i < 600 && board->state == TBoardMahjong::kStarting; ++i) {
            screentest::WaitOutLevelNameBanner();
            Step(0.016f);
        }
        ASSERT_EQ(board->state, TBoardMahjong::kPlaying);
    }
    void Step(float dt) {
        // The window manager is updated before the board in every frame.
        TMyWindowManager::Instance()->Update(dt);
        board->Update(dt);
    }
    // The menu as the board's menu button opens it, flown in.
    TGameMenuWindow* OpenMenu() {
        // Created with new and handed to AddDialog; the tests never delete it and instead wait
        // with FlyOut for the manager to drop it.
        auto* menu = new TGameMenuWindow(kMenuFile, board.get());
        TMyWindowManager::Instance()->AddDialog(menu);
        FlyIn(*menu);
        return menu;
    }
    static void FlyIn(TFlyWindow& dialog) {
        // At most 100 updates of 20 ms, two seconds of fly-in; the loop stops early once the state
        // leaves FlyingIn.
        for (int i = 0; i < 100 && dialog.m_state == TFlyWindow::FlyingIn; ++i)
            TMyWindowManager::Instance()->Update(0.02f);
    }
    // Updates until the dialog has gone from the window manager.
    static void FlyOut(int32_t id) {
        // Gives up silently after two seconds, so the test's own checks show whether the dialog
        // actually left.
        for (int i = 0; i < 100 && TMyWindowManager::Instance()->FindWindow(id); ++i)
            TMyWindowManager::Instance()->Update(0.02f);
    }
    static TMyButton* Button(TMyWindow& window, const char* name) {
        return dynamic_cast<TMyButton*>(window.FindChild(name));
    }
    static void Click(TMyButton& button) {
        // Enter, press and release in that order, as a pointer would, at a point inside the
        // button.
        button.OnMouseEnter();
        button.OnMouseDown(1, 1, 1);
        button.OnMouseUp(1, 1, 1);
    }
    // Clicks the button of that id on the top dialog.
    static void ClickOnTop(int id) {
        TMyWindow* top = TMyWindowManager::Instance()->GetTopModal();
        // A failed ASSERT here only returns from the helper; the streamed message names the
        // missing id and the top dialog.
        ASSERT_NE(top, nullptr);
        auto* button = dynamic_cast<TMyButton*>(top->FindChildById(id));
        ASSERT_NE(button, nullptr) << "button " << id << " on dialog " << top->m_windowId;
        Click(*button);
    }
    Layout_t& Layout() { return board->ActiveLayout(); }

    testsupport::TempFolder folder;
    fonttest::PictureScope pictures;
    DialogFiles files;
    // Set by MakeBoardInRoom in SetUp and freed in TearDown after the board.
    TMyWindow* room = nullptr;
    std::unique_ptr<RecordingBoard> board;
};

} // namespace

TEST_F(GameMenuTest, TheMenuButtonsStandInTheirBoxInOrder) {
    StartLevel();
    // Built on the stack and never added to the manager, so only its layout is checked.
    TGameMenuWindow menu(kMenuFile, board.get());
    EXPECT_EQ(menu.m_windowId, WindowId::GameMenu);
    // The box is 64.88.320.320 and each button 240 by 48: gaps of (320 - 240) / 5.
    const char* order[] = {"gamemenu_options", "gamemenu_help", "gamemenu_quit",
                           "gamemenu_continue", "gamemenu_replay"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(order[i]);
        TMyWindow* button = menu.FindChild(order[i]);
        ASSERT_NE(button, nullptr);
        // Each button is centred across the 320-wide box and stepped 48 + 16 down it; the third,
        // gamemenu_quit, lands at x 104, y 216.
        EXPECT_EQ(button->m_x, 64 + (320 - 240) / 2);
        EXPECT_EQ(button->m_y, 88 + i * (48 + 16));
    }
    // The tile-set preview has a fixed place below the buttons.
    EXPECT_EQ(menu.m_previewX, 224);
    EXPECT_EQ(menu.m_previewY, 504);
}

TEST_F(GameMenuTest, TheChooserIsOfferedOnlyForAChangeableListAndStopsAtItsEnds) {
    StartLevel();
    {
        // The fixture's record is changeable and lists three sets, so the chooser is offered.
        TGameMenuWindow menu(kMenuFile, board.get());
        ASSERT_TRUE(menu.ChooserShown());
        EXPECT_EQ(menu.m_chosen, 0) << "the level's tile set is the list's first";
        TMyButton* prev = Button(menu, "prev");
        TMyButton* next = Button(menu, "next");
        EXPECT_TRUE(prev->m_visible && next->m_visible);
        EXPECT_TRUE(prev->m_disabled) << "on the first set";
        EXPECT_FALSE(next->m_disabled);
        // Two clicks move from index 0 to 1 to 2, the last of three, which disables next.
        Click(*next);
        Click(*next);
        EXPECT_EQ(menu.m_chosen, 2);
        EXPECT_TRUE(next->m_disabled) << "on the last set";
        EXPECT_FALSE(prev->m_disabled);
        EXPECT_EQ(menu.m_state, TFlyWindow::FlyingIn) << "the chooser leaves the menu open";
    }
    // Either an unchangeable record or an empty list hides both arrows.
    const struct {
        const char* what;
        bool canChange;
        std::vector<std::string> sets;
    } hidden[] = {{"not changeable", false, {"a", "b"}}, {"no sets", true, {}}};
    for (const auto& c : hidden) {
        SCOPED_TRACE(c.what);
        Settings().m_canChange = c.canChange;
        Settings().m_tilesets = c.sets;
        TGameMenuWindow menu(kMenuFile, board.get());
        EXPECT_FALSE(menu.ChooserShown());
        EXPECT_FALSE(menu.FindChild("prev")->m_visible);
        EXPECT_FALSE(menu.FindChild("next")->m_visible);
    }
    // The record now names game type 7, so none matches the board's game type and the menu finds
    // no settings at all.
    Settings().m_gameType = 7;
    TGameMenuWindow none(kMenuFile, board.get());
    EXPECT_EQ(none.m_settings, nullptr) << "no record for the game type";
    EXPECT_FALSE(none.FindChild("next")->m_visible);
}

TEST_F(GameMenuTest, AnotherTileSetIsAppliedWhenTheMenuCloses) {
    StartLevel();
    TGameMenuWindow* menu = OpenMenu();
    // Choosing only moves the chooser index; the catalogue's current set is unchanged until the
    // menu closes.
    Click(*Button(*menu, "next"));
    EXPECT_EQ(TTilesets::Current()->name, "a") << "nothing changes while the menu is open";
    Click(*Button(*menu, "gamemenu_continue"));
    EXPECT_EQ(TTilesets::Current()->name, "b");
    const std::vector<TileInfo>& entries = TTilesets::Current()->entries;
    // Every tile's entry pointer must lie within the new set's entries, which shows the tiles were
    // repointed rather than left on set "a".
    for (int32_t tile = 0; tile < Layout().itemCount; ++tile)
        EXPECT_TRUE(Layout().Tile(tile).entry >= &entries.front() &&
                    Layout().Tile(tile).entry <= &entries.back())
            << "tile " << tile << " shows the new set";
    // The record does not ask for a reshuffle, so no -50 text appears and the layout does not
    // start its shuffle effect.
    EXPECT_TRUE(board->shown.empty()) << "no shuffle was paid for";
    EXPECT_NE(Layout().effectKind, 1);
    FlyOut(WindowId::GameMenu);
    EXPECT_EQ(board->state, TBoardMahjong::kPlaying);
    EXPECT_EQ(board->openDialogs, 0);
}

// The set chosen in the menu is the player's: the next run starts its level
// on it, unless the level names its own; another player starts on the first.
TEST_F(GameMenuTest, AChosenSetIsKeptForThePlayerIntoTheNextRun) {
    // Created first so the player database lasts through the whole test.
    PlayerScope player;
    StartLevel();
    TGameMenuWindow* menu = OpenMenu();
    Click(*Button(*menu, "next"));
    Click(*Button(*menu, "gamemenu_continue"));
    FlyOut(WindowId::GameMenu);
    // The next run reads the database afresh and starts on the catalogue's first set.
    TPlayerProfiles::Create();
    TTilesets::SelectIndex(0);
    StartLevel();
    EXPECT_EQ(TTilesets::Current()->name, "b");
    EXPECT_EQ(TGameMenuWindow(kMenuFile, board.get()).m_chosen, 1) << "the chooser starts on it";
    auto* level =
        dynamic_cast<TLevelInfoMahjong*>(TStages::Instance().m_stages[0]->m_levels[0].get());
    // A level that names its own set overrides the player's choice.
    level->m_tileset = "c";
    StartLevel();
    EXPECT_EQ(TTilesets::Current()->name, "c") << "a level's own set comes first";
    level->m_tileset.clear();
    // The new player Bo becomes current with no saved set, so the level starts on the catalogue's
    // first.
    GetPlayerProfiles()->CreateUser("Bo");
    StartLevel();
    EXPECT_EQ(TTilesets::Current()->name, "a") << "a new player has chosen nothing";
}

TEST_F(GameMenuTest, ReturningToTheFirstSetAppliesNothing) {
    StartLevel();
    // The tile's entry pointer is kept so the test can show it was not touched at all.
    const TileInfo* before = Layout().Tile(0).entry;
    TGameMenuWindow* menu = OpenMenu();
    Click(*Button(*menu, "next"));
    // Next then previous returns to index 0, the set already in use, so closing applies nothing.
    Click(*Button(*menu, "prev"));
    Click(*Button(*menu, "gamemenu_continue"));
    EXPECT_EQ(TTilesets::Current()->name, "a");
    EXPECT_EQ(Layout().Tile(0).entry, before);
}

TEST_F(GameMenuTest, AGameTypeThatAsksForAReshuffleChargesAShuffle) {
    // Set before StartLevel so the level starts under a record that asks for a reshuffle.
    Settings().m_needReshuffle = true;
    StartLevel();
    // With a score of 80 the charge is visible: 80 - 50 leaves 30, and -50 is shown once.
    TProgress::Instance().Current().m_score = 80;
    TGameMenuWindow* menu = OpenMenu();
    Click(*Button(*menu, "next"));
    Click(*Button(*menu, "gamemenu_continue"));
    EXPECT_EQ(TTilesets::Current()->name, "b");
    EXPECT_EQ(board->shown, std::vector<int32_t>{-50});
    EXPECT_EQ(TProgress::Instance().Current().m_score, 30);
    EXPECT_EQ(Layout().effectKind, 1) << "the layout shuffles";
}

TEST_F(GameMenuTest, OptionsAndHelpHideTheMenuUntilTheyClose) {
    StartLevel();
    TGameMenuWindow* menu = OpenMenu();
    TMyWindowManager* manager = TMyWindowManager::Instance();
    const struct {
        const char* button;
        int32_t closeId;
    } cases[] = {{"gamemenu_options", 1}, {"gamemenu_help", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Click(*Button(*menu, c.button));
        EXPECT_FALSE(menu->m_visible);
        EXPECT_EQ(menu->m_state, TFlyWindow::Shown) << "still open";
        TMyWindow* dialog = manager->GetTopModal();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog, menu);
        FlyIn(*dynamic_cast<TFlyWindow*>(dialog));
        ClickOnTop(c.closeId);
        // The menu reappears only after the sub-dialog has flown out, so updates run for up to two
        // seconds.
        for (int i = 0; i < 100 && !menu->m_visible; ++i)
            manager->Update(0.02f);
        EXPECT_TRUE(menu->m_visible);
        EXPECT_EQ(manager->GetTopModal(), menu);
    }
    // The menu alone is still counted as an open dialog, so play stays paused.
    EXPECT_EQ(board->openDialogs, 1) << "the board stays paused behind the menu";
}

TEST_F(GameMenuTest, QuitThenCancelShowsTheUnchangedMenu) {
    StartLevel();
    TGameMenuWindow* menu = OpenMenu();
    // A choice made before quitting must survive the cancel unapplied: index 1 kept, current set
    // still "a".
    Click(*Button(*menu, "next"));
    Click(*Button(*menu, "gamemenu_quit"));
    EXPECT_FALSE(menu->m_visible);
    auto* quit = dynamic_cast<TFlyWindow*>(TMyWindowManager::Instance()->GetTopModal());
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->m_windowId, WindowId::QuitGame);
    FlyIn(*quit);
    ClickOnTop(TGameMenuWindow::kQuitCancel);
    FlyOut(WindowId::QuitGame);
    EXPECT_TRUE(menu->m_visible);
    EXPECT_EQ(menu->m_state, TFlyWindow::Shown);
    EXPECT_EQ(menu->m_chosen, 1);
    EXPECT_EQ(TTilesets::Current()->name, "a");
}

// Quitting to the main menu keeps the level in progress; giving up clears it.
TEST_F(GameMenuTest, QuitToTheMenuKeepsTheLevelInProgressGivingUpClearsIt) {
    const struct {
        int result;
        bool inProgress;
    } cases[] = {{TGameMenuWindow::kQuitToMenu, true}, {TGameMenuWindow::kQuitGiveUp, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Each case starts its level afresh, since the previous case ended it.
        StartLevel();
        ASSERT_TRUE(TProgress::Instance().Current().m_levelInProgress);
        TGameMenuWindow* menu = OpenMenu();
        Click(*Button(*menu, "gamemenu_quit"));
        FlyIn(*dynamic_cast<TFlyWindow*>(TMyWindowManager::Instance()->GetTopModal()));
        ClickOnTop(c.result);
        FlyOut(WindowId::QuitGame);
        EXPECT_EQ(TProgress::Instance().Current().m_levelInProgress, c.inProgress);
        // The quit dialog's answer closes the menu too, with kMainMenu as its result in both
        // cases.
        EXPECT_EQ(menu->m_state, TFlyWindow::FlyingOut);
        EXPECT_EQ(menu->m_result, TGameMenuWindow::kMainMenu) << "the board goes to the menu";
        FlyOut(WindowId::GameMenu);
    }
}

TEST_F(GameMenuTest, ThePauseDialogClosesOnAReleaseSpaceOrEscapeOnly) {
    StartLevel();
    auto* pause = new TPauseWindow(board.get());
    EXPECT_EQ(pause->m_windowId, WindowId::Pause);
    ASSERT_FALSE(pause->m_children.empty());
    // Every child starts disabled.
    for (TMyWindow* child : pause->m_children)
        EXPECT_TRUE(child->m_disabled);
    TMyWindowManager::Instance()->AddDialog(pause);
    FlyIn(*pause);
    EXPECT_EQ(board->openDialogs, 1);
    // Letter 'a' and codes 13, 8 and 9 go through both OnChar and OnKeyDown and must not close the
    // dialog.
    for (int key : {int('a'), 13, 8, 9}) {
        pause->OnChar(key);
        pause->OnKeyDown(key);
    }
    EXPECT_EQ(pause->m_state, TFlyWindow::Shown) << "other keys do nothing";
    // A release on a disabled child still closes the dialog, with result 0.
    pause->m_children.front()->OnMouseUp(3, 3, 1);
    EXPECT_EQ(pause->m_state, TFlyWindow::FlyingOut) << "a release on a child reaches it";
    EXPECT_EQ(pause->m_result, 0);
    FlyOut(WindowId::Pause);
    EXPECT_EQ(board->openDialogs, 0) << "play resumes";
    for (int key : {32, 27}) {
        SCOPED_TRACE(key);
        // A board-less dialog on the stack is enough to check that space (32) and escape (27)
        // start the fly-out.
        TPauseWindow other(nullptr);
        other.OnChar(key);
        EXPECT_EQ(other.m_state, TFlyWindow::FlyingOut);
    }
}
