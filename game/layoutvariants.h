#pragma once
// The six game variants, each a layout of its own. For now each plays as the
// plain game; only the one-minute variant has its time limit, which the
// board asks every frame.

#include "game/layout.h"

class LayoutLogicPair_t : public Layout_t {};
class LayoutSolitare3_t : public Layout_t {};
class LayoutFindNumber_t : public Layout_t {};
class LayoutBottomRemoveBuyOne_t : public Layout_t {};
class LayoutOneMinute_t : public Layout_t {
public:
    static constexpr double kTimeLimit = 60.0;
    // A clock of exactly 60 s is time up.
    bool TimeIsUp() override { return double(clock) >= kTimeLimit; }
};
class LayoutCrossedLines_t : public Layout_t {};
