#pragma once
// The rewards catalogue and the running totals that earn rewards. For now
// nothing is read and the totals are plain counters.

#include "engine/base/kstring.h"

// Loads the catalogue; FreeRewards empties it.
void LoadRewards(const KS50::KString& path);
void FreeRewards();

class TRewardConnector {
public:
    enum TTotal { CurrentScore, Pairs, CompletedLevels, Spare, TotalCount };
    static void SetTotal(TTotal total, int value);
    static int GetTotal(TTotal total);
};
