// A plain level on the board: its start, scoring, buttons, end, evaluation
// and dialog answers, on a small catalogue and tileset made here.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "engine/base/log.h"
#include "game/board/boardmahjong.h"
#include "game/gamefunctions.h"
#include "game/presentation/effectbonuschange.h"
#include "game/presentation/mahjonghinteffect.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "game/player/stages.h"
#include "game/objects/staticimage.h"
#include "game/layout/tilesets.h"
#include "game/ui/gamemenuwindow.h"
#include "game/ui/levelcompletewindow.h"
#include "game/ui/mapwindow.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/standartregeneratebutton.h"
#include "game/ui/tipwindow.h"
#include "game/ui/windowids.h"
#include "tests/game/board/boardroom.h"
#include "tests/game/scenes/roomtestsupport.h"
#include "tests/game/ui/registeredasset.h"
#include "tests/game/ui/screenfixture.h"
#include "tests/support/loglines.h"
#include "tests/support/stubtexture.h"
#include "tests/support/tempfolder.h"

namespace {

// Faces set up below: 28 lies in group 1 (faces 28 to 31), 40 in group 777, and 5 in neither.
// Pairs of these score 20, 400 and 10 points.
constexpr int32_t kGroupOneFace = 28, kHighFace = 40, kPlainFace = 5;

// Writes down what a list is given.
struct AddedObjects : ObjectsManagerListener {
    // Keeps every object in the order the list reports it. Of filters that record by dynamic type
    // and keeps the order.
    void OnObjectAdded(DrawObject* object) override { added.push_back(object); }
    template <class T> std::vector<T*> Of() const {
        std::vector<T*> found;
        for (DrawObject* object : added)
            if (auto* t = dynamic_cast<T*>(object)) found.push_back(t);
        return found;
    }
    std::vector<DrawObject*> added;
};

// The board, writing down the floating texts it shows.
struct RecordingBoard : TBoardMahjong {
    struct Shown {
        int32_t value, y, x;
        bool asText;
    };
    // Records the call and then forwards it, so the board still creates its floating text and
    // tests can also count board->texts.
    void ShowBonusText(int32_t value, int32_t y, int32_t x, bool asText) override {
        shown.push_back({value, y, x, asText});
        TBoardMahjong::ShowBonusText(value, y, x, asText);
    }
    std::vector<Shown> shown;
};

class BoardLevelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        // Entry index is face minus one. After the 44 plain faces come three bonus entries of
        // types 1, 4 and 2.
        Tileset& tileset = TTilesets::All().emplace_back();
        tileset.entries.resize(44);
        for (int32_t face = kGroupOneFace; face <= 31; ++face)
            tileset.entries[size_t(face) - 1].group = 1;
        tileset.entries[kHighFace - 1].group = 777;
        for (int32_t type : {1, 4, 2}) // the swap, remover and change bonus tiles
            tileset.entries.emplace_back().type = type;
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(0);
        // Four free tiles in a row.
        folder.Write("four.xml", "<layout><info items=\"4\" layers=\"1\" rows=\"24\" cols=\"40\"/>"
                                 "<coll i=\"0;0;0;1;0\"/><coll i=\"0;0;4;1;0\"/>"
                                 "<coll i=\"0;0;8;1;0\"/><coll i=\"0;0;12;1;0\"/></layout>");
        // Free tiles 0-4, tile 5 under tile 6, the swap and remover bonus tiles 7 and 8.
        folder.Write("bonus.xml",
                     "<layout><info items=\"9\" layers=\"2\" rows=\"24\" cols=\"40\"/>"
                     "<coll i=\"0;0;0;1;0\"/><coll i=\"0;0;4;1;0\"/><coll i=\"0;0;8;1;0\"/>"
                     "<coll i=\"0;0;12;1;0\"/><coll i=\"0;0;16;1;0\"/><coll i=\"0;4;0;1;0\"/>"
                     "<coll i=\"1;4;1;1;0\"/><coll i=\"0;8;0;2;0\"/><coll i=\"0;8;8;5;0\"/>"
                     "</layout>");
        // Stage 1 has two levels, stage 2 one.
        AddStage({"four.xml", "four.xml"});
        // Stages count from 0: stage 0 holds two levels and stage 1 one. The subclasses below add
        // stage 2.
        AddStage({"four.xml"});
        ResetProgress();
        board = boardtest::MakeBoardInRoom<RecordingBoard>(room);
    }
    void TearDown() override {
        // The board goes before the room and manager it lives in. Then the catalogue, tilesets and
        // both progress singletons are cleared, so each test starts from this SetUp.
        board.reset();
        boardtest::FreeManagerAndRoom(room);
        TStages::Instance().Free();
        TTilesets::FreeAll();
        TProgress::Instance().Reset();
        TRewardConnector::Instance().Reset();
    }
    void AddStage(const std::vector<std::string>& files) {
        // Each level names its file inside the temp folder with the "::" prefix, the same form the
        // demo and sound tests use.
        auto& stage = TStages::Instance().m_stages.emplace_back(std::make_unique<TStage>());
        for (const std::string& file : files) {
            auto level = std::make_unique<TLevelInfoMahjong>();
            level->m_fileName = "::" + (folder / file);
            stage->m_levels.push_back(std::move(level));
        }
    }
    // Fresh progress pointing at the level; every help page already seen.
    void ResetProgress(int32_t stage = 0, int32_t level = 0) {
        TProgress::Instance().Reset();
        TRewardConnector::Instance().Reset();
        TProgressRecord& record = Record();
        record.m_stage = stage;
        record.m_level = level;
        for (bool& seen : record.m_tipsSeen)
            seen = true;
    }
    static TProgressRecord& Record() { return TProgress::Instance().Current(); }
    static TRewardConnector& Totals() { return TRewardConnector::Instance(); }
    Layout_t& Layout() { return board->ActiveLayout(); }

    // Starts the level the record points at and plays until the tiles have
    // appeared; the faces, when given, are set before they appear.
    void Start(const std::vector<int32_t>& faces = {}) {
        // StartLevel only opens the banner. The layout is not loaded until the banner answers,
        // which the loop below drives.
        board->StartLevel();
        PlayUntilTheTilesHaveAppeared(faces);
    }
    // The same for a level already started; after each frame, the hook when
    // one is given.
    void PlayUntilTheTilesHaveAppeared(const std::vector<int32_t>& faces,
                                       const std::function<void()>& eachFrame = nullptr) {
        TMyWindowManager* manager = TMyWindowManager::Instance();
        // With no faces given this starts true and SetFaces never runs. Otherwise the faces are
        // set on the first frame the appear effect exists, while the tiles are still appearing.
        bool faced = faces.empty();
        // Up to 5 s: the tiles appear over 1.8 s at most.
        for (int i = 0; i < 300 && board->state == TBoardMahjong::kStarting; ++i) {
            // Run each frame so the banner gives way, with the manager updated before the board,
            // as Step also does.
            screentest::WaitOutLevelNameBanner();
            manager->Update(0.016f);
            if (board->appearEffect && !faced) {
                SetFaces(faces);
                faced = true;
            }
            board->Update(0.016f);
            if (eachFrame) eachFrame();
        }
    }
    void SetFaces(const std::vector<int32_t>& faces) {
        for (size_t tile = 0; tile < faces.size(); ++tile)
            Layout().SetFace(int32_t(tile), faces[tile]);
        // The pair list is rebuilt after the faces change, so hints and the no-moves check see the
        // new faces.
        Layout().RebuildPairs();
    }
    void Click(int32_t tile) {
        // A hover at the tile's centre comes first, because the click acts on the hovered tile.
        const TileCell& t = Layout().Tile(tile);
        Layout().OnHover(int32_t(t.centreX), int32_t(t.centreY));
        Layout().OnClick();
    }
    // One step updates the manager and then the board. One second at the default 0.05 s is about
    // 20 steps.
    void Step(float seconds, float step = 0.05f) {
        for (float t = 0.0f; t < seconds; t += step) {
            TMyWindowManager::Instance()->Update(step);
            board->Update(step);
        }
    }

    testsupport::TempFolder folder;
    TMyWindow* room = nullptr;
    std::unique_ptr<RecordingBoard> board;
};

} // namespace

