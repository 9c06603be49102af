/*
 * Runs TRoomWindow on the repository's screen descriptions with a recording game in place of the
 * mahjong board. SetUp builds two cities, with two levels and then one, starts at the first level,
 * and shows the room through a shadow fader. Showing the room already counts one OnShow and one
 * Restart on the game. The tests then follow OnNextLevel across levels and cities up to the map,
 * and check how updates and input reach the game. Settle runs frames until the fader has swapped
 * the screens, so a test can check which screen ended up on top.
 */
#include "game/ui/roomwindow.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "game/board/boardmahjong.h"
#include "game/ui/fader.h"
#include "game/ui/mapwindow.h"
#include "tests/game/ui/screenfixture.h"

namespace {

// A game that counts what the room asks of it.
struct RecordingGame : TGameBase {
    // Each override only counts or records its call, so the tests can check exactly what the room
    // passed on to the game.
    void OnShow() override { ++shows; }
    void Restart() override { ++restarts; }
    void Stop() override { ++stops; }
    void Update(float) override { ++updates; }
    void OnKeyDown(int32_t key) override { lastKey = key; }
    void OnMouseButton(int32_t x, int32_t y, int32_t button) override {
        clicks.push_back({x, y, button});
    }
    int shows = 0, restarts = 0, stops = 0, updates = 0;
    int32_t lastKey = 0;
    std::vector<std::array<int32_t, 3>> clicks;
};

struct HostingRoom : TRoomWindow {
    explicit HostingRoom(TGameBase* hosted) : hosted(hosted) {}
    // The room gets its game through this override; the hosted game belongs to the fixture, not to
    // the room.
    TGameBase* MahjongGame() override { return hosted; }
    TGameBase* hosted;
};

// A child widget that counts its updates.
struct CountingChild : TMyWindow {
    // Counts the update and then runs the normal widget update, so the test sees whether the room
    // updated its children at all.
    bool Update(float dt) override {
        ++updates;
        return TMyWindow::Update(dt);
    }
    int updates = 0;
};

class RoomWindowTest : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Two cities, the first with two levels and the second with one; the record starts at city
        // 0, level 0.
        SetStages({2, 1});
        TProgress::Instance().Reset();
        Record().m_stage = 0;
        Record().m_level = 0;
        // The fader is added before ShowScreen, so showing the room and any later screen change go
        // through it.
        TMyWindowManager::Instance()->AddFader(new TFaderShadow());
        room = new HostingRoom(&game);
        TMyWindowManager::Instance()->ShowScreen(room, false, 0);
    }
    // Frames until the fader has swapped the screens.
    static void Settle() {
        TMyWindowManager* manager = TMyWindowManager::Instance();
        // One frame always runs, then up to 100 more of 0.05 s while a fader is active, so this
        // waits at most about 5 s.
        manager->Update(0.05f);
        for (int i = 0; i < 100 && manager->GetActiveFader(); ++i)
            manager->Update(0.05f);
    }
    static bool MapOnTop() {
        return dynamic_cast<TMapWindow*>(TMyWindowManager::Instance()->GetTopScreen()) != nullptr;
    }

    RecordingGame game;
    HostingRoom* room = nullptr;
};

// At shutdown the board goes before the windows: the room must not reach it.
TEST_F(RoomWindowTest, TheBoardGoingFirstLeavesTheRoomWithoutAGame) {
    // The room listens to the board, so destroying the board clears the room's m_game; the Update
    // afterwards must not reach the destroyed board.
    TBoardMahjong* board = TBoardMahjong::Instance();
    room->m_game = board;
    board->listener = room;
    TBoardMahjong::Destroy();
    EXPECT_EQ(room->m_game, nullptr);
    room->Update(0.016f);
}

