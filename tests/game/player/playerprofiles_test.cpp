/*
 * Tests of the player profiles over the preferences database under the fixture's m_root folder,
 * with the display replaced by lambdas that log each request into g_record and answer from its
 * flags. Prepare writes players and a current index straight into the database and closes it
 * before Profiles creates the profiles, so what a test checks comes from what was stored. Loops
 * that need a fresh start free the profiles and delete user/prefsdb.dat first. The kill test
 * forks, lets the child change players and kill itself, and then reads back in the parent what the
 * database kept.
 */
#include "game/player/playerprofiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/support/basebuffer.h"
#include "game/presentation/soundsystem.h"
#include "game/ui/mywindowmanager.h"
#include "tests/game/player/progressfixture.h"

using KS50::KString;
using KS50::TPrefsDB;

namespace {

// The player index under which the database keeps values shared by all players.
constexpr int32_t kGlobal = TPrefsDB::kGlobalValues;

// What the profiles asked of the display, and what it answers.
struct DisplayRecord {
    bool fullScreen = false;
    bool letterbox = false;
    // Whether the display grants a change; when false, a request is still logged, but the state
    // stays and false is returned.
    bool grant = true;
    // Every request in order, as text, such as "mode 1024x768 full letterbox".
    std::vector<std::string> calls;
};
DisplayRecord g_record;

// The five callables are, in order, the fullscreen getter and setter, the letterbox getter and
// setter, and the mode setter; the mode setter only logs and changes no state.
TProfileDisplay RecordingDisplay() {
    return {
        [] { return g_record.fullScreen; },
        [](bool full) {
            g_record.calls.push_back(full ? "full" : "windowed");
            if (g_record.grant) g_record.fullScreen = full;
            return g_record.grant;
        },
        [] { return g_record.letterbox; },
        [](bool letterbox) {
            g_record.calls.push_back(letterbox ? "letterbox" : "no letterbox");
            if (g_record.grant) g_record.letterbox = letterbox;
            return g_record.grant;
        },
        [](int32_t width, int32_t height, bool full, bool letterbox) {
            g_record.calls.push_back("mode " + std::to_string(width) + "x" +
                                     std::to_string(height) + (full ? " full" : " windowed") +
                                     (letterbox ? " letterbox" : ""));
        },
    };
}

class PlayerProfilesTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // Reset before installing, so each test starts windowed, without letterbox, granting, and
        // with no calls.
        g_record = DisplayRecord();
        SetProfileDisplay(RecordingDisplay());
        // Shut down here and after each test, so the volumes a test reads were set in that test; a
        // new installation reads 1.0 before anything is applied.
        TSoundSystem::Shutdown();
    }
    void TearDown() override {
        SetProfileDisplay(PlatformDisplay());
        TSoundSystem::Shutdown();
        ProgressFixture::TearDown();
    }
    // A database with players "p0" .. and the current player set, closed again.
    static void Prepare(int32_t players, int32_t current) {
        TPrefsDB db(true);
        for (int32_t i = 0; i < players; ++i)
            db.SetString("name", KString::Printf("p%d", i), i, true);
        db.SetCurrentUser(current);
        db.SetInt("fullscreen", 1, kGlobal, true); // commits the current player
    }
    static TPlayerProfiles& Profiles() {
        // Create runs on every call, so a later call builds the profiles anew over what the
        // database stored; tests use this as a new run.
        TPlayerProfiles::Create();
        return *GetPlayerProfiles();
    }
    static int32_t Current() { return GetPlayerProfiles()->Database().GetCurrentUser(); }
};

} // namespace

TEST_F(PlayerProfilesTest, ANewInstallationAppliesOnlyTheDisplayAndDefaultVolumes) {
    TPlayerProfiles& profiles = Profiles();
    // Creating the profiles with no stored player applies no volume.
    EXPECT_FLOAT_EQ(TSoundSystem::Instance()->soundVolume, 1.0f) << "nothing applied yet";
    EXPECT_EQ(Current(), -1);
    profiles.ApplyDisplayOptions();
    // The defaults, full screen with letterbox at 1024x768, come in a single mode call, not in
    // separate toggles.
    EXPECT_EQ(g_record.calls, std::vector<std::string>{"mode 1024x768 full letterbox"});
    // Level 500 gives 0.5, as 250 gives 0.25 and 100 gives 0.1 in the tests below.
    EXPECT_FLOAT_EQ(TSoundSystem::Instance()->soundVolume, 0.5f);
    EXPECT_FLOAT_EQ(TSoundSystem::Instance()->voiceVolume, 1.0f) << "group 0 only";
    EXPECT_FLOAT_EQ(TSoundSystem::Instance()->musicVolume, 0.5f);
    EXPECT_EQ(profiles.Database().GetUserCount(), 0);
}