TEST_F(BoardLevelTest, ALevelStartsWithItsBannerThenPlaysOnceTheTilesHaveAppeared) {
    board->StartLevel();
    EXPECT_EQ(board->state, TBoardMahjong::kStarting);
    EXPECT_NE(TMyWindowManager::Instance()->FindWindow(WindowId::LevelName), nullptr);
    EXPECT_EQ(board->openDialogs, 1);
    EXPECT_EQ(Layout().itemCount, 0) << "the layout loads when the banner answers";
    Start();
    EXPECT_EQ(board->state, TBoardMahjong::kPlaying);
    EXPECT_EQ(TMyWindowManager::Instance()->FindWindow(WindowId::LevelName), nullptr);
    EXPECT_EQ(board->openDialogs, 0);
    EXPECT_EQ(Layout().presentCount, 4);
    EXPECT_TRUE(Layout().active);
    EXPECT_FALSE(board->appearEffect);
    EXPECT_TRUE(Record().m_levelInProgress);
    // A fresh level counts as free of hints and shuffles until one is used; the hint test shows
    // noHint going false.
    EXPECT_TRUE(board->noHint && board->noShuffle);
}

TEST_F(BoardLevelTest, APairScoresByTheGroupOfItsFaceAndOnlyItsOwnTwoTiles) {
    const struct {
        const char* what;
        int32_t face;
        std::vector<int32_t> kinds; // of the undo records of the removal
        int32_t points, counted;
    } cases[] = {{"group 1", kGroupOneFace, {0, 0}, 20, 2},
                 {"group 777", kHighFace, {0, 0}, 400, 2},
                 {"any other group", kPlainFace, {0, 0}, 10, 2},
                 {"with two chain tiles", kPlainFace, {0, 0, 1, 1}, 10, 2},
                 {"nothing of kind 0", kPlainFace, {1, 1}, 0, 0}};
    // The undo records of the current step stand for the removal. Only kind 0 records count as
    // removed tiles, so with two chain tiles the count is still 2, and with no kind 0 record
    // nothing scores or counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgress();
        Start({c.face, c.face, c.face, c.face});
        Layout().currentStep.clear();
        for (size_t i = 0; i < c.kinds.size(); ++i)
            Layout().currentStep.push_back({int32_t(i), c.face, c.kinds[i]});
        // Tile 1 stands for the removed pair, and the points come from the group of its face.
        board->OnPairRemoved(&Layout().Tile(1), &Layout());
        EXPECT_EQ(Record().m_score, c.points);
        EXPECT_EQ(Totals().m_currentScore, c.points);
        EXPECT_EQ(Totals().m_removedTiles, c.counted);
    }
}

TEST_F(BoardLevelTest, APairClickedOnTheBoardScoresAndLeavesItsGhosts) {
    // Faces 28 and 28 form the pair clicked, worth 20 as group 1. Tiles 2 and 3 stay.
    Start({kGroupOneFace, kGroupOneFace, kPlainFace, kPlainFace});
    Click(0);
    Click(1);
    EXPECT_FALSE(Layout().Tile(0).present);
    EXPECT_EQ(Record().m_score, 20);
    EXPECT_EQ(board->tileEffects.Count(), 4u) << "a ghost and a ring per tile";
    EXPECT_EQ(board->texts.Count(), 2u) << "a flying score per tile";
}

TEST_F(BoardLevelTest, AHintCostsThirtyButNeverTakesTheScoreBelowZero) {
    Start({kPlainFace, kPlainFace, 6, 6});
    Record().m_score = 20;
    // 20 - 30 would be -10, so the score stops at 0, while the floating text still shows -30 at
    // the hint button's y.
    board->OnButtonClick(board->hintButton);
    EXPECT_EQ(Record().m_score, 0);
    ASSERT_EQ(board->shown.size(), 1u);
    EXPECT_EQ(board->shown[0].value, -30);
    EXPECT_TRUE(board->shown[0].asText);
    EXPECT_EQ(board->shown[0].y, board->hintButton->GetY());
    EXPECT_EQ(board->texts.Count(), 1u);
    EXPECT_EQ(Totals().m_noHintCount, 1);
    EXPECT_FALSE(board->noHint);
    EXPECT_TRUE(board->hintButton->m_pending) << "recharging";
    // Two markers, one on each tile of the hinted pair.
    EXPECT_EQ(board->markers.Count(), 2u);
}

TEST_F(BoardLevelTest, WithATileSelectedTheFirstHintMarksItsMatchesAndTheSecondTheNextPair) {
    AddedObjects added;
    Start({kPlainFace, 6, kPlainFace, 6});
    board->markers.listener = &added;
    Click(0);
    // A marker is matched to a tile by position: it sits 5 px right of and 5 px above the tile
    // image's centre. The record is emptied after each read.
    const auto markedTiles = [&] {
        std::vector<int32_t> tiles;
        for (MahjongHintEffect* marker : added.Of<MahjongHintEffect>())
            for (int32_t tile = 0; tile < 4; ++tile) {
                const TileCell& t = Layout().Tile(tile);
                if (marker->image.x == t.image->GetCenterX() + 5 &&
                    marker->image.y == t.image->GetCenterY() - 5)
                    tiles.push_back(tile);
            }
        added.added.clear();
        return tiles;
    };
    board->OnButtonClick(board->hintButton);
    // Tile 0 is selected with face 5, so the first hint marks both face-5 tiles, 0 and 2, the
    // selected one included.
    EXPECT_EQ(markedTiles(), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(board->allMatchesMarked);
    board->OnButtonClick(board->hintButton);
    // The second hint marks the pair at the layout's current hint index.
    const auto& pair = Layout().pairs[size_t(Layout().hintIndex)][0];
    EXPECT_EQ(markedTiles(), (std::vector<int32_t>{pair.first, pair.second}));
    board->markers.listener = nullptr;
}

TEST_F(BoardLevelTest, DuringTheFreeTilesBonusASelectionMarksItsMatchesAndResetsTheCombo) {
    const struct {
        float timer;
        size_t markers;
        int32_t combo;
    } cases[] = {{30.0f, 2, 0}, {0.0f, 0, 3}};
    // With 30 s left on the free-tiles timer, selecting tile 0 marks its two matches and resets
    // the combo of 3 to 0. With the timer at 0 nothing is marked and the combo stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        ResetProgress();
        Start({kPlainFace, 6, kPlainFace, 6});
        board->freeTilesTimer = c.timer;
        Layout().comboCounter = 3;
        Click(0);
        EXPECT_EQ(board->markers.Count(), c.markers);
        EXPECT_EQ(Layout().comboCounter, c.combo);
    }
}