TEST_F(RoomWindowTest, TheNextLevelRestartsTheActiveGameWithoutShowingItAgain) {
    EXPECT_EQ(game.shows, 1);
    EXPECT_EQ(game.restarts, 1);
    EXPECT_TRUE(game.active);
    EXPECT_EQ(game.listener, room);
    // Level 0 goes to level 1 of the same city: the game gets a second Restart but no second
    // OnShow.
    room->OnNextLevel(&game);
    EXPECT_EQ(game.shows, 1);
    EXPECT_EQ(game.restarts, 2);
    EXPECT_EQ(Record().m_level, 1);
}

TEST_F(RoomWindowTest, PastACitysLastLevelTheNextCityBeginsAndAfterTheLastCityTheMapComes) {
    // Level 1 is the last of city 0, so the next level is level 0 of city 1, which costs one
    // Restart.
    Record().m_level = 1;
    room->OnNextLevel(&game);
    EXPECT_EQ(Record().m_stage, 1);
    EXPECT_EQ(Record().m_level, 0);
    EXPECT_EQ(game.restarts, 2);
    // A city's end reported by the progress: the next city at level -1.
    Record().m_level = -1;
    room->OnNextLevel(&game);
    EXPECT_EQ(Record().m_stage, 1);
    EXPECT_EQ(Record().m_level, 0);
    EXPECT_EQ(game.restarts, 3);
    // City 1 has only level 0, so there is no next level: the record stays put, the map is shown
    // once the fader settles, and hiding the room stops the game once.
    room->OnNextLevel(&game);
    EXPECT_EQ(game.restarts, 3) << "no level after the last city";
    EXPECT_EQ(Record().m_stage, 1);
    EXPECT_EQ(Record().m_level, 0);
    Settle();
    EXPECT_TRUE(MapOnTop());
    EXPECT_EQ(game.stops, 1) << "the room was hidden";
}

TEST_F(RoomWindowTest, WhileADialogIsOpenTheGameUpdatesButTheWidgetsDoNot) {
    // With no dialog open, one Update reaches both the child and the game. With openDialogs set to
    // 1, the game still updates, making two updates, while the child stays at one.
    auto* child = new CountingChild();
    room->AddChild(child);
    EXPECT_FALSE(room->Update(0.01f));
    EXPECT_EQ(child->updates, 1);
    game.openDialogs = 1;
    EXPECT_FALSE(room->Update(0.01f));
    EXPECT_EQ(game.updates, 2);
    EXPECT_EQ(child->updates, 1);
}

TEST_F(RoomWindowTest, ALevelWithoutAGameIsRefusedAndTheMapComesBack) {
    // Level 1 of city 0 becomes a kLevelXo level, for which the room gets no game. The second room
    // refuses it without a Restart and leaves m_game null; since that room is not the one shown,
    // no map appears. The shown room then refuses it too and the map comes.
    TStages::Instance().m_stages[0]->m_levels[1] = std::make_unique<TLevelInfo>(kLevelXo);
    Record().m_level = 1;
    HostingRoom other(&game);
    other.StartLevel();
    EXPECT_EQ(game.restarts, 1) << "only the first room's start";
    EXPECT_EQ(other.m_game, nullptr);
    Settle();
    EXPECT_FALSE(MapOnTop()) << "the other room is not shown";
    room->StartLevel();
    EXPECT_EQ(game.restarts, 1);
    Settle();
    EXPECT_TRUE(MapOnTop());
}

TEST_F(RoomWindowTest, ClicksAndKeyReleasesGoToTheGame) {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    // The game receives a click only on release, and kLeftButton arrives as button 1. A key
    // reaches the game on release; on press it stays with the widget default.
    manager->OnMouseDown(300, 200, TMyWindowManager::kLeftButton);
    EXPECT_TRUE(game.clicks.empty()) << "a click counts on release";
    manager->OnMouseUp(300, 200, TMyWindowManager::kLeftButton);
    ASSERT_EQ(game.clicks.size(), 1u);
    EXPECT_EQ(game.clicks[0], (std::array<int32_t, 3>{300, 200, 1}));
    manager->OnKeyDown(27);
    EXPECT_EQ(game.lastKey, 0) << "key presses take the widget default";
    manager->OnKeyUp(27);
    EXPECT_EQ(game.lastKey, 27);
}

} // namespace
