/*
 * Runs a frame-sequence animation one tick at a time. StepFrame counts ticks and moves to the next
 * frame once the current frame's delay has passed. PassLastFrame then holds the last frame, wraps
 * to frame 0 or finishes. The constructor leaves the animation finished, and `stopped` starts
 * true, so StepFrame does nothing until Reset clears both.
 */
#include "animobject2.h"

AnimObject2::AnimObject2() {
    finished = true;
}

void AnimObject2::Load(const std::string& fileName) {
    (void)fileName;
}

void AnimObject2::LoadFromIni(const IniFile_t& sections) {
    (void)sections;
}

void AnimObject2::SetPositionInt(int32_t newX, int32_t newY) {
    SetPosition(static_cast<float>(newX), static_cast<float>(newY));
}

void AnimObject2::SetPosition(float newX, float newY) {
    x = newX;
    y = newY;
    OnPositionChanged();
}

void AnimObject2::Reset() {
    totalTicks = 0;
    currentFrame = startFrame;
    heldOnLast = false;
    stopped = false;
    finished = false;
    frameTicks = 0;
}

void AnimObject2::CopyFrom(const AnimObject2& other) {
    (void)other;
}

void AnimObject2::StepFrame() {
    if (stopped || finished || frames.empty()) return;
    ++totalTicks;
    ++frameTicks;
    // The finish is marked on the tick that reaches the limit, but that tick still goes on to
    // advance the frame.
    if (tickLimit != 0.0f && tickLimit <= static_cast<float>(totalTicks)) finished = true;
    // frameTicks is at least 1 here, so a frame with a delay of 0, or with no entry, moves on
    // every tick. With a delay of 3 the frame shows for three ticks and moves on at the third.
    if (frameTicks < CurrentDelay()) return;
    ++currentFrame;
    frameTicks = 0;
    if (currentFrame >= static_cast<int32_t>(frames.size())) PassLastFrame();
}

int32_t AnimObject2::CurrentDelay() const {
    const bool listed =
        currentFrame >= 0 && currentFrame < static_cast<int32_t>(frameDelays.size());
    return listed ? frameDelays[static_cast<size_t>(currentFrame)] : 0;
}

void AnimObject2::PassLastFrame() {
    const int32_t last = static_cast<int32_t>(frames.size()) - 1;
    // stayOnLast wins over loop. The frame stays on the last one, but nothing is stopped or
    // finished, so the ticks keep counting.
    if (stayOnLast) {
        currentFrame = last;
        heldOnLast = true;
    } else if (loop) {
        // This wraps to frame 0, not to startFrame.
        currentFrame = 0;
    } else {
        currentFrame = last;
        finished = true;
    }
}