TEST_F(BoardLevelTest, UndoLowersTheRemovedTilesOnlyForTilesAPairRemovalCounted) {
    Start({kPlainFace, kPlainFace, 6, 7});
    Click(0);
    Click(1);
    ASSERT_EQ(Totals().m_removedTiles, 2);
    // A face exchange of the two tiles left, recorded as a swap records it.
    Layout().undoHistory.push_back({{2, 6, UndoRecord::kRemoved}, {3, 7, UndoRecord::kRemoved}});
    // The first Undo takes the most recent entry, the pushed face exchange: its records say
    // kRemoved, yet the count stays at 2. The second Undo takes back the pair and lowers the count
    // by two.
    Layout().Undo();
    EXPECT_EQ(Totals().m_removedTiles, 2) << "an undone swap";
    Layout().Undo();
    EXPECT_EQ(Totals().m_removedTiles, 0) << "an undone pair removal";
    EXPECT_TRUE(Layout().Tile(0).present);
    // Starting from 1 shows that undo takes off exactly the 2 the removal added rather than
    // resetting to 0.
    Totals().m_removedTiles = 1;
    Click(0);
    Click(1);
    Layout().Undo();
    EXPECT_EQ(Totals().m_removedTiles, 1) << "up by 2, then down by 2";
}

TEST_F(BoardLevelTest, TheFinalScoreIsCappedAndRaisedExceptInTheOneMinuteGame) {
    const struct {
        int32_t gameType, score, final;
    } cases[] = {{0, 120000, 99999}, {4, 40, 100}, {21, 40, 40}, {0, 5000, 5000}};
    // Game type 0 caps 120000 at 99999, type 4 raises 40 to 100, and type 21, the one-minute game,
    // keeps 40. 5000 passes unchanged. The final value reaches the level record, the running
    // total, both reward totals and the dialog's first result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType);
        ResetProgress();
        board->gameType = c.gameType;
        Record().m_score = c.score;
        board->EvaluateLevel();
        EXPECT_EQ(board->finalScore, c.final);
        EXPECT_EQ(Record().m_levels[0].bestScore, c.final);
        EXPECT_EQ(Record().m_runningTotal, c.final);
        EXPECT_EQ(Totals().m_totalScore, c.final);
        EXPECT_EQ(Totals().m_currentScore, c.final);
        auto* dialog = TMyWindowManager::Instance()->FindWindow(WindowId::LevelComplete);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(static_cast<TLevelCompleteWindow*>(dialog)->m_levelResult[0], c.final);
        // Closed here so the next case finds exactly one dialog of its own.
        TMyWindowManager::Instance()->CloseAndDelete(WindowId::LevelComplete);
    }
}

TEST_F(BoardLevelTest, TheLevelRecordKeepsItsBestScoreAndStarsAndTakesTheLatestTime) {
    TLevelResult& result = Record().m_levels[0];
    // The record already holds a best score of 500 and 2 stars. An elapsed time of 7.9 s is stored
    // as 7 whole seconds and replaces the old time, while the lower score of 200 leaves the best
    // alone.
    result = {500, 2, 100, 0};
    board->elapsed = 7.9f;
    Record().m_score = 200;
    board->EvaluateLevel();
    EXPECT_EQ(result.bestScore, 500);
    EXPECT_EQ(result.bestStars, 2);
    EXPECT_EQ(result.lastTime, 7);
    EXPECT_FALSE(board->newBest);
    Record().m_score = 900;
    board->EvaluateLevel();
    EXPECT_EQ(result.bestScore, 900);
    EXPECT_TRUE(board->newBest);
}

TEST_F(BoardLevelTest, NextLevelIsDisabledAfterTheLastLevel) {
    const screentest::RepositoryUi descriptions; // the dialog's buttons
    const struct {
        int32_t stage, level;
        int32_t outcome;
    } cases[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 2}};
    // Outcome 1 follows a level with another in its stage, 0 a stage's last level when a stage
    // follows, and 2 the catalogue's last level. Only 2 disables the next-level button.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.level);
        ResetProgress(c.stage, c.level);
        Start();
        board->OnLevelComplete(&Layout());
        EXPECT_EQ(board->levelOutcome, c.outcome);
        board->EvaluateLevel();
        TMyWindow* next = board->levelCompleteDialog->FindChild("nextlevel");
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->m_disabled, c.outcome == 2);
        TMyWindowManager::Instance()->CloseAndDelete(WindowId::LevelComplete);
    }
}

TEST_F(BoardLevelTest, ASecondLevelCompleteOnlyAdvancesTheProgressAgain) {
    ResetProgress(0, 1);
    Start();
    board->OnLevelComplete(&Layout());
    EXPECT_EQ(board->levelOutcome, 0);
    EXPECT_EQ(Record().m_stage, 1);
    // Completing the last level of stage 0 moves the record to stage 1, level -1.
    EXPECT_EQ(Record().m_level, -1);
    // The second call starts from stage 1, level -1. It answers 1, but counts no second completion
    // and shows no second banner.
    board->OnLevelComplete(&Layout());
    EXPECT_EQ(board->levelOutcome, 1) << "the answer of the second call is kept";
    EXPECT_EQ(Totals().m_completedLevels, 1);
    EXPECT_EQ(board->texts.Count(), 1u) << "one banner";
    EXPECT_TRUE(Layout().done);
    EXPECT_FALSE(Record().m_levelInProgress);
}

TEST_F(BoardLevelTest, TheNoMovesWindowOpensOnceAndNeverWhenSuppressed) {
    for (bool suppressed : {false, true}) {
        SCOPED_TRACE(suppressed);
        ResetProgress();
        Record().m_dialogSuppressed = suppressed;
        // Four different faces leave no pair, so the end check finds no moves.
        Start({kPlainFace, 6, 7, 8});
        ASSERT_EQ(board->state, TBoardMahjong::kPlaying);
        board->CheckLevelEnd(&Layout());
        TMyWindowManager* manager = TMyWindowManager::Instance();
        EXPECT_EQ(manager->FindWindow(WindowId::NoMoves) != nullptr, !suppressed);
        manager->CloseAndDelete(WindowId::NoMoves);
        EXPECT_EQ(manager->FindWindow(WindowId::NoMoves), nullptr) << "only one was open";
    }
}

