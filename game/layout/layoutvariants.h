#pragma once
// The six game variants, each a layout of its own.

#include "game/layout.h"
#include "game/layoutbottomremovebuyone.h"
#include "game/layoutcrossedlines.h"
#include "game/layoutfindnumber.h"
#include "game/layoutlogicpair.h"
#include "game/layoutoneminute.h"
#include "game/layoutsolitare3.h"
