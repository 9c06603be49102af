// Stores arbitrary "ui" and "buffer" blobs for a player and loads them as the
// player's progress, then uses the loaded progress the way the board does.
// The first byte of the input says how many of the rest form the "ui" blob.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"
#include "game/player/playerprofiles.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "game/player/rewards.h"
#include "game/player/stages.h"

namespace {

// One player in a database of a folder of its own, a catalogue of 2 + 3
// levels and two rewards, made once for the whole run.
TPlayerProfiles& Profiles() {
    static TPlayerProfiles* profiles = [] {
        const std::string folder =
            (std::filesystem::temp_directory_path() / "fuzz_progress_user").string();
        std::filesystem::create_directories(folder);
        std::filesystem::remove(folder + "/prefsdb.dat");
        KS50::SetUserFolders(folder.c_str(), folder.c_str(), folder.c_str());
        KS50::SetSetting("encryptionkey", "123456789ABC");
        TStages& stages = TStages::Instance();
        for (const int count : {2, 3}) {
            stages.m_stages.push_back(std::make_unique<TStage>());
            for (int i = 0; i < count; ++i)
                stages.m_stages.back()->m_levels.push_back(std::make_unique<TLevelInfoMahjong>());
        }
        GetRewards().push_back(CreateReward("scores"));
        GetRewards().push_back(CreateReward("percent"));
        TPlayerProfiles::Create();
        GetPlayerProfiles()->CreateUser("fuzz");
        return GetPlayerProfiles();
    }();
    return *profiles;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    TPlayerProfiles& profiles = Profiles();
    const size_t uiSize = std::min<size_t>(data[0], size - 1);
    const uint8_t* ui = data + 1;
    const uint8_t* buffer = ui + uiSize;
    const auto bufferSize = static_cast<int32_t>(size - 1 - uiSize);
    profiles.Database().SetBinary("ui", ui, static_cast<int32_t>(uiSize), 0, false);
    profiles.Database().SetBinary("buffer", buffer, bufferSize, 0, false);
    profiles.LoadProgress();

    TProgress& progress = TProgress::Instance();
    TProgressRecord& record = progress.Current();
    if (record.m_levels.size() < static_cast<size_t>(TStages::Instance().LevelCount()))
        std::abort();
    const int32_t index = TStages::Instance().GlobalLevelIndex(record.m_stage, record.m_level);
    // A finished level keeps the better score, as the board keeps it: the
    // stored one may be the largest int.
    if (index >= 0 && index < TStages::Instance().LevelCount()) {
        constexpr int32_t kFinishedScore = 1;
        TLevelResult& level = record.m_levels[static_cast<size_t>(index)];
        level.bestScore = std::max(level.bestScore, kFinishedScore);
    }
    record.IsFirstStageDone();
    record.FirstStageMoreThanFour();
    progress.AddScore(record.m_score);
    progress.AdvanceLevel();
    std::vector<TReward*> earned;
    CheckRewards(earned, TRewardConnector::Instance());
    return 0;
}