TEST_F(BoardLevelTest, ClearingTheBoardEndsTheLevelWithTheBannerThenTheDialog) {
    // A dialog whose description cannot be read would close at once.
    const uitest::RegisteredAsset description("ui/levelcomplete.xml");
    Start({kPlainFace, kPlainFace, 6, 6});
    Click(0);
    Click(1);
    Click(2);
    Click(3);
    EXPECT_TRUE(Layout().IsCleared());
    // The timeline: within 1 s of the last pair the level is finished, after 3 s more the board
    // has ended, and 1 s later the dialog is open.
    Step(1.0f);
    EXPECT_TRUE(board->levelFinished);
    EXPECT_TRUE(board->timeStopped);
    EXPECT_EQ(Totals().m_completedLevels, 1);
    Step(3.0f);
    EXPECT_EQ(board->state, TBoardMahjong::kEnded);
    Step(1.0f);
    ASSERT_NE(board->levelCompleteDialog, nullptr);
    EXPECT_EQ(Record().m_levels[0].bestScore, board->finalScore);
    EXPECT_GE(board->finalScore, 100);
}

// A quit right after the last pair, during the removal rings, the banner or
// the tiles' fade must find the result stored: it is recorded as the last
// pair goes, with the clock stopped there, and the level's end counts it no
// second time.
TEST_F(BoardLevelTest, AClearedLevelsResultIsKeptAtItsLastPairAndCountedOnce) {
    const uitest::RegisteredAsset description("ui/levelcomplete.xml");
    Start({kPlainFace, kPlainFace, 6, 6});
    // Two seconds of play before the pairs, so the kept time is 2 whole seconds.
    Step(2.0f);
    for (int32_t tile = 0; tile < 4; ++tile)
        Click(tile);
    ASSERT_FALSE(board->levelFinished) << "no frame has run since the last pair";
    EXPECT_TRUE(board->timeStopped);
    EXPECT_FALSE(Record().m_levelInProgress);
    const TLevelResult kept = Record().m_levels[0];
    EXPECT_GE(kept.bestScore, 100);
    EXPECT_GE(kept.bestStars, 1);
    EXPECT_EQ(kept.lastTime, 2);
    // The running total already holds this result once, before any frame of the ending has run.
    EXPECT_EQ(Record().m_runningTotal, kept.bestScore);
    EXPECT_EQ(Totals().m_ratedLevels, 1);
    EXPECT_EQ(Totals().m_noHintCount, 1);
    Step(1.0f);
    ASSERT_TRUE(board->levelFinished);
    ASSERT_NE(board->state, TBoardMahjong::kEnded) << "the banner still stands";
    Step(5.0f);
    ASSERT_NE(board->levelCompleteDialog, nullptr);
    EXPECT_EQ(board->finalScore, kept.bestScore);
    EXPECT_EQ(Record().m_levels[0].bestScore, kept.bestScore);
    EXPECT_EQ(Record().m_levels[0].bestStars, kept.bestStars);
    EXPECT_EQ(Record().m_runningTotal, kept.bestScore) << "added once";
    EXPECT_EQ(Record().m_levels[0].lastTime, 2);
    EXPECT_EQ(Totals().m_ratedLevels, 1);
    EXPECT_EQ(Totals().m_noHintCount, 1);
}

TEST_F(BoardLevelTest, ReplayAfterTheLastLevelOfAStageStartsTheSameLevel) {
    ResetProgress(0, 1);
    Start();
    board->OnLevelComplete(&Layout());
    ASSERT_EQ(Record().m_stage, 1);
    // Replay takes back the advance to stage 1 and at once restarts stage 0's second level, the
    // one just played.
    board->OnDialogResult(nullptr, WindowId::LevelComplete, TLevelCompleteWindow::kReplay);
    EXPECT_EQ(Record().m_stage, 0);
    EXPECT_EQ(Record().m_level, 1);
    EXPECT_EQ(board->stageIndex, 0);
    EXPECT_EQ(board->levelIndex, 1);
    EXPECT_EQ(board->state, TBoardMahjong::kStarting);
}

TEST_F(BoardLevelTest, TheLevelCompleteAnswerGoesOnToTheNextLevelTheMapOrTheMenu) {
    struct Room : TGameBaseListener {
        // Counts each next-level notice, so a test can tell a direct next level from a detour
        // through the map.
        void OnNextLevel(TGameBase*) override { ++nexts; }
        int nexts = 0;
    };
    const struct {
        const char* what;
        int32_t outcome;
        bool reward;
        int32_t result;
        int nexts;
        bool map, menu; // the screen shown
    } cases[] = {
        {"next level", 1, false, TLevelCompleteWindow::kNextLevel, 1, false, false},
        {"next level with a reward", 0, true, TLevelCompleteWindow::kNextLevel, 0, true, false},
        {"after the last level", 2, false, TLevelCompleteWindow::kNextLevel, 0, true, false},
        {"main menu", 1, false, TLevelCompleteWindow::kMainMenu, 0, false, true}};
    // Outcome 1 goes straight on through the listener. A reward or the catalogue's end shows the
    // map instead. Main menu opens the menu window. Each answer leaves the board idle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Room listener;
        board->listener = &listener;
        board->state = TBoardMahjong::kEnded;
        board->levelOutcome = c.outcome;
        TLevelCompleteWindow dialog(board.get(), {500, 0, 0, 0, 1, 0});
        dialog.m_rewardEarned = c.reward;
        board->OnDialogResult(&dialog, WindowId::LevelComplete, c.result);
        EXPECT_EQ(board->state, TBoardMahjong::kIdle);
        EXPECT_EQ(listener.nexts, c.nexts);
        TMyWindowManager* manager = TMyWindowManager::Instance();
        Step(1.0f);
        TMyWindow* top = manager->GetTopScreen();
        EXPECT_EQ(dynamic_cast<TMapWindow*>(top) != nullptr, c.map);
        EXPECT_EQ(manager->FindWindow(WindowId::MainMenu) != nullptr, c.menu);
        // Whatever screen took the room's place is removed and deleted, so the stack is the room's
        // again.
        if (top != room) delete manager->Remove(top);
        // Without a fader the room is handed back as it is; it comes back for the next case.
        if (!manager->Contains(room, false)) manager->ShowScreen(room, false, 0);
        board->listener = nullptr;
    }
}

