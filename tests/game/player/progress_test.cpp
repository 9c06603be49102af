/*
 * Tests of the progress records' blob layouts and of their game rules, with the level and reward
 * catalogues set through SetStages and SetRewards. Expected blobs are built by hand with
 * AppendInt, so each check compares bytes and then reads them back. Reading a record also writes
 * the reward flags and the totals into the global reward list and TRewardConnector, which is why
 * those are reset between writing and reading. Log lines are checked by searching the log from an
 * offset taken before the step.
 */
#include "game/player/progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/support/basebuffer.h"
#include "tests/game/player/progressfixture.h"
#include "tests/support/loglines.h"

namespace {

std::vector<uint8_t> Bytes(const TBaseBuffer& buffer) {
    return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.SizeInBytes());
}

// Appends value as four bytes, low byte first, the order the blobs use: 300 gives 44, 1, 0, 0.
void AppendInt(std::vector<uint8_t>& bytes, int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

class ProgressTest : public ProgressFixture {
protected:
    TProgress& progress = TProgress::Instance();
};

} // namespace

TEST_F(ProgressTest, TheUiBlobKeepsWholePercentages) {
    progress.m_modeIndex = 1;
    progress.m_musicLevel = 0.5f;
    // 0.333 is stored as 33 and reads back as 0.33, while 0.5 stays 0.5.
    progress.m_soundLevel = 0.333f;
    TBaseBuffer buffer;
    progress.WriteUiBlob(buffer);
    std::vector<uint8_t> wanted;
    // The UI blob is the mode, the music percentage and the sound percentage, four bytes each.
    for (const int32_t value : {1, 50, 33})
        AppendInt(wanted, value);
    EXPECT_EQ(Bytes(buffer), wanted);

    TProgress loaded;
    loaded.ReadUiBlob(buffer);
    EXPECT_EQ(loaded.m_modeIndex, 1);
    EXPECT_FLOAT_EQ(loaded.m_musicLevel, 0.5f);
    EXPECT_FLOAT_EQ(loaded.m_soundLevel, 0.33f);
}

TEST_F(ProgressTest, AStoredModeWithoutARecordReadsAsModeZero) {
    // Only modes 0 and 1 have records, so 2 and -1 both fall back to 0, and Current() then returns
    // record 0.
    for (const int32_t mode : {2, -1}) {
        TBaseBuffer buffer;
        buffer.WriteInt(mode);
        progress.m_modeIndex = 1;
        progress.ReadUiBlob(buffer);
        EXPECT_EQ(progress.m_modeIndex, 0) << mode;
        EXPECT_EQ(&progress.Current(), &progress.m_records[0]);
    }
    EXPECT_NE(Log().find("Progress: stored mode 2 has no record; mode 0 used"), std::string::npos);
}

TEST_F(ProgressTest, TheBufferBlobIsTheStoredLayoutByteForByte) {
    SetStages({2});
    SetRewards(3);
    GetRewards()[1]->m_got = true;
    TRewardConnector& totals = TRewardConnector::Instance();
    totals.m_totalScore = 1000;
    totals.m_removedTiles = 200;
    totals.m_ratedLevels = 2;
    totals.m_noShuffleCount = 3;
    totals.m_noHintCount = 4;
    totals.m_threeStarLevels = 1;
    totals.m_currentScore = 77; // not stored
    TProgressRecord record;
    record.Reset();
    record.m_stage = 1;
    record.m_level = 0;
    record.m_score = 5;
    record.m_runningTotal = 1000;
    record.m_reserved = -1;
    record.m_reservedFlag = true;
    record.m_levelStartedOnce = true;
    record.m_boardOption = true;
    record.m_tipsSeen[0] = record.m_tipsSeen[12] = true;
    record.m_levels[0] = {900, 3, 61, 7};
    record.m_levels[1] = {100, 1, 300, 0};

    std::vector<uint8_t> wanted;
    // Stage, level, score, running total and reserved: five four-byte values.
    for (const int32_t value : {1, 0, 5, 1000, -1})
        AppendInt(wanted, value);
    // reserved flag, dialog suppressed, started once, in progress, board option
    for (const uint8_t flag : {1, 0, 1, 0, 1})
        wanted.push_back(flag);
    for (int tip = 0; tip < 13; ++tip)
        wanted.push_back(tip == 0 || tip == 12 ? 1 : 0);
    // Level count 2, then each result as last time, best score and stars; the fourth field, 7
    // here, is not stored and reads back as 0.
    AppendInt(wanted, 2);
    for (const int32_t value : {61, 900, 3, 300, 100, 1}) // time, score, stars
        AppendInt(wanted, value);
    // One byte for each reward in the catalogue, then the six totals from TRewardConnector.
    for (const uint8_t got : {0, 1, 0})
        wanted.push_back(got);
    for (const int32_t value : {1000, 200, 2, 3, 4, 1})
        AppendInt(wanted, value);
    // The header is 20 + 5 + 13 + 4 = 42 bytes, then 12 for each level result, one byte for each
    // reward flag and 24 for the totals: 93 in all.
    ASSERT_EQ(wanted.size(), 42u + 24u + 3u + 24u);

    TBaseBuffer buffer;
    record.Write(buffer);
    EXPECT_EQ(Bytes(buffer), wanted);

    // Read puts the reward flags and totals back into the global rewards and connector, so they
    // are cleared first.
    totals.Reset();
    ResetRewards();
    TProgressRecord read;
    read.Read(buffer);
    EXPECT_EQ(read.m_stage, 1);
    EXPECT_EQ(read.m_reserved, -1);
    EXPECT_TRUE(read.m_reservedFlag);
    EXPECT_FALSE(read.m_dialogSuppressed);
    EXPECT_TRUE(read.m_tipsSeen[12]);
    ASSERT_EQ(read.m_levels.size(), 2u);
    EXPECT_EQ(read.m_levels[0].bestScore, 900);
    EXPECT_EQ(read.m_levels[0].unused, 0);
    EXPECT_EQ(read.m_levels[1].lastTime, 300);
    EXPECT_TRUE(GetRewards()[1]->m_got);
    EXPECT_EQ(totals.m_removedTiles, 200);
    EXPECT_EQ(totals.m_threeStarLevels, 1);
}

