/*
 * The catalogue functions only record their calls by name. The totals hold the only data: one int
 * per TTotal in `g_totals`, each starting at 0.
 */
#include "game/rewards.h"

#include "engine/base/format.h"
#include "game/standincalls.h"

namespace {
int g_totals[TRewardConnector::TotalCount] = {};
} // namespace

void LoadRewards(const KS50::KString& path) {
    NoteStandInCall("LoadRewards", path);
}

void FreeRewards() {
    NoteStandInCall("FreeRewards");
}

void TRewardConnector::SetTotal(TTotal total, int value) {
    NoteStandInCall("TRewardConnector::SetTotal", KS50::Format("%d=%d", int(total), value));
    // `total` is used as an index unchecked, so it must be below TotalCount.
    g_totals[total] = value;
}

int TRewardConnector::GetTotal(TTotal total) {
    return g_totals[total];
}