// Leaving for the main menu takes the room off the stack together with what
// stands over it: a tip during play, the level-name banner at the start.
TEST_F(BoardLevelTest, LeavingForTheMainMenuTakesWhatStandsOverTheRoomAlong) {
    const struct {
        const char* what;
        bool tip; // else the banner, before play
        int32_t over;
    } cases[] = {{"a tip", true, TipWindow::kWindowId}, {"the banner", false, WindowId::LevelName}};
    TMyWindowManager* manager = TMyWindowManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tip) {
            Start();
            ShowTipWindow(9, 100, 100, true, false);
        } else {
            board->StartLevel();
        }
        // Two screens: the room and the window standing over it.
        ASSERT_EQ(manager->GetScreens().size(), 2u);
        ASSERT_EQ(manager->GetTopScreen()->m_windowId, c.over);
        board->OnDialogResult(nullptr, WindowId::GameMenu, TGameMenuWindow::kMainMenu);
        Step(1.0f);
        // One second later only the main menu is left; the room and what stood over it both went.
        ASSERT_EQ(manager->GetScreens().size(), 1u);
        EXPECT_EQ(manager->GetTopScreen()->m_windowId, WindowId::MainMenu);
        delete manager->Remove(manager->GetTopScreen());
        // Without a fader the room is handed back as it is; it comes back for the next case.
        manager->ShowScreen(room, false, 0);
    }
}

// The panel's figures after a restart: nothing of the deal that went, under
// the level banner nor while the new tiles appear; the new deal's once they
// are on the board.
TEST_F(BoardLevelTest, ARestartShowsOnlyTheNewDealsFiguresOnThePanel) {
    const auto figures = [&] {
        // The matches and tiles figures on the panel, as shown text.
        return std::pair{board->matchesValue->GetText(), board->tilesValue->GetText()};
    };
    Start({kPlainFace, kPlainFace, 6, 6});
    Click(0);
    Click(1);
    Step(1.0f);
    // After one pair of the four tiles, one matching pair and two tiles remain.
    ASSERT_EQ(figures(), (std::pair<std::u16string, std::u16string>{u"1", u"2"}));
    board->OnDialogResult(nullptr, WindowId::GameMenu, TGameMenuWindow::kRestart);
    // Collects every pair of figures shown from the restart until the new tiles have appeared.
    // Only the empty pair and the new deal's may appear.
    std::set<std::pair<std::u16string, std::u16string>> shown{figures()};
    PlayUntilTheTilesHaveAppeared({7, 7, 8, 8}, [&] { shown.insert(figures()); });
    Step(0.1f);
    // The new deal {7, 7, 8, 8} has two pairs and four tiles.
    ASSERT_EQ(figures(), (std::pair<std::u16string, std::u16string>{u"2", u"4"}));
    shown.insert(figures());
    EXPECT_EQ(shown,
              (std::set<std::pair<std::u16string, std::u16string>>{{u"", u""}, {u"2", u"4"}}));
}

// The level is not completed (no banner, no advance), but the result its
// last pair won is kept.
TEST_F(BoardLevelTest, RestartingFromTheMenuDuringAChangeBonusCompletesNothing) {
    Start({kPlainFace, kPlainFace, 6, 6});
    Click(0);
    Click(1);
    Click(2);
    Click(3);
    // The last pair's effects and a change flash still run when the player restarts.
    board->tileEffects.Add(new EffectBonusChange({2, 3}, Layout(), 0, board.get()), 0);
    // The menu opens over a board whose last pair has gone but whose ending has not yet run.
    board->OnButtonClick(board->menuButton);
    ASSERT_NE(TMyWindowManager::Instance()->FindWindow(WindowId::GameMenu), nullptr);
    board->OnDialogResult(nullptr, WindowId::GameMenu, TGameMenuWindow::kRestart);
    EXPECT_FALSE(board->levelFinished);
    EXPECT_EQ(Totals().m_completedLevels, 0);
    EXPECT_EQ(Record().m_stage, 0);
    EXPECT_EQ(Record().m_level, 0);
    EXPECT_GE(Record().m_levels[0].bestScore, 100) << "the result was kept at the last pair";
    board.reset();
    // Destroying the board mid-ending must not count a completion either.
    EXPECT_EQ(Totals().m_completedLevels, 0) << "nor does the board's end";
}

// Stage 3 holds one level of each given game type, on the four free tiles.
class BoardVariantTest : public BoardLevelTest {
protected:
    void UseGameTypes(const std::vector<int32_t>& types) {
        // Appended after the two stages of SetUp, so these levels are stage 2, in the order of the
        // types given.
        AddStage(std::vector<std::string>(types.size(), "four.xml"));
        auto& levels = TStages::Instance().m_stages.back()->m_levels;
        for (size_t i = 0; i < types.size(); ++i)
            static_cast<TLevelInfoMahjong&>(*levels[i]).m_layType = types[i];
    }
};

TEST_F(BoardVariantTest, TheBottomPanelShowsFourSlotsOnlyForTheCardGame) {
    const auto one = std::make_shared<testsupport::StubTexture>();
    const auto four = std::make_shared<testsupport::StubTexture>();
    board->panelOne.SetTexture(one);
    board->panelFour.SetTexture(four);
    const struct {
        int32_t gameType;
        KS50::TTextureRef panel; // empty: no panel shown
        float x;
    } cases[] = {{0, nullptr, 0}, {19, four, 408}, {20, one, 508}, {22, one, 508}};
    UseGameTypes({0, 19, 20, 22});
    for (int32_t level = 0; level < 4; ++level) {
        const auto& c = cases[level];
        SCOPED_TRACE(c.gameType);
        ResetProgress(2, level);
        Start();
        ASSERT_EQ(board->gameType, c.gameType);
        if (!c.panel) {
            EXPECT_EQ(board->bottomPanel.alpha, 0.0f);
            continue;
        }
        EXPECT_EQ(board->bottomPanel.texture, c.panel);
        EXPECT_EQ(board->bottomPanel.x, c.x);
        EXPECT_EQ(board->bottomPanel.y, 678.0f);
    }
}

// The one-minute game's result is kept as its time runs out, before the
// "time is over" banner: a quit meanwhile must not lose it. The board takes
// no more play, and the level's end counts the result no second time.
TEST_F(BoardVariantTest, AOneMinuteLevelsResultIsKeptWhenItsTimeIsOverAndCountedOnce) {
    const uitest::RegisteredAsset description("ui/levelcomplete.xml");
    UseGameTypes({21});
    ResetProgress(2, 0);
    Start({kPlainFace, kPlainFace, 6, 6});
    Click(0);
    Click(1);
    const int32_t score = Record().m_score;
    ASSERT_GT(score, 0);
    const size_t texts = board->texts.Count();
    // A clock of 60 s is the one minute used up, so the next 0.05 s step ends the time.
    board->oneMinuteLayout.clock = 60.0f;
    Step(0.05f);
    ASSERT_FALSE(Record().m_levelInProgress) << "the time is over";
    ASSERT_EQ(board->texts.Count(), texts + 1) << "the banner has just begun";
    const int32_t global = TStages::Instance().GlobalLevelIndex(2, 0);
    const TLevelResult kept = Record().m_levels[size_t(global)];
    EXPECT_EQ(kept.bestStars, 2) << "half the tiles left";
    EXPECT_GT(kept.bestScore, score);
    EXPECT_EQ(Record().m_runningTotal, kept.bestScore);
    // Clicked through the board's own mouse handlers rather than the layout's, so the board's
    // refusal after the time is what gets tested.
    for (int32_t tile : {2, 3}) {
        const TileCell& t = Layout().Tile(tile);
        board->OnMouseMove(int32_t(t.centreX), int32_t(t.centreY));
        board->OnMouseButton(int32_t(t.centreX), int32_t(t.centreY), TMyWindowManager::kLeftButton);
    }
    EXPECT_EQ(Layout().presentCount, 2) << "no pair after the time";
    board->OnButtonClick(board->hintButton);
    EXPECT_EQ(Record().m_score, score) << "no hint after the time";
    Step(5.0f);
    ASSERT_NE(board->levelCompleteDialog, nullptr);
    EXPECT_EQ(board->finalScore, kept.bestScore);
    EXPECT_EQ(Record().m_levels[size_t(global)].bestScore, kept.bestScore);
    EXPECT_EQ(Record().m_runningTotal, kept.bestScore) << "added once";
    EXPECT_EQ(Totals().m_ratedLevels, 1);
}

