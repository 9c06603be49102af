#pragma once
// A player database in a fresh user folder, a catalogue of levels and a
// reward list, all emptied again when the test ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/settingsmap.h"
#include "game/player/playerprofiles.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "game/player/rewards.h"
#include "game/player/stages.h"
#include "tests/engine/files/filetree.h"

// Stages of these level counts, of mahjong levels, in the program's catalogue.
inline void SetCatalogue(const std::vector<int>& levelCounts) {
    TStages& stages = TStages::Instance();
    stages.Free();
    for (const int count : levelCounts) {
        stages.m_stages.push_back(std::make_unique<TStage>());
        for (int i = 0; i < count; ++i)
            stages.m_stages.back()->m_levels.push_back(std::make_unique<TLevelInfoMahjong>());
    }
}

class ProgressFixture : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        m_savedKey = KS50::GetSetting("encryptionkey", "");
        KS50::SetSetting("encryptionkey", "123456789ABC");
    }
    void TearDown() override {
        TPlayerProfiles::Free();
        FreeRewards();
        TStages::Instance().Free();
        TRewardConnector::Instance().Reset();
        TProgress::Instance() = TProgress();
        KS50::SetSetting("encryptionkey", m_savedKey);
        LoggedFileTreeTest::TearDown();
    }
    static void SetStages(const std::vector<int>& levelCounts) { SetCatalogue(levelCounts); }
    // That many "scores" rewards in the program's list.
    static void SetRewards(int count) {
        FreeRewards();
        for (int i = 0; i < count; ++i)
            GetRewards().push_back(CreateReward("scores"));
    }
    std::string Log() const { return ReadDisk("log/logfile.txt"); }

private:
    KS50::KString m_savedKey;
};
