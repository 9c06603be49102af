/*
 * Builds the reward list from XML through a table that maps type names to factories, then runs
 * every listed reward through checks, resets and teardown. Loading appends to the list without
 * clearing it, so a second file's rewards follow the first's; FreeRewards destroys them all.
 */
#include "rewards.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/support/xmlhelpers.h"

namespace {

template <class T> std::unique_ptr<TReward> Make() {
    return std::make_unique<T>();
}

struct RewardType {
    const char* name;
    std::unique_ptr<TReward> (*make)();
};

// Matching is exact and case-sensitive, and CreateReward takes the first entry whose name matches.
constexpr RewardType kRewardTypes[] = {
    {"scores", &Make<TRewardScores>},           {"pairs10", &Make<TRewardRemovePairs10sec>},
    {"percent", &Make<TRewardPercentComplete>}, {"removecolls", &Make<TRewardRemoveColls>},
    {"3stars", &Make<TReward3StarsCount>},      {"hint", &Make<TRewardNotUseHint>},
    {"shuffle", &Make<TRewardNotUseShuffle>},
};

} // namespace

TRewardList& GetRewards() {
    static TRewardList rewards;
    return rewards;
}

std::unique_ptr<TReward> CreateReward(const std::string& type) {
    for (const RewardType& known : kRewardTypes)
        if (type == known.name) return known.make();
    return nullptr;
}

void ReadRewardList(TiXmlElement* root) {
    std::vector<TiXmlElement*> elements;
    XmlChildren(root, "reward", elements);
    for (TiXmlElement* element : elements) {
        std::unique_ptr<TReward> reward = CreateReward(GetXmlString(element, "type", ""));
        if (!reward) continue;
        reward->Load(element);
        GetRewards().push_back(std::move(reward));
    }
}

void LoadRewards(const std::string& fileName) {
    TiXmlDocument* document = nullptr;
    // The reader logs a file it cannot read.
    if (TiXmlElement* root = LoadXmlFile(fileName, document)) ReadRewardList(root);
    DeleteXmlDocument(document);
    // Every listed reward reloads its pictures, including any added by an earlier load.
    for (const auto& reward : GetRewards())
        reward->ReloadImages();
}

bool CheckRewards(std::vector<TReward*>& earned, const TRewardConnector& totals) {
    for (const auto& reward : GetRewards()) {
        const int32_t kind = reward->Kind();
        // Both kind values the shown classes report pass this filter. The earned vector is not
        // cleared first, so entries the caller passed in stay in front and count toward the
        // result.
        if ((kind == 1 || kind == 2) && reward->Check(totals)) earned.push_back(reward.get());
    }
    return !earned.empty();
}

void ResetRewards() {
    for (const auto& reward : GetRewards())
        reward->Reset();
}

void FreeRewards() {
    GetRewards().clear();
}