TEST_F(BoardVariantTest, RestartingOrClosingTheLevelEmptiesTheSlots) {
    UseGameTypes({22});
    ResetProgress(2, 0);
    Start();
    // A reference into the slots stays valid across the restart. A face of -1 marks an empty slot.
    const LayoutSlot& slot = board->bottomRemoveLayout.slots[0];
    ASSERT_NE(slot.face, -1);
    board->OnDialogResult(nullptr, WindowId::GameMenu, TGameMenuWindow::kRestart);
    EXPECT_EQ(slot.face, -1) << "restart";
    Start();
    ASSERT_NE(slot.face, -1);
    board->OnDialogResult(nullptr, WindowId::LevelComplete, TLevelCompleteWindow::kMainMenu);
    EXPECT_EQ(slot.face, -1) << "the level-complete window closed";
}

TEST_F(BoardLevelTest, StartLevelNeverReadsOutsideTheCatalogue) {
    KS50::OpenLog(folder.Path().c_str());
    const auto StartLevelLines = [&] {
        const std::string log = folder.Read("logfile.txt");
        size_t lines = 0;
        // Counts each occurrence of the method name in the log, one per log line it writes.
        for (size_t at = 0; (at = log.find("TBoardMahjong::StartLevel", at)) != std::string::npos;
             ++at)
            ++lines;
        return lines;
    };
    const struct {
        int32_t stage, level;
        bool logged;
    } cases[] = {{0, -1, false}, {1, -1, false}, {5, 0, true}, {0, 9, true}, {-2, 0, true}};
    // Level -1 of stage 0 or 1 is taken as that stage's first level, with no log line. Stage 5,
    // level 9 and stage -2 fall outside the catalogue; each writes one log line and falls back to
    // stage 0, level 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.level);
        ResetProgress(c.stage, c.level);
        const size_t before = StartLevelLines();
        board->StartLevel();
        EXPECT_EQ(board->state, TBoardMahjong::kStarting);
        EXPECT_EQ(board->stageIndex, c.logged ? 0 : c.stage);
        EXPECT_EQ(board->levelIndex, 0);
        EXPECT_EQ(StartLevelLines(), before + (c.logged ? 1 : 0));
        TMyWindowManager::Instance()->CloseAndDelete(WindowId::LevelName);
    }
    // With the catalogue empty there is nothing to fall back to: the board stays idle, shows no
    // banner and logs why.
    TStages::Instance().Free();
    ResetProgress();
    board->StartLevel();
    EXPECT_EQ(board->state, TBoardMahjong::kIdle);
    EXPECT_EQ(TMyWindowManager::Instance()->FindWindow(WindowId::LevelName), nullptr);
    const std::string log = folder.Read("logfile.txt");
    EXPECT_NE(log.find("none to start instead"), std::string::npos) << log;
    KS50::OpenLog(nullptr);
}

