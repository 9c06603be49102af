/*
 * Checks RateLevel against a table of rows. Each row gives a game type, seconds, tile count and
 * tiles left. RateLevel's result is the star count, and it writes the bonus through its reference
 * argument. The type 21 rows vary the tiles left, while the other rows vary the time. Every row
 * with a tile count of zero or below, such as {0, 300, -3}, expects no stars and a bonus of 0.
 */
#include "game/player/ratelevel.h"

#include <gtest/gtest.h>

TEST(RateLevelTest, StarsAndBonusByTimeOrByTilesLeft) {
    const struct {
        int32_t gameType, seconds, tileCount, remaining, stars, bonus;
    } cases[] = {
        {4, 0, 144, 0, 1, -7},        {4, 300, 144, 0, 3, 11000},   {4, 300, 200, 0, 3, 13905},
        {4, 300, 50, 0, 3, 7150},     {4, 300, 600, 0, 3, 26125},   {4, 40000, 144, 0, 1, 8333},
        {4, 40000, 250, 0, 2, 15833}, {4, 70000, 450, 0, 2, 18333}, {21, 0, 144, 28, 3, 8055},
        {21, 99, 144, 29, 2, 7986},   {21, 5, 144, 72, 2, 5000},    {21, 5, 144, 73, 1, 4930},
        {21, 5, 144, 101, 0, 2986},   {21, 5, 144, 144, 0, 0},      {0, 300, 144, 0, 3, 11000},
        {99, 40000, 144, 0, 1, 8333}, {4, 300, 0, 0, 0, 0},         {21, 5, 0, 0, 0, 0},
        {0, 300, -3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.gameType << ", " << c.seconds << " s, "
                                        << c.tileCount << " tiles, " << c.remaining << " left");
        int32_t bonus = -7; // a time of 0 leaves it as it is
        EXPECT_EQ(RateLevel(c.gameType, c.seconds, c.tileCount, bonus, c.remaining), c.stars);
        EXPECT_EQ(bonus, c.bonus);
    }
}
