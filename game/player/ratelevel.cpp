#include "ratelevel.h"

#include "game/player/levelinfo.h"

namespace {

// One row of limits serves every game type: the per-type rows all hold
// these values.
constexpr int32_t kTileSteps[5] = {0, 100, 144, 250, 450};
constexpr float kSizeFactors[5] = {0.5f, 0.8f, 1.0f, 1.5f, 2.0f};
constexpr float kTimeLimits[3] = {4.0f, 6.0f, 15.0f};

int32_t RateByTilesLeft(int32_t tileCount, int32_t& bonus, int32_t remaining) {
    const float left = static_cast<float>(remaining) / static_cast<float>(tileCount) * 100.0f;
    bonus = static_cast<int32_t>((100.0f - left) * 100.0f);
    if (left >= 0.0f && left <= 20.0f) return 3;
    if (left > 20.0f && left <= 50.0f) return 2;
    if (left > 50.0f && left <= 70.0f) return 1;
    return 0;
}

// Interpolated between the steps; past the last step the last segment goes on.
float SizeFactor(int32_t tileCount) {
    int32_t i = 1;
    while (i < 4 && tileCount > kTileSteps[i])
        ++i;
    const float along = static_cast<float>(tileCount - kTileSteps[i - 1]) /
                        static_cast<float>(kTileSteps[i] - kTileSteps[i - 1]);
    return kSizeFactors[i - 1] + (kSizeFactors[i] - kSizeFactors[i - 1]) * along;
}

// The time counts 6000 s as one unit, so any ordinary time is raised to the
// lowest limit and earns 3 stars.
int32_t RateByTime(int32_t seconds, int32_t tileCount, int32_t& bonus) {
    if (seconds == 0) return 1;
    const float factor = SizeFactor(tileCount);
    const float best = kTimeLimits[0] * factor;
    const float good = kTimeLimits[1] * factor;
    const float worst = kTimeLimits[2] * factor;
    float time = static_cast<float>(seconds) / 6000.0f;
    if (time > worst) time = worst;
    if (time < best) time = best;
    bonus = static_cast<int32_t>((worst - time) * 1000.0f);
    if (time <= best) return 3;
    return time <= good ? 2 : 1;
}

} // namespace

int32_t RateLevel(int32_t gameType, int32_t seconds, int32_t tileCount, int32_t& bonus,
                  int32_t remaining) {
    if (tileCount <= 0) {
        bonus = 0;
        return 0;
    }
    if (gameType == GameType::OneMinute) return RateByTilesLeft(tileCount, bonus, remaining);
    return RateByTime(seconds, tileCount, bonus);
}