namespace {
// Records its picture loads among the display calls, so that their order shows.
class RecordingFader : public TFader {
public:
    void LoadImage() override { g_record.calls.push_back("fader picture"); }
};
} // namespace

TEST_F(PlayerProfilesTest, ApplyingTheDisplayReloadsEveryFadersPictureAfterTheModeChange) {
    TPlayerProfiles& profiles = Profiles();
    // Freed before and after, so exactly these two faders are reloaded and none is left in the
    // manager for other tests.
    TMyWindowManager::FreeInstance();
    TMyWindowManager::Instance()->AddFader(new RecordingFader);
    TMyWindowManager::Instance()->AddFader(new RecordingFader);
    profiles.ApplyDisplayOptions();
    TMyWindowManager::FreeInstance();
    EXPECT_EQ(g_record.calls, (std::vector<std::string>{"mode 1024x768 full letterbox",
                                                        "fader picture", "fader picture"}));
}

TEST_F(PlayerProfilesTest, TheStoredPlayerIsSelectedWithItsOptions) {
    Prepare(2, 1);
    {
        // Written in a scope of its own, so this database closes before the profiles open it.
        TPrefsDB db(true);
        db.SetInt("musiclevel", 250, 1, true);
        // A global letterbox of 0 drops "letterbox" from the mode call; full screen comes from
        // Prepare.
        db.SetInt("letterbox", 0, kGlobal, true);
    }
    TPlayerProfiles& profiles = Profiles();
    EXPECT_EQ(Current(), 1);
    EXPECT_FLOAT_EQ(TSoundSystem::Instance()->musicVolume, 0.25f);
    profiles.ApplyDisplayOptions();
    EXPECT_EQ(g_record.calls, std::vector<std::string>{"mode 1024x768 full"});
}

TEST_F(PlayerProfilesTest, NewPlayersCopyTheCurrentOptionsOrTheGlobalOnes) {
    TPlayerProfiles& profiles = Profiles();
    // With no current player, the first new player gets index 0 and becomes current.
    profiles.CreateUser("Anna");
    TPrefsDB& db = profiles.Database();
    EXPECT_EQ(Current(), 0);
    const char* keys[] = {"soundlevel", "musiclevel", "soundoff", "customcursor"};
    const int32_t defaults[] = {500, 500, 0, 1};
    // Read as strings with the default "absent", so each option must really have been written for
    // the player: 500, 500, 0 and 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(db.GetString(keys[i], "absent", 0), KString::Printf("%d", defaults[i]))
            << keys[i];

    db.SetInt("soundlevel", 100, 0, true);
    profiles.CreateUser("Bob");
    // Player 0's changed level of 100 is copied, and Bob becomes current, so the volume follows at
    // 0.1.
    EXPECT_EQ(db.GetInt("soundlevel", -1, 1), 100) << "taken from the current player";
    EXPECT_EQ(Current(), 1);
    EXPECT_FLOAT_EQ(TSoundSystem::Instance()->soundVolume, 0.1f);

    profiles.SelectUser(-1);
    EXPECT_EQ(Current(), -1);
    db.SetInt("musiclevel", 900, kGlobal, true);
    profiles.CreateUser("Cleo");
    // With no current player, the global musiclevel of 900 is copied; soundlevel, never set
    // globally, takes the default 500 rather than Bob's 100.
    EXPECT_EQ(db.GetInt("musiclevel", -1, 2), 900) << "without a current player: the global";
    EXPECT_EQ(db.GetInt("soundlevel", -1, 2), 500);
    EXPECT_EQ(profiles.GetUserName(2), "Cleo");
    // An index with no player gives an empty name.
    EXPECT_EQ(profiles.GetUserName(5), "");
}

TEST_F(PlayerProfilesTest, ATilesetChoiceIsThePlayersOwnForEachGameType) {
    Prepare(2, 0);
    TPlayerProfiles& profiles = Profiles();
    EXPECT_EQ(profiles.GetTileset(0), "");
    profiles.StoreTileset(0, "jade");
    EXPECT_EQ(profiles.GetTileset(4), "") << "another game type keeps its own";
    profiles.SelectUser(1);
    EXPECT_EQ(profiles.GetTileset(0), "") << "another player keeps their own";
    profiles.SelectUser(0);
    // A second Profiles call creates the profiles anew, so "jade" is read back from the database,
    // not from memory.
    EXPECT_EQ(Profiles().GetTileset(0), "jade") << "kept in the database";
}

