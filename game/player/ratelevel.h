#pragma once
// The stars and the bonus a finished level earns.

#include <cstdint>

// The one-minute game (type 21) is rated by the share of tiles left; every
// other type by the time against limits that grow with the layout's size.
// `bonus` is written except for a time of 0, which gives 1 star. A layout
// without tiles earns 0 stars and bonus 0.
int32_t RateLevel(int32_t gameType, int32_t seconds, int32_t tileCount, int32_t& bonus,
                  int32_t remaining);
