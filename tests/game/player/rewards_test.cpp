/*
 * Tests the reward list and the reward totals. Rewards are read from XML into the program-wide
 * list that GetRewards returns. Each reward is checked against a TRewardConnector of totals and is
 * earned once. Earned flags and the six saved totals round-trip through TBaseBuffer. ReadList,
 * SetLevelCount and LoadRewards fill the global list and the global catalogue, so each test relies
 * on TearDown to empty both again.
 */
#include "game/player/rewards.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/support/basebuffer.h"
#include "game/player/rewardconnector.h"
#include "game/player/stages.h"
#include "tests/support/loglines.h"
#include "tests/support/tempfolder.h"

namespace {

// Tests that Check rewards directly use m_totals, a fresh connector for each test. Tests of
// CheckRewards use the singleton connector, and Reset it first.
class RewardsTest : public testing::Test {
protected:
    // The percent reward divides by the global catalogue and the readers append to the global
    // list, so both are freed after every test to keep tests independent.
    void TearDown() override {
        FreeRewards();
        TStages::Instance().Free();
    }
    // Reads the rewards of a document given as text.
    static void ReadList(const std::string& xml) {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        ReadRewardList(document.RootElement());
    }
    // One reward of the type and value, checked against the totals.
    static std::unique_ptr<TReward> Single(const std::string& type, int32_t value) {
        std::unique_ptr<TReward> reward = CreateReward(type);
        // Unknown type names give a null reward, so the value is set only when one was made.
        if (reward) reward->m_value = value;
        return reward;
    }
    // The catalogue holds that many levels in one stage.
    static void SetLevelCount(int count) {
        TStages& stages = TStages::Instance();
        // Freeing first means a loop of calls, as in the percent test, sets the count rather than
        // adding to it.
        stages.Free();
        stages.m_stages.push_back(std::make_unique<TStage>());
        for (int i = 0; i < count; ++i)
            stages.m_stages[0]->m_levels.push_back(std::make_unique<TLevelInfoMahjong>());
    }

    TRewardConnector m_totals;
};

} // namespace

TEST_F(RewardsTest, AScoresRewardIsEarnedOnceAtTheFirstCheckThatReachesIt) {
    const auto reward = Single("scores", 10000);
    m_totals.m_totalScore = 9999;
    // 9999 is one short of the value 10000, so this is not yet earned.
    EXPECT_FALSE(reward->Check(m_totals));
    EXPECT_FALSE(reward->m_got);
    m_totals.m_totalScore = 10000;
    EXPECT_TRUE(reward->Check(m_totals));
    EXPECT_TRUE(reward->m_got);
    EXPECT_TRUE(reward->m_new);
    m_totals.m_totalScore = 20000;
    // Check reports only the change from not earned to earned.
    EXPECT_FALSE(reward->Check(m_totals)) << "an earned reward is never earned again";
    EXPECT_TRUE(reward->m_got);
    // Reset clears both flags, so the reward can be earned again.
    reward->Reset();
    EXPECT_FALSE(reward->m_got);
    EXPECT_FALSE(reward->m_new);
}