TEST_F(PlayerProfilesTest, NamesMatchByExactBytes) {
    TPlayerProfiles& profiles = Profiles();
    profiles.CreateUser("anna");
    EXPECT_TRUE(profiles.UserExists("anna"));
    EXPECT_FALSE(profiles.UserExists("Anna"));
    EXPECT_FALSE(profiles.UserExists("ann"));
    EXPECT_FALSE(profiles.UserExists("anna "));
}

TEST_F(PlayerProfilesTest, DeletingSelectsThePreviousOrTheLastPlayer) {
    const struct {
        int32_t players, deleted, selected;
        const char* name;
    } cases[] = {
        {3, 0, 1, "p2"}, {3, 2, 1, "p1"}, {3, 1, 0, "p0"},
        {1, 0, -1, ""},  {2, 5, 0, "p0"}, // out of range: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deleted << " of " << c.players);
        // Each case drops the profiles and the database file, then writes a fresh one.
        TPlayerProfiles::Free();
        std::filesystem::remove(m_root / "user/prefsdb.dat");
        Prepare(c.players, 0);
        TPlayerProfiles& profiles = Profiles();
        profiles.DeleteUser(c.deleted);
        EXPECT_EQ(Current(), c.selected);
        if (c.selected >= 0) {
            EXPECT_EQ(profiles.GetUserName(c.selected), c.name);
        }
    }
}

// A kill right after a change of player: the next start must find the player
// that was current at the kill, not the one of the last full commit.
TEST_F(PlayerProfilesTest, TheCurrentPlayerOfAChangeSurvivesAKill) {
    // Traced by the deletion rule: with p1 current, deleting 0 leaves p1, p2, and selecting index
    // 0 gives p1. Deleting 2 with p0 current selects index 1, p1. Deleting 0 with p1 current
    // selects the last, index 1, p2.
    const struct {
        const char* change;
        int32_t current, deleted;
        int32_t selectedAfter; // -1: none
        const char* created;   // nullptr: none
        const char* expected;
    } cases[] = {
        // The selection screen's delete, then its "Done" on the highlighted first line.
        {"delete the first, select the first", 1, 0, 0, nullptr, "p1"},
        {"delete the last", 0, 2, -1, nullptr, "p1"},
        {"delete the first", 1, 0, -1, nullptr, "p2"},
        {"select another", 0, -1, 2, nullptr, "p2"},
        {"create a player", 0, -1, -1, "newcomer", "newcomer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TPlayerProfiles::Free();
        std::filesystem::remove(m_root / "user/prefsdb.dat");
        Prepare(3, c.current);
        // The child makes the change and kills itself with SIGKILL, which runs no destructor or
        // exit code, so the parent sees only what the change wrote before the kill.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TPlayerProfiles& profiles = Profiles();
            if (c.deleted >= 0) profiles.DeleteUser(c.deleted);
            if (c.selectedAfter >= 0) profiles.SelectUser(c.selectedAfter);
            if (c.created) profiles.CreateUser(c.created);
            raise(SIGKILL);
            // Reached only if the kill did not end the child; it leaves without returning into the
            // test, and WIFSIGNALED then fails.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // A new run in the parent reads the database as the kill left it.
        TPlayerProfiles& profiles = Profiles();
        EXPECT_STREQ(profiles.GetUserName(Current()).CStr(), c.expected);
    }
}

TEST_F(PlayerProfilesTest, TogglesStoreTheOptionOnlyWhenGranted) {
    TPlayerProfiles& profiles = Profiles();
    TPrefsDB& db = profiles.Database();
    g_record.fullScreen = true;
    // Refused: each toggle returns false and stores nothing, yet its request is still logged.
    g_record.grant = false;
    EXPECT_FALSE(profiles.ToggleFullscreen());
    EXPECT_FALSE(profiles.ToggleLetterbox());
    EXPECT_EQ(db.GetString("fullscreen", "absent", kGlobal), "absent");
    EXPECT_EQ(db.GetString("letterbox", "absent", kGlobal), "absent");
    g_record.grant = true;
    // From full screen the toggle asks for windowed, and from no letterbox it asks for letterbox;
    // once granted, the new state is stored globally as 0 and 1.
    EXPECT_TRUE(profiles.ToggleFullscreen());
    EXPECT_TRUE(profiles.ToggleLetterbox());
    EXPECT_EQ(db.GetInt("fullscreen", -1, kGlobal), 0);
    EXPECT_EQ(db.GetInt("letterbox", -1, kGlobal), 1);
    EXPECT_EQ(g_record.calls,
              (std::vector<std::string>{"windowed", "letterbox", "windowed", "letterbox"}));
    g_record.fullScreen = true;
    // Stores the state the display reports, here full screen as 1.
    profiles.StoreFullscreen();
    EXPECT_EQ(db.GetInt("fullscreen", -1, kGlobal), 1);
}

// Players stored but none current (a stale index, or one lost in a rescue):
// the first becomes current, so that what is played is saved for someone.
TEST_F(PlayerProfilesTest, WithPlayersButNoneCurrentTheFirstBecomesCurrent) {
    const struct {
        int32_t players, stored, current;
        const char* line;
    } cases[] = {
        {2, 5, 0, "Player profiles: current player 5 of 2 players; the first, \"p0\", is current"},
        {3, -1, 0,
         "Player profiles: no current player of 3 players; the first, \"p0\", is current"},
        {2, 1, 1, nullptr},
        {0, 3, -1, nullptr},
        {0, -1, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " of " << c.players);
        TPlayerProfiles::Free();
        std::filesystem::remove(m_root / "user/prefsdb.dat");
        Prepare(c.players, c.stored);
        // Only the log written by this Create is searched.
        const size_t logged = Log().size();
        Profiles();
        EXPECT_EQ(Current(), c.current);
        const std::string log = Log().substr(logged);
        if (c.line)
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("Player profiles:"), std::string::npos) << log;
        TPlayerProfiles::Free();
        // The fallback is written to the database, so the next run finds the same current player.
        EXPECT_EQ(Profiles().Database().GetCurrentUser(), c.current) << "kept for the next run";
    }
}