// A blob cut off inside its level results: what is left of them is read and
// the rest reads as zeros, so no reward is earned and every total is 0.
TEST_F(ProgressTest, ABlobCutInsideItsLevelResultsReadsNoRewardsAndZeroTotals) {
    SetStages({3});
    SetRewards(3);
    TRewardConnector& totals = TRewardConnector::Instance();
    TProgressRecord record;
    record.Reset();
    record.m_levels[0] = {900, 3, 61, 0};
    record.m_levels[1] = {100, 1, 300, 0};
    record.m_levels[2] = {50, 2, 7, 0};
    for (const auto& reward : GetRewards())
        reward->m_got = true;
    totals.m_totalScore = 1050;
    totals.m_threeStarLevels = 1;
    TBaseBuffer whole;
    record.Write(whole);
    // There are 42 bytes before the first result and 12 for each result; cutting at 59 keeps the
    // first result whole, plus the second's last time and the low byte of its best score.
    constexpr size_t kFirstResult = 42, kResultBytes = 12;
    TBaseBuffer cut; // five bytes into the second result
    cut.LoadFromMemory(whole.Data(), kFirstResult + kResultBytes + 5);

    ResetRewards();
    totals.Reset();
    // A total already in memory, to show that a short blob overwrites it with 0 rather than
    // leaving it.
    totals.m_removedTiles = 77; // a stored total, overwritten
    TProgressRecord read;
    read.Read(cut);
    ASSERT_EQ(read.m_levels.size(), 3u);
    EXPECT_EQ(read.m_levels[0].bestScore, 900);
    EXPECT_EQ(read.m_levels[1].lastTime, 300);
    EXPECT_EQ(read.m_levels[1].bestScore, 100) << "its low byte is the last one stored";
    EXPECT_EQ(read.m_levels[1].bestStars, 0);
    EXPECT_EQ(read.m_levels[2].bestScore, 0);
    for (const auto& reward : GetRewards())
        EXPECT_FALSE(reward->m_got);
    for (const int32_t total :
         {totals.m_totalScore, totals.m_removedTiles, totals.m_ratedLevels, totals.m_noShuffleCount,
          totals.m_noHintCount, totals.m_threeStarLevels})
        EXPECT_EQ(total, 0);
    // The reader has used up every byte of the short blob.
    EXPECT_EQ(cut.BytesLeft(), 0u);
}

