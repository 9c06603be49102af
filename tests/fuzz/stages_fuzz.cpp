// Feeds arbitrary bytes to the level catalogue as "stages.xml", then asks
// every query for every level, stage and game type it holds.

#include <cstdint>
#include <cstdlib>

#include "engine/files/fileregistry.h"
#include "game/player/stages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = "stages.xml";
    KS50::RegisterMemoryFile(path, data, size);
    TStages stages;
    stages.Load(path);
    const int32_t count = stages.LevelCount();
    for (int32_t i = 0; i <= count; ++i)
        if ((stages.LevelByIndex(i) == nullptr) != (i == count)) std::abort();
    const auto stageCount = static_cast<int32_t>(stages.m_stages.size());
    for (int32_t s = 0; s <= stageCount; ++s)
        if (stages.GlobalLevelIndex(s, 0) > count) std::abort();
    for (const GameTypeSettings& settings : stages.m_gameTypeSettings)
        if (stages.FindGameTypeSettings(settings.m_gameType) == nullptr) std::abort();
    for (size_t pair = 0; pair < TStages::kBackPairsUsed; ++pair)
        stages.BackPair(pair);
    KS50::RegisterMemoryFile(path, nullptr, 0);
    return 0;
}