TEST_F(BoardLevelTest, ALevelFileThatDoesNotLoadLeavesTheBoardIdleAndUncleared) {
    KS50::OpenLog(folder.Path().c_str());
    // A level file that is not in the folder.
    AddStage({"missing.xml"});
    ResetProgress(2, 0);
    Start();
    Step(2.0f);
    EXPECT_EQ(board->state, TBoardMahjong::kIdle);
    EXPECT_FALSE(board->levelFinished);
    EXPECT_EQ(Totals().m_completedLevels, 0);
    EXPECT_EQ(board->texts.Count(), 0u);
    const std::string log = folder.Read("logfile.txt");
    size_t lines = 0;
    // Exactly one log line names the file, so the failed load is reported once and not on every
    // frame.
    for (size_t at = 0; (at = log.find("missing.xml", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    KS50::OpenLog(nullptr);
}

// A tileset whose file could not be read has no tiles: every tile would show
// a bare body and nothing could match, so the level does not start, the log
// says why and the room hears it, to take the player back to the map.
TEST_F(BoardLevelTest, ALevelWhoseTilesetHasNoTilesIsNotStartedAndTheRoomHearsIt) {
    struct Room : TGameBaseListener {
        void OnLevelNotStarted(TGameBase*) override { ++refused; }
        int refused = 0;
    } listener;
    board->listener = &listener;
    // A tileset with a name but no entries, used by the new level.
    TTilesets::All().emplace_back().name = "unread";
    AddStage({"four.xml"});
    TStages::Instance().m_stages.back()->m_levels.back()->m_tileset = "unread";
    ResetProgress(2, 0);
    KS50::OpenLog(folder.Path().c_str());
    board->StartLevel();
    KS50::OpenLog(nullptr);
    board->listener = nullptr;
    EXPECT_EQ(board->state, TBoardMahjong::kIdle);
    EXPECT_EQ(listener.refused, 1);
    EXPECT_EQ(TMyWindowManager::Instance()->FindWindow(WindowId::LevelName), nullptr);
    testsupport::ExpectOneLineEach(
        folder.Read("logfile.txt"),
        {{"unread", "tileset \"unread\" has no tiles; level 0 of stage 2 is not started"}});
}

// Stage 3 holds the level with the bonus tiles; faces 28-30 match as group 1.
class BoardBonusTest : public BoardLevelTest {
protected:
    void SetUp() override {
        BoardLevelTest::SetUp();
        AddStage({"bonus.xml"});
        ResetProgress(2, 0);
        // Tiles 0 to 2 get faces 28 to 30 of group 1 and tiles 3 and 4 face 5. Tile 5 gets face 31
        // and lies under tile 6, which gets face 7. The bonus tiles 7 and 8 keep their own faces.
        Start({28, 29, 30, kPlainFace, kPlainFace, 31, 7});
        ASSERT_EQ(board->state, TBoardMahjong::kPlaying);
    }
};

TEST_F(BoardBonusTest, TheRemoverStrikesTheGroupFromListTwoAndIsUndoneWithoutCounting) {
    // Tile 8 arms the remover. Tile 1 then picks group 1.
    Click(8);
    Click(1);
    EXPECT_EQ(board->tileEffects.Count(), 2u) << "the bonus tile's ghost and the lightning";
    Step(2.5f, 0.016f);
    // Tile 5 has face 31 of group 1, so it is struck even though tile 6 covers it.
    for (int32_t tile : {0, 1, 2, 5})
        EXPECT_FALSE(Layout().Tile(tile).present) << tile;
    EXPECT_EQ(Layout().bonusMode, 0);
    EXPECT_FALSE(board->undoButton->m_disabled);
    EXPECT_TRUE(Layout().removerList.empty());
    // Strikes are not pair removals, so the removed-tiles total stays 0, before and after the
    // undo.
    EXPECT_EQ(Totals().m_removedTiles, 0);
    EXPECT_FALSE(board->levelFinished);
    Layout().Undo();
    for (int32_t tile : {0, 1, 2, 5, 8})
        EXPECT_TRUE(Layout().Tile(tile).present) << tile;
    EXPECT_EQ(Totals().m_removedTiles, 0);
}

TEST_F(BoardBonusTest, TheSwapFliesTwoSparklesInListTwoAndExchangesTheFacesOnLanding) {
    Click(7);
    EXPECT_TRUE(board->bonusRing) << "armed";
    // The swap's two picks: tile 5, covered by tile 6, and tile 3.
    Click(5);
    Click(3);
    EXPECT_FALSE(board->bonusRing);
    EXPECT_EQ(board->tileEffects.Count(), 3u) << "the bonus tile's ghost and two flights";
    // Tile 5 keeps face 31 until the sparkles land. Within 1.5 s the faces of tiles 5 and 3 have
    // changed places.
    EXPECT_EQ(Layout().Tile(5).face, 31);
    Step(1.5f, 0.016f);
    EXPECT_EQ(Layout().Tile(5).face, kPlainFace);
    EXPECT_EQ(Layout().Tile(3).face, 31);
    EXPECT_EQ(Layout().bonusMode, 0);
    EXPECT_TRUE(board->tileEffects.IsEmpty());
}

TEST_F(BoardBonusTest, TileRingsAreFoundByTheirKeyAndBonusPointsScoreTen) {
    board->OnTileRingAdd(&Layout().Tile(0), 1);
    board->OnTileRingAdd(&Layout().Tile(1), 2);
    board->OnTileRingAdd(&Layout().Tile(2), 1);
    EXPECT_EQ(board->tileRings.Count(), 3u);
    // Removing by tile 0 and key 1 leaves a single ring: the ring on tile 2 with key 1 goes as
    // well, and tile 1's ring with key 2 stays.
    board->OnTileRingRemove(&Layout().Tile(0), 1);
    EXPECT_EQ(board->tileRings.Count(), 1u);
    Step(2.0f);
    EXPECT_TRUE(board->tileRings.IsEmpty()) << "a finished ring leaves the list";
    // The ring has already left the list, and removing it again must be harmless.
    board->OnTileRingRemove(&Layout().Tile(1), 2);
    board->OnTileBonusPoints(&Layout().Tile(3));
    EXPECT_EQ(Record().m_score, 10);
    EXPECT_EQ(board->texts.Count(), 1u);
}

TEST_F(BoardBonusTest, TheBonusesUndoAndAPairPlayTheirSounds) {
    roomtest::SoundLog sounds;
    using Sounds = std::vector<std::string>;
    Click(8);
    EXPECT_EQ(sounds.Take(), (Sounds{"selectcoll", "swap"})) << "the remover armed";
    Click(1);
    EXPECT_EQ(sounds.Take(), Sounds{"remover"});
    Step(2.5f, 0.016f);
    EXPECT_EQ(sounds.Take(), Sounds{}) << "the strikes are silent";
    board->OnButtonClick(board->undoButton);
    EXPECT_EQ(sounds.Take(), Sounds{"undo"});
    Click(3);
    Click(4);
    EXPECT_EQ(sounds.Take(), (Sounds{"selectcoll", "removecoll"}));
    Click(7);
    EXPECT_EQ(sounds.Take(), (Sounds{"selectcoll", "swap"})) << "the swap armed";
    Click(5);
    Click(0);
    EXPECT_EQ(sounds.Take(), (Sounds{"selectcoll", "swapbonus"}));
}

TEST_F(BoardLevelTest, TheChangeBonusFlashesTwiceOverEachTurnedTileInListTwo) {
    // Four free tiles and the change bonus tile.
    folder.Write("change.xml", "<layout><info items=\"5\" layers=\"1\" rows=\"24\" cols=\"40\"/>"
                               "<coll i=\"0;0;0;1;0\"/><coll i=\"0;0;4;1;0\"/>"
                               "<coll i=\"0;0;8;1;0\"/><coll i=\"0;0;12;1;0\"/>"
                               "<coll i=\"0;8;0;3;0\"/></layout>");
    AddStage({"change.xml"});
    ResetProgress(2, 0);
    // Tile 0 gets face 5, tiles 1 and 2 face 6 and tile 3 face 7. Tile 4 is the change bonus tile.
    Start({kPlainFace, 6, 6, 7});
    ASSERT_EQ(board->state, TBoardMahjong::kPlaying);
    AddedObjects added;
    board->tileEffects.listener = &added;
    roomtest::SoundLog sounds;
    Click(4);
    Click(0);
    Click(1);
    EXPECT_EQ(sounds.Take(),
              (std::vector<std::string>{"selectcoll", "change", "selectcoll", "changebonus"}));
    // Tile 4 arms the change, tile 0 gives face 5, and tile 1 names face 6. Both face-6 tiles, 1
    // and 2, turn to face 5, while tile 3 keeps 7.
    for (int32_t tile : {0, 1, 2})
        EXPECT_EQ(Layout().Tile(tile).face, kPlainFace) << tile;
    const std::vector<EffectBonusChange*> changes = added.Of<EffectBonusChange>();
    ASSERT_EQ(changes.size(), 1u);
    // Two flashes for each of the two turned tiles.
    EXPECT_EQ(changes[0]->flashes.size(), 4u) << "tiles 1 and 2 turned";
    EXPECT_EQ(changes[0]->listener, static_cast<BonusChangeListener*>(board.get()));
    board->tileEffects.listener = nullptr;
}

// The first level of the first stage starts the level music with its first
// track; showing the board stops the music that played before.
TEST_F(BoardLevelTest, ShowingTheBoardStopsTheMusicAndPlaysTheLevelList) {
    folder.Write("sounds.xml",
                 "<x><music id='menu'/><music1 id='first'/><music1 id='second'/></x>");
    TSoundSystem* sounds = TSoundSystem::Instance();
    sounds->Load("::" + (folder / "sounds.xml"));
    ASSERT_TRUE(sounds->PlayMusic("menu"));
    board->OnShow();
    ASSERT_TRUE(sounds->musicLists["music1"]->current);
    EXPECT_EQ(sounds->musicLists["music1"]->current->id, "first");
    // 60 updates of 0.1 s give the menu track 6 s to fade out.
    for (int n = 0; n < 60; ++n)
        sounds->Update(0.1f);
    EXPECT_FALSE(sounds->musicLists["music"]->current) << "faded out";
    TSoundSystem::Shutdown();
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int32_t kSwapType = 1, kRemoverType = 4;

// The demo's pyramid from the repository's content, with its bonus tiles,
// dealt from the classic tileset with a fixed seed and played at 60 frames a
// second. Nothing is drawn, so no picture is made.
class BoardDemoTest : public BoardLevelTest {
protected:
    void SetUp() override {
        BoardLevelTest::SetUp();
        TImageTextureMakers makers;
        // Both makers return empty texture references, so loading the tileset opens no picture
        // file.
        makers.get = [](const KS50::KString&) { return KS50::TTextureRef(); };
        makers.getWithMask = [](const KS50::KString&, const KS50::KString&) {
            return KS50::TTextureRef();
        };
        SetImageTextureMakers(makers);
        const std::string assets = std::string(QX_SOURCE_DIR) + "/assets/";
        TTilesets::FreeAll();
        folder.Write("tilesets.xml", "<tilesets><tileset path=\"::" + assets +
                                         "tilesets/classic.xml\" name=\"classic\"/></tilesets>");
        TTilesets::Load("::" + (folder / "tilesets.xml"));
        TTilesets::SelectIndex(0);
        auto& stage = TStages::Instance().m_stages.emplace_back(std::make_unique<TStage>());
        auto level = std::make_unique<TLevelInfoMahjong>();
        level->m_fileName = "::" + assets + "layouts/pyramid.xml";
        stage->m_levels.push_back(std::move(level));
        ResetProgress(2, 0);
        // A fixed seed before Start, so the deal and the places of the bonus tiles are the same on
        // every run.
        KS50::SeedRand(5);
        Start();
        ASSERT_EQ(board->state, TBoardMahjong::kPlaying);
        ASSERT_EQ(Layout().presentCount, 72);
    }
    void TearDown() override {
        BoardLevelTest::TearDown();
        SetImageTextureMakers(TImageTextureMakers());
    }
    void Frame() {
        TMyWindowManager::Instance()->Update(kFrame);
        board->Update(kFrame);
    }
    int32_t FreeBonusTile(int32_t type) {
        // Returns the first present tile of the type that is both uncovered and free at a side, or
        // -1 when there is none.
        for (int32_t tile = 0; tile < Layout().itemCount; ++tile) {
            const TileCell& t = Layout().Tile(tile);
            if (t.present && t.type == type && Layout().IsTileUncovered(tile) &&
                Layout().IsFreeSide(tile))
                return tile;
        }
        return -1;
    }
    std::vector<int32_t> FreeOrdinaryTiles() {
        // Free tiles of type 0 only, so the bonus tiles are never among the picks.
        std::vector<int32_t> free, ordinary;
        Layout().ListFreeTiles(free);
        for (int32_t tile : free)
            if (Layout().Tile(tile).type == 0) ordinary.push_back(tile);
        return ordinary;
    }
    std::vector<int32_t> Faces() {
        std::vector<int32_t> faces;
        for (int32_t tile = 0; tile < Layout().itemCount; ++tile)
            faces.push_back(Layout().Tile(tile).face);
        return faces;
    }
};

} // namespace

TEST_F(BoardDemoTest, TheRemoverStrikesEveryOrdinaryTileOfThePickedFaceAtOnceAndUndoRestoresThem) {
    const int32_t bonus = FreeBonusTile(kRemoverType);
    const std::vector<int32_t> free = FreeOrdinaryTiles();
    ASSERT_GE(bonus, 0);
    ASSERT_FALSE(free.empty());
    const int32_t picked = free[0];
    std::vector<int32_t> struck;
    for (int32_t tile = 0; tile < Layout().itemCount; ++tile) {
        const TileCell& t = Layout().Tile(tile);
        // Every present ordinary tile matching the picked face, the picked tile included: the set
        // the remover is expected to strike.
        if (t.present && t.type == 0 && Layout().Matches(t.face, Layout().Tile(picked).face, true))
            struck.push_back(tile);
    }
    ASSERT_GE(struck.size(), 2u);
    const std::vector<int32_t> faces = Faces();
    Click(bonus);
    Click(picked);
    EXPECT_FALSE(Layout().Tile(bonus).present);
    // Every lightning arc takes 1.25 s, whatever its length.
    int32_t frames = 0;
    const auto anyStruck = [&] {
        for (int32_t tile : struck)
            if (!Layout().Tile(tile).present) return true;
        return false;
    };
    // Frames run until the first struck tile goes, up to 120 frames (2 s). Every other struck tile
    // must be gone on that same frame.
    while (!anyStruck() && frames < 120) {
        Frame();
        ++frames;
    }
    // 1.25 s is 75 frames at 60 a second, allowed within 1.5 frames either way.
    EXPECT_NEAR(frames * kFrame, 1.25f, 1.5f * kFrame);
    for (int32_t tile : struck)
        EXPECT_FALSE(Layout().Tile(tile).present) << tile << " struck on the same update";
    // 72 tiles less those struck, less the remover tile itself.
    EXPECT_EQ(Layout().presentCount, 72 - int32_t(struck.size()) - 1) << "no other tile";
    for (int i = 0; i < 120 && !board->tileEffects.IsEmpty(); ++i)
        Frame();
    ASSERT_TRUE(board->tileEffects.IsEmpty());
    EXPECT_EQ(Layout().bonusMode, 0);
    board->OnButtonClick(board->undoButton);
    EXPECT_EQ(Layout().presentCount, 72);
    // Undo brings back every struck tile and the bonus tile with their faces unchanged.
    EXPECT_EQ(Faces(), faces);
}

TEST_F(BoardDemoTest, TheSwapExchangesTheTwoFacesWhenTheFlightEndsHalfASecondAfterTheSecondPick) {
    const int32_t bonus = FreeBonusTile(kSwapType);
    const std::vector<int32_t> free = FreeOrdinaryTiles();
    ASSERT_GE(bonus, 0);
    ASSERT_FALSE(free.empty());
    const int32_t first = free[0];
    int32_t second = -1;
    // Takes the last free tile whose face does not match the first pick's, so the exchange
    // actually changes the faces.
    for (int32_t tile : free)
        if (!Layout().Matches(Layout().Tile(tile).face, Layout().Tile(first).face, true))
            second = tile;
    ASSERT_GE(second, 0);
    const int32_t firstFace = Layout().Tile(first).face, secondFace = Layout().Tile(second).face;
    Click(bonus);
    Click(first);
    Click(second);
    int32_t frames = 0;
    while (Layout().Tile(first).face == firstFace && frames < 120) {
        Frame();
        ++frames;
    }
    // Half a second is 30 frames. The faces change on the frame the flight ends.
    EXPECT_NEAR(frames * kFrame, 0.5f, 1.5f * kFrame);
    EXPECT_EQ(Layout().Tile(first).face, secondFace);
    EXPECT_EQ(Layout().Tile(second).face, firstFace);
    // The two picked tiles stay on the board with their faces exchanged.
    EXPECT_EQ(Layout().presentCount, 71) << "only the bonus tile goes";
}
