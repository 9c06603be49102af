/*
 * Counts the shows and runs the first-show hook before the first count.
 */
#include "game/board/gamebase.h"

void TGameBase::OnShow() {
    if (showCount == 0) OnFirstShow();
    ++showCount;
}