TEST_F(RewardsTest, EachTypeComparesItsOwnTotal) {
    TRewardConnector totals;
    totals.m_totalScore = 1;
    totals.m_pairsCount = 2;
    totals.m_removedTiles = 3;
    totals.m_threeStarLevels = 4;
    totals.m_noHintCount = 5;
    totals.m_noShuffleCount = 6;
    const struct {
        const char* type;
        int32_t reached;
        int32_t kind;
    } cases[] = {
        {"scores", 1, 1}, {"pairs10", 2, 2}, {"removecolls", 3, 2},
        {"3stars", 4, 1}, {"hint", 5, 1},    {"shuffle", 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Kind is 2 for pairs10 and removecolls and 1 for the others in this table.
        EXPECT_EQ(CreateReward(c.type)->Kind(), c.kind);
        // Each total is compared with the value as "at least": one above the total fails and equal
        // succeeds.
        EXPECT_FALSE(Single(c.type, c.reached + 1)->Check(totals));
        EXPECT_TRUE(Single(c.type, c.reached)->Check(totals));
    }
    // Names are matched exactly. Case, a trailing space and the empty name all give null.
    for (const char* unknown : {"", "Scores", "percent ", "reward"})
        EXPECT_EQ(CreateReward(unknown), nullptr) << unknown;
}

// A catalogue of 0 levels earns nothing and does not divide by zero. 20 of 40 is exactly 50
// percent and earns a value of 50, while 19 of 40 is 47.5 and does not.
TEST_F(RewardsTest, PercentDividesRatedLevelsByTheCatalogue) {
    const struct {
        int levels;
        int32_t rated;
        bool earned;
    } cases[] = {
        {40, 19, false}, {40, 20, true}, {39, 20, true}, {39, 19, false}, {0, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rated << " of " << c.levels);
        // SetLevelCount frees the global catalogue first, so each row sees only its own level
        // count.
        SetLevelCount(c.levels);
        m_totals.m_ratedLevels = c.rated;
        EXPECT_EQ(Single("percent", 50)->Check(m_totals), c.earned);
    }
    // 20 of 39 is 51 percent and 19 of 39 is 48: the thresholds just around them.
    SetLevelCount(39);
    m_totals.m_ratedLevels = 20;
    EXPECT_TRUE(Single("percent", 51)->Check(m_totals));
    EXPECT_FALSE(Single("percent", 52)->Check(m_totals));
    m_totals.m_ratedLevels = 19;
    EXPECT_TRUE(Single("percent", 48)->Check(m_totals));
    EXPECT_FALSE(Single("percent", 49)->Check(m_totals));
}

// On reset totals, the pairs10 reward of value 1 is not earned here, and the one of value 0 is.
TEST_F(RewardsTest, Pairs10AboveZeroIsNeverEarned) {
    TRewardConnector& totals = TRewardConnector::Instance();
    totals.Reset();
    ReadList("<r><reward type='pairs10' value='1'/><reward type='pairs10' value='0'/></r>");
    std::vector<TReward*> earned;
    // CheckRewards returns true when at least one reward was newly earned, and appends each newly
    // earned reward to the vector.
    EXPECT_TRUE(CheckRewards(earned, totals));
    ASSERT_EQ(earned.size(), 1u);
    // The earned entry is the second reward, the one of value 0.
    EXPECT_EQ(earned[0], GetRewards()[1].get());
    earned.clear();
    // The value-0 reward is already earned, and the value-1 reward still is not, so a second check
    // earns nothing.
    EXPECT_FALSE(CheckRewards(earned, totals));
}

// Only reward elements directly under the root with a known type are kept. The bogus type, the
// badge element, the reward without a type and the reward nested in a group all add nothing.
TEST_F(RewardsTest, TheListKeepsKnownTypesInFileOrder) {
    ReadList("<rewards>"
             "<reward type='hint' value='3' hint='h' hintcomplete='c' image='i' "
             "imagenotget='n' small='s' x='1' y='2' tipx='3' tipy='4'/>"
             "<reward type='bogus' value='9'/><badge type='scores'/>"
             "<reward value='1'/>"
             "<reward type='scores'/>"
             "<group><reward type='shuffle'/></group>"
             "</rewards>");
    TRewardList& rewards = GetRewards();
    ASSERT_EQ(rewards.size(), 2u);
    const TReward& first = *rewards[0];
    EXPECT_NE(dynamic_cast<const TRewardNotUseHint*>(&first), nullptr);
    EXPECT_EQ(first.m_value, 3);
    EXPECT_EQ(first.m_hintKey, "h");
    EXPECT_EQ(first.m_completeKey, "c");
    EXPECT_EQ(first.m_image.name, "i");
    EXPECT_EQ(first.m_imageNotGot.name, "n");
    EXPECT_EQ(first.m_imageSmall.name, "s");
    EXPECT_EQ(first.m_x, 1);
    EXPECT_EQ(first.m_y, 2);
    EXPECT_EQ(first.m_tipX, 3);
    EXPECT_EQ(first.m_tipY, 4);
    const TReward& second = *rewards[1];
    EXPECT_NE(dynamic_cast<const TRewardScores*>(&second), nullptr);
    // The scores reward has no value, hint or position attributes, so all of them take zero or
    // empty defaults.
    EXPECT_EQ(second.m_value, 0) << "missing attributes take their defaults";
    EXPECT_EQ(second.m_hintKey, "");
    EXPECT_EQ(second.m_tipY, 0);
}

// Each file is loaded alone and the list is freed after it. This way the expected counts are per
// file.
TEST_F(RewardsTest, BadFilesAddNothingAndAreLoggedOnce) {
    testsupport::TempFolder folder;
    const struct {
        const char* name;
        const char* content;
        size_t rewards;
    } cases[] = {
        {"broken.xml", "<rewards><reward type='scores'>", 0},
        {"wrongtypes.xml", "<r><reward type='3STARS'/><reward type='7'/></r>", 0},
        {"wrongvalues.xml", "<r><reward type='3stars' value='many' x='-' tipy='1e9'/></r>", 1},
        {"empty.xml", "", 0},
    };
    testsupport::TempFolder logs;
    // Logging is sent to its own temporary folder so the log file can be searched afterwards.
    // OpenLog(nullptr) then stops logging there before the file is read.
    KS50::OpenLog(logs.Path().c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, c.content);
        LoadRewards("::" + (folder / c.name));
        EXPECT_EQ(GetRewards().size(), c.rewards);
        FreeRewards();
    }
    // A file that does not exist is logged with the "Cannot open" line and adds nothing.
    LoadRewards("::" + (folder / "missing.xml"));
    KS50::OpenLog(nullptr);
    EXPECT_TRUE(GetRewards().empty());
    const std::string log = logs.Read("logfile.txt");
    testsupport::ExpectOneLineEach(log, {{"broken.xml", "broken.xml: Error reading Element value"},
                                         {"empty.xml", "empty.xml: Error document empty"},
                                         {"missing.xml", "Cannot open ::"}});
    // Files whose only problem is unknown reward types leave no log line at all.
    EXPECT_EQ(log.find("wrongtypes.xml"), std::string::npos) << "unknown types are silent";
}

