#pragma once
// Running the first rows of a room's "Common" actions (or a find list's) on
// whoever carries them out: the room itself or its owner, which name the
// operations alike.

#include "game/scenes/baseroom.h"

// Unlock, lock, visible, hide, activate: each table that has a row, at the
// point (0, 0) and with the number 0.
template <typename Actions, typename Target>
void RunFirstRows(const Actions& actions, Target& target) {
    if (!actions.unlock.empty()) target.OnUnlockAfterClick(actions.unlock[0], 0, 0);
    if (!actions.lock.empty()) target.OnLockAfterClick(actions.lock[0], 0, 0);
    if (!actions.visible.empty()) target.OnVisibleAfterClick(actions.visible[0], 0, 0, 0);
    if (!actions.hide.empty()) target.OnHideAfterClick(actions.hide[0], 0, 0, 0);
    if (!actions.activate.empty()) target.OnActivateAfterClick(actions.activate[0], 0, 0, 0);
}
