#pragma once
// The six game variants, each a layout of its own.

#include "game/layout/layout.h"
#include "game/layout/layoutbottomremovebuyone.h"
#include "game/layout/layoutcrossedlines.h"
#include "game/layout/layoutfindnumber.h"
#include "game/layout/layoutlogicpair.h"
#include "game/layout/layoutoneminute.h"
#include "game/layout/layoutsolitare3.h"