// The progress in memory before it was read is the empty defaults: saving it
// (a quit during the logos) would erase the player's record.
TEST_F(PlayerProfilesTest, OnlyTheProgressReadForTheCurrentPlayerIsEverWritten) {
    SetStages({2});
    Prepare(3, 0);
    TProgress& progress = TProgress::Instance();
    {
        TPlayerProfiles& profiles = Profiles();
        // Stores best scores 1000, 1001 and 1002 for p0, p1 and p2.
        for (int32_t player = 0; player < 3; ++player) {
            profiles.SelectUser(player);
            profiles.LoadProgress();
            progress.Current().m_levels[0].bestScore = 1000 + player;
            profiles.SaveProgress();
        }
    }
    const auto best = [&](int32_t player) {
        GetPlayerProfiles()->SelectUser(player);
        GetPlayerProfiles()->LoadProgress();
        return progress.Current().m_levels[0].bestScore;
    };
    TPlayerProfiles& profiles = Profiles();
    // Reset in fresh profiles: nothing has been read, so the save must write nothing.
    progress.Reset();
    profiles.SaveProgress();
    EXPECT_EQ(best(0), 1000) << "nothing read, nothing written";

    // What is in memory was read for player 0; after selecting player 1 without loading, the save
    // must not store it as player 1's.
    progress.Current().m_levels[0].bestScore = 7;
    profiles.SelectUser(1);
    profiles.SaveProgress();
    EXPECT_EQ(best(1), 1001) << "player 0's record is not stored as player 1's";

    // Reads p2's record; deleting 0 moves p2 to index 1, and the save of 3002 goes there.
    best(2);
    profiles.DeleteUser(0);
    ASSERT_EQ(profiles.GetUserName(Current()), "p2");
    progress.Current().m_levels[0].bestScore = 3002;
    profiles.SaveProgress();
    EXPECT_EQ(best(1), 3002) << "the player read has moved down a place and is still written";

    // Deletes p2, whose record is the one read; p1 becomes current at index 0 and keeps 1001.
    profiles.DeleteUser(1);
    ASSERT_EQ(profiles.GetUserName(Current()), "p1");
    profiles.SaveProgress();
    EXPECT_EQ(best(0), 1001) << "the deleted player's record goes nowhere";
}

