#pragma once
// The six game variants, each a layout of its own. Bottom-remove and
// crossed lines play as the plain game for now.

#include "game/layout.h"
#include "game/layoutfindnumber.h"
#include "game/layoutlogicpair.h"
#include "game/layoutoneminute.h"
#include "game/layoutsolitare3.h"

class LayoutBottomRemoveBuyOne_t : public Layout_t {};
class LayoutCrossedLines_t : public Layout_t {};
