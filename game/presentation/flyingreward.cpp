/*
 * Drives one reward picture through delay, shrink, pause and flight, with one Update per frame.
 * The constructor builds the arc path and gives the mover its pointer. WaitForDelay gates every
 * other step. The single TTween serves first as the scale animation and then as a plain timer for
 * the pause.
 */
#include "flyingreward.h"

#include <cmath>

#include "game/presentation/motionpath.h"
#include "game/presentation/soundsystem.h"

namespace {

constexpr float kStartScale = 1.5f;
constexpr float kShrinkTime = 0.3f;
constexpr float kPauseTime = 0.3f;
// Speed in path lengths a second: every flight takes 0.5 s.
constexpr float kSpeedPerLength = 2.0f;
constexpr const char* kSound = "getreward";

// The arc's last argument is a third of the straight-line distance: from (0,0) to (300,400) the
// distance is 500, which gives about 166.7.
std::unique_ptr<MotionPath> RewardArc(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const float d = std::hypot(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
    return MakeArcPath(x0, y0, x1, y1, d / 3.0f);
}

} // namespace

FlyingReward::FlyingReward(const StaticImage& source, int32_t x0, int32_t y0, int32_t x1,
                           int32_t y1, float delay)
    : delay(delay), path(RewardArc(x0, y0, x1, y1)), mover(path.get(), 0.0f) {
    image.CopyFrom(source, true);
    image.SetPosition(x0, y0, true);
    scale.Start(kStartScale, 1.0f, kShrinkTime, true);
    mover.speed = kSpeedPerLength * path->length;
    if (delay > 0.0f)
        image.visible = false;
    else
        PlayGameSound(kSound);
}

FlyingReward::~FlyingReward() = default;

bool FlyingReward::Update(float dt) {
    if (!WaitForDelay(dt)) return false;
    if (state == kShrinking) {
        // The scale is applied before advancing, so the first frame shown is drawn at 1.5.
        image.SetScale(scale.value);
        if (scale.Advance(dt)) {
            image.SetScale(1.0f);
            state = kWaiting;
            // From here the tween only times the 0.3 s pause, and its value is never applied to
            // the picture.
            scale.Start(0.0f, 1.0f, kPauseTime, true);
        }
    } else if (state == kWaiting) {
        if (scale.Advance(dt)) {
            state = kFlying;
            // The mover is reset when the flight starts, not when the record is made.
            mover.Reset();
        }
    } else if (state == kFlying) {
        mover.Update(dt);
        image.SetPositionF(mover.x, mover.y, true);
        if (mover.IsArrived()) {
            arrived = true;
            state = kArrived;
            return true;
        }
    }
    return arrived;
}

// False while the delay lasts; the update that ends it plays the sound and
// shows the picture.
bool FlyingReward::WaitForDelay(float dt) {
    if (delay <= 0.0f) return true;
    // On the update that ends the delay, the whole dt is then also spent on the shrink, not just
    // the part left over past zero.
    delay -= dt;
    if (delay > 0.0f) return false;
    PlayGameSound(kSound);
    delay = 0.0f;
    image.visible = true;
    return true;
}