// A record written with seven rewards, read with a "rewards.xml" that lost
// two of them, was cut in half, emptied or deleted, or grew: the totals at
// the blob's end read as stored, each reward takes the flag at its place, and
// the record is written back in the layout it was read with, so that the
// repaired catalogue reads it as it was.
TEST_F(ProgressTest, ARewardCatalogueOfAnotherLengthKeepsTheStoredLayout) {
    SetStages({2});
    // Seven flags are stored, then read under catalogues of 5, 3, 0 and 9 rewards.
    SetRewards(7);
    const std::vector<bool> earned = {true, true, false, true, false, false, true};
    for (size_t i = 0; i < earned.size(); ++i)
        GetRewards()[i]->m_got = earned[i];
    TRewardConnector& totals = TRewardConnector::Instance();
    const auto storedTotals = [&] {
        return std::vector<int32_t>{totals.m_totalScore,  totals.m_removedTiles,
                                    totals.m_ratedLevels, totals.m_noShuffleCount,
                                    totals.m_noHintCount, totals.m_threeStarLevels};
    };
    totals.m_totalScore = 5334;
    totals.m_removedTiles = 24;
    totals.m_ratedLevels = 1;
    totals.m_noShuffleCount = 2;
    totals.m_noHintCount = 2;
    totals.m_threeStarLevels = 1;
    const std::vector<int32_t> written = storedTotals();
    TProgressRecord record;
    record.Reset();
    record.m_levels[0] = {5334, 3, 40, 0};
    TBaseBuffer blob;
    record.Write(blob);
    const std::vector<uint8_t> stored = Bytes(blob);

    for (const int catalogue : {5, 3, 0, 9}) {
        SCOPED_TRACE(catalogue);
        SetRewards(catalogue);
        totals.Reset();
        TBaseBuffer in;
        in.LoadFromMemory(stored.data(), stored.size());
        const size_t logged = Log().size();
        TProgressRecord read;
        read.Read(in);
        // The totals sit after the seven stored flags whatever the catalogue's length, so they
        // read exactly as written.
        EXPECT_EQ(storedTotals(), written);
        EXPECT_EQ(read.m_levels[0].bestScore, 5334);
        for (int i = 0; i < catalogue; ++i)
            EXPECT_EQ(GetRewards()[size_t(i)]->m_got, i < 7 && earned[size_t(i)]) << i;
        const std::vector<std::string> lines =
            testsupport::LinesWith(Log().substr(logged), "Progress: ");
        ASSERT_EQ(lines.size(), 1u) << Log();
        EXPECT_NE(lines[0].find("Progress: 7 reward flags stored, " + std::to_string(catalogue) +
                                " rewards in the catalogue; the stored flags are kept as they are"),
                  std::string::npos)
            << lines[0];
        // A level's end: a total grows, a reward may be earned.
        ++totals.m_threeStarLevels;
        // Every reward now counts as earned, yet the written blob keeps the stored flags.
        for (const auto& reward : GetRewards())
            reward->m_got = true;
        TBaseBuffer out;
        read.Write(out);
        std::vector<uint8_t> wanted = stored;
        // The blob is 42 + 2 * 12 + 7 + 24 = 97 bytes; byte 93 is the low byte of the last total,
        // the three-star count, now 2, and no other byte changes.
        wanted[wanted.size() - 4] = 2; // the three-star counter, the last total
        EXPECT_EQ(Bytes(out), wanted);

        SetRewards(7);
        totals.Reset();
        TProgressRecord repaired;
        repaired.Read(out);
        // Read under the seven-reward catalogue again, the blob gives back the original flags and
        // the new count.
        EXPECT_EQ(totals.m_threeStarLevels, 2);
        EXPECT_EQ(totals.m_totalScore, 5334);
        for (size_t i = 0; i < earned.size(); ++i)
            EXPECT_EQ(GetRewards()[i]->m_got, earned[i]) << i;
    }
}

// A new game on a record kept in another catalogue's layout keeps that
// layout, with nothing earned.
TEST_F(ProgressTest, ANewGameKeepsTheLayoutOfStoredRewardFlags) {
    SetStages({2});
    SetRewards(7);
    for (const auto& reward : GetRewards())
        reward->m_got = true;
    TProgressRecord record;
    record.Reset();
    TBaseBuffer blob;
    record.Write(blob);
    // Read under three rewards, so the record keeps the seven stored flags aside.
    SetRewards(3);
    TProgressRecord read;
    read.Read(blob);
    read.ResetKeepingLayout();
    TBaseBuffer out;
    read.Write(out);
    // After the reset the blob still has seven flag bytes, so it is the same size as before.
    EXPECT_EQ(out.SizeInBytes(), blob.SizeInBytes());
    SetRewards(7);
    TProgressRecord repaired;
    repaired.Read(out);
    for (const auto& reward : GetRewards())
        EXPECT_FALSE(reward->m_got);
    // Written in the seven-flag layout and read under seven rewards, nothing needs keeping aside.
    EXPECT_FALSE(repaired.m_storedRewards.has_value()) << "read in the catalogue's own layout";
}