// A rescued database may keep a player whose name was lost: it gets one the
// chooser and the menu can show, never a name another player has.
TEST_F(PlayerProfilesTest, APlayerWhoseNameWasLostIsNamedAfterItsPlace) {
    {
        TPrefsDB db(true);
        db.SetString("name", "Player2", 0, true);
        // Players 1 and 2 have values but no name, while player 0 already holds "Player2".
        db.SetInt("soundlevel", 300, 1, true); // player 1 has values but no name
        db.SetInt("soundlevel", 300, 2, true);
        db.SetString("name", "Cat", 3, true);
        db.SetCurrentUser(1);
        db.Commit();
    }
    const size_t logged = Log().size();
    TPlayerProfiles& profiles = Profiles();
    EXPECT_EQ(profiles.GetUserName(0), "Player2");
    // The unnamed players at indices 1 and 2 get Player3 and Player4, so no one repeats "Player2";
    // the log counts players from one.
    EXPECT_EQ(profiles.GetUserName(1), "Player3");
    EXPECT_EQ(profiles.GetUserName(2), "Player4");
    EXPECT_EQ(profiles.GetUserName(3), "Cat");
    EXPECT_EQ(profiles.Database().GetInt("soundlevel", -1, 1), 300) << "its values stay";
    EXPECT_EQ(Current(), 1);
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find("Player profiles: player 2 had no name; it is now \"Player3\""),
              std::string::npos)
        << log;
    TPlayerProfiles::Free();
    // Read after a fresh start, so the given name was written to the database.
    EXPECT_EQ(Profiles().GetUserName(1), "Player3") << "stored";
}

TEST_F(PlayerProfilesTest, APlayerWithoutBlobsLoadsTheResetProgress) {
    SetStages({2, 3});
    // Prepare writes only a name and the fullscreen option, so player 0 has no progress blobs.
    Prepare(1, 0);
    TProgress& progress = TProgress::Instance();
    progress.m_musicLevel = 0.9f;
    progress.Current().m_stage = 4;
    progress.Current().m_tipsSeen[3] = true;
    EXPECT_TRUE(Profiles().LoadProgress());
    const TProgressRecord& record = progress.Current();
    EXPECT_EQ(record.m_stage, 0);
    EXPECT_EQ(record.m_level, -1);
    EXPECT_EQ(record.m_score, 0);
    EXPECT_EQ(record.m_runningTotal, 0);
    EXPECT_FALSE(record.m_tipsSeen[3]);
    ASSERT_EQ(record.m_levels.size(), 5u);
    for (const TLevelResult& level : record.m_levels)
        EXPECT_EQ(level.bestScore + level.bestStars + level.lastTime, 0);
    EXPECT_FLOAT_EQ(progress.m_musicLevel, 0.5f);
    EXPECT_FLOAT_EQ(progress.m_soundLevel, 0.5f);
}

TEST_F(PlayerProfilesTest, ASaveInModeOneStoresRecordZeroAndTheMode) {
    SetStages({2});
    SetRewards(1);
    Prepare(1, 0);
    TPlayerProfiles& profiles = Profiles();
    TProgress& progress = TProgress::Instance();
    profiles.LoadProgress();
    // Record 1 is given a score different from record 0's, so the load shows which record was
    // stored.
    progress.m_modeIndex = 1;
    progress.m_records[0].m_stage = 0;
    progress.m_records[0].m_levels[1].bestScore = 1234;
    progress.m_records[1].m_levels[1].bestScore = 9;
    progress.m_soundLevel = 0.25f;
    GetRewards()[0]->m_got = true;
    TRewardConnector::Instance().m_threeStarLevels = 6;
    profiles.SaveProgress();

    // Memory, rewards and totals are cleared, so every value checked below comes from the
    // database.
    progress = TProgress();
    ResetRewards();
    TRewardConnector::Instance().Reset();
    TPlayerProfiles::Create(); // a new run over the same database
    EXPECT_TRUE(GetPlayerProfiles()->LoadProgress());
    EXPECT_EQ(progress.m_modeIndex, 1);
    EXPECT_FLOAT_EQ(progress.m_soundLevel, 0.25f);
    EXPECT_EQ(progress.m_records[0].m_levels[1].bestScore, 1234);
    EXPECT_EQ(progress.m_records[1].m_levels[1].bestScore, 0) << "record 1 is never stored";
    EXPECT_TRUE(GetRewards()[0]->m_got);
    EXPECT_EQ(TRewardConnector::Instance().m_threeStarLevels, 6);

    // In mode 1 a reset clears record 1, the rewards and the three-star count, but leaves record
    // 0.
    GetPlayerProfiles()->ResetProgress();
    EXPECT_FALSE(GetRewards()[0]->m_got);
    EXPECT_EQ(TRewardConnector::Instance().m_threeStarLevels, 0);
    EXPECT_EQ(progress.m_records[1].m_levels[1].bestScore, 0);
    EXPECT_EQ(progress.m_records[0].m_levels[1].bestScore, 1234) << "mode 1 resets record 1";
}