// Only six totals are saved. The current score, pairs count, completed levels and m_spare are set
// here only to show they are neither written nor overwritten.
TEST_F(RewardsTest, TotalsWriteAndReadTheSixSavedOnesInOrder) {
    TRewardConnector totals;
    totals.m_currentScore = 99;
    totals.m_totalScore = 0x01020304;
    totals.m_noShuffleCount = 4;
    totals.m_noHintCount = 5;
    totals.m_pairsCount = 98;
    totals.m_removedTiles = -2;
    totals.m_completedLevels = 97;
    totals.m_ratedLevels = 3;
    totals.m_spare = 96;
    totals.m_threeStarLevels = 0x7F;
    TBaseBuffer buffer;
    totals.Write(buffer);
    // Each total is four bytes, least significant first. So 0x01020304 is 04 03 02 01, and -2 in
    // two's complement is FE FF FF FF.
    const std::vector<uint8_t> wanted = {
        0x04, 0x03, 0x02, 0x01, // total score
        0xFE, 0xFF, 0xFF, 0xFF, // removed tiles
        3,    0,    0,    0,    // rated levels
        4,    0,    0,    0,    // no shuffle
        5,    0,    0,    0,    // no hint
        0x7F, 0,    0,    0,    // three stars
    };
    // The size is 6 totals times 4 bytes, which is 24.
    ASSERT_EQ(buffer.SizeInBytes(), 24);
    EXPECT_EQ(std::vector<uint8_t>(buffer.Data(), buffer.Data() + 24), wanted);

    TRewardConnector read;
    read.m_currentScore = 11;
    TBaseBuffer input;
    input.LoadFromMemory(wanted.data(), wanted.size());
    // Read takes the same six values in the same order as Write.
    read.Read(input);
    EXPECT_EQ(read.m_totalScore, 0x01020304);
    EXPECT_EQ(read.m_removedTiles, -2);
    EXPECT_EQ(read.m_ratedLevels, 3);
    EXPECT_EQ(read.m_noShuffleCount, 4);
    EXPECT_EQ(read.m_noHintCount, 5);
    EXPECT_EQ(read.m_threeStarLevels, 0x7F);
    EXPECT_EQ(read.m_currentScore, 11) << "unsaved totals are left alone";
}

// Each reward writes its earned flag as one byte, 0 or 1, in list order.
TEST_F(RewardsTest, EarnedFlagsAreSavedAsOneByteEach) {
    ReadList("<r><reward type='scores'/><reward type='hint'/></r>");
    GetRewards()[1]->m_got = true;
    TBaseBuffer buffer;
    for (const auto& reward : GetRewards())
        reward->WriteState(buffer);
    ASSERT_EQ(buffer.SizeInBytes(), 2);
    EXPECT_EQ(buffer.Data()[0], 0);
    EXPECT_EQ(buffer.Data()[1], 1);
    // A stored byte of 2 reads as earned, so any nonzero byte counts as earned, not just 1.
    const uint8_t stored[] = {2, 0};
    TBaseBuffer input;
    input.LoadFromMemory(stored, 2);
    for (const auto& reward : GetRewards())
        reward->ReadState(input);
    EXPECT_TRUE(GetRewards()[0]->m_got);
    EXPECT_FALSE(GetRewards()[1]->m_got);
    // ResetRewards clears the earned flag on every reward in the list.
    ResetRewards();
    EXPECT_FALSE(GetRewards()[0]->m_got);
}

TEST_F(RewardsTest, TheDemoRewardsLoad) {
    // The demo rewards file holds seven rewards that all load.
    LoadRewards("::" QX_SOURCE_DIR "/assets/rewards.xml");
    EXPECT_EQ(GetRewards().size(), 7u);
}