TEST_F(ProgressTest, StoredLevelCountsAreBoundedAndTheListCoversTheCatalogue) {
    // A catalogue of 3 + 2 = 5 levels. Results are written as counting values from 1, so result
    // k's best score, its second value, is 3k + 2: 2 for the first result, 20 for the seventh.
    SetStages({3, 2});
    // A count beyond the bytes left reads only the whole results present; fewer results than the
    // catalogue are padded with zeros to 5, more are kept, and a negative count reads none.
    const struct {
        const char* what;
        int32_t count;
        int32_t resultsGiven;
        size_t kept;
        int32_t firstScore, lastScore;
    } cases[] = {
        {"fewer than the catalogue", 2, 2, 5, 2, 0},
        {"more than the catalogue", 7, 7, 7, 2, 20},
        {"negative", -1, 0, 5, 0, 0},
        {"past the end", 1000000, 1, 5, 2, 0},
        {"past the end and the catalogue", 9, 7, 7, 2, 20},
        {"huge", 0x7FFFFFFF, 0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TBaseBuffer buffer;
        // The 38 bytes before the count, all zero.
        for (int i = 0; i < 5; ++i)
            buffer.WriteInt(0);
        for (int i = 0; i < 5 + 13; ++i)
            buffer.WriteBool(false);
        buffer.WriteInt(c.count);
        for (int32_t i = 0; i < c.resultsGiven * 3; ++i)
            buffer.WriteInt(i + 1);
        TProgressRecord record;
        record.Read(buffer);
        ASSERT_EQ(record.m_levels.size(), c.kept);
        EXPECT_EQ(record.m_levels.front().bestScore, c.firstScore);
        EXPECT_EQ(record.m_levels.back().bestScore, c.lastScore);
    }
    // Bounded counts are logged with the bytes left: 12 for the one result given after 1000000; a
    // count of 2 that fits logs nothing.
    EXPECT_NE(Log().find("Progress: -1 level results stored, 0 bytes left"), std::string::npos)
        << Log();
    EXPECT_NE(Log().find("Progress: 1000000 level results stored, 12 bytes left"),
              std::string::npos);
    EXPECT_EQ(Log().find("Progress: 2 level results"), std::string::npos);
}

TEST_F(ProgressTest, ScoresNeverFallBelowZero) {
    progress.Current().m_runningTotal = 300;
    // The running total stops at 0, and the connector's total score does too rather than going
    // negative.
    progress.AddScore(-500);
    EXPECT_EQ(progress.Current().m_runningTotal, 0);
    EXPECT_EQ(TRewardConnector::Instance().m_totalScore, 0);
    progress.AddScore(250);
    EXPECT_EQ(TRewardConnector::Instance().m_totalScore, 250);
}

TEST_F(ProgressTest, AdvanceLevelWalksStagesAndStopsAfterTheLast) {
    SetStages({2, 1});
    TProgressRecord& record = progress.Current();
    record.Reset();
    // Stages of 2 and 1 levels. In the catalogue the rows show: at the last level of stage 0 the
    // record moves to stage 1, level -1, and returns 0; at the last level of the last stage it
    // returns 2 and the level goes back to -1; the other rows return 1 and move nothing.
    const struct {
        int32_t stage, level, result, stageAfter, levelAfter;
    } cases[] = {
        {0, -1, 1, 0, -1},
        {0, 0, 1, 0, 0},
        {0, 1, 0, 1, -1},
        {1, -1, 1, 1, -1},
        {1, 0, 2, 1, -1},
        {7, 3, 1, 7, 3},
        // stored values past the catalogue
        {0, INT32_MAX, 1, 0, INT32_MAX},
        {INT32_MAX, -1, 2, INT32_MAX, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "." << c.level);
        record.m_stage = c.stage;
        record.m_level = c.level;
        EXPECT_EQ(progress.AdvanceLevel(), c.result);
        EXPECT_EQ(record.m_stage, c.stageAfter);
        EXPECT_EQ(record.m_level, c.levelAfter);
    }
}

TEST_F(ProgressTest, FirstStageQueriesCountItsScoredLevels) {
    // Stage 0 covers levels 0 to 5, and stage 1 covers levels 6 and 7, whose scores do not count
    // here.
    SetStages({6, 2});
    TProgressRecord record;
    record.Reset();
    record.m_levels[6].bestScore = record.m_levels[7].bestScore = 5; // second stage
    for (int i = 0; i < 4; ++i)
        record.m_levels[static_cast<size_t>(i)].bestScore = 10;
    EXPECT_FALSE(record.FirstStageMoreThanFour());
    // The fifth scored level of stage 0 makes more than four.
    record.m_levels[4].bestScore = 10;
    EXPECT_TRUE(record.FirstStageMoreThanFour());
    EXPECT_FALSE(record.IsFirstStageDone());
    // Level 5 is the last one without a score, and a negative score fills it.
    record.m_levels[5].bestScore = -3;
    EXPECT_TRUE(record.IsFirstStageDone()) << "any score but 0 counts as done";
    EXPECT_TRUE(record.FirstStageMoreThanFour());
}
