/*
 * Drives TClock against a fake platform timer with scripted steps, then checks its type identity
 * and shared ownership, and last reads it against the real millisecond timer. Each Script gives
 * the fake timer's starting reading and a list of steps. Play runs the steps in order on a fresh
 * clock and traces the script name and step index, so a failure points at one step. Small helpers
 * build the steps so each script reads as a sequence.
 */
#include "engine/base/clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/os/timer.h"

using namespace KS50;

namespace {
// One step of a clock script: advance the timer, call an operation, or check.
struct Step {
    enum Kind { Advance, Resume, Pause, Stop, SetTime, Expect } kind;
    uint32_t value = 0;       // milliseconds to advance, time to set or to expect
    bool pauseResult = false; // for Pause
};

struct Script {
    const char* name;
    uint32_t timerStart;
    std::vector<Step> steps;
};

void Play(const Script& script) {
    SCOPED_TRACE(script.name);
    platform::FakeTimer timer(script.timerStart);
    const auto clock = TClock::Create();
    // The step index traced here is the position in the script's steps vector.
    for (size_t i = 0; i < script.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = script.steps[i];
        switch (step.kind) {
        case Step::Advance:
            timer.Advance(step.value);
            break;
        case Step::Resume:
            clock->Resume();
            break;
        case Step::Pause:
            EXPECT_EQ(clock->Pause(), step.pauseResult);
            break;
        case Step::Stop:
            clock->Stop();
            break;
        case Step::SetTime:
            clock->SetTime(step.value);
            break;
        case Step::Expect:
            EXPECT_EQ(clock->GetTime(), step.value);
            break;
        }
    }
}

Step Advance(uint32_t ms) {
    return {Step::Advance, ms};
}
Step Expect(uint32_t ms) {
    return {Step::Expect, ms};
}
Step Set(uint32_t ms) {
    return {Step::SetTime, ms};
}
// The scripts expect true when the clock was already paused or stopped, and false when it was
// running.
Step Pause(bool wasPaused) {
    return {Step::Pause, 0, wasPaused};
}
// Resume and Stop carry no value; their value stays 0.
const Step kResume{Step::Resume};
const Step kStop{Step::Stop};
} // namespace

TEST(Clock, Scripts) {
    // Worked examples. In "two pauses in a row", 100 ms run, 50 paused, 10 run, 70 paused and 5
    // run add up to 115. A clock never resumed still shows a set time, but its first resume starts
    // from 0. In the first wrap script the timer starts at 0xFFFFFF00, and after 0x80 plus 0x180
    // ms it has crossed 2^32. The expected 0x200 is the unsigned difference across that wrap.
    const Script scripts[] = {
        {"new clock waits for its first resume",
         1000,
         {Expect(0), Advance(700), Expect(0), kResume, Expect(0), Advance(1000), Expect(1000)}},
        {"pause, wait, resume continues from the frozen time",
         5,
         {kResume, Advance(1000), Pause(false), Advance(500), Expect(1000), Pause(true),
          Advance(100), kResume, Expect(1000), Advance(200), Expect(1200)}},
        {"two pauses in a row count once",
         0,
         {kResume, Advance(100), Pause(false), Advance(50), kResume, Advance(10), Pause(false),
          Advance(70), kResume, Advance(5), Expect(115)}},
        {"resume while running changes nothing",
         0,
         {kResume, Advance(300), kResume, Advance(200), Expect(500)}},
        {"stop shows 0 and the next resume starts from 0",
         0,
         {kResume, Advance(800), kStop, Expect(0), Advance(400), Expect(0), Pause(true), kResume,
          Expect(0), Advance(250), Expect(250)}},
        {"set time on a paused clock holds until resumed",
         0,
         {Set(5000), Expect(5000), Advance(900), Expect(5000), kResume, Expect(0)}},
        {"set time on a started, paused clock",
         0,
         {kResume, Advance(10), Pause(false), Set(5000), Advance(900), Expect(5000), kResume,
          Advance(300), Expect(5300)}},
        {"set time on a running clock keeps it running",
         0,
         {kResume, Advance(40), Set(5000), Expect(5000), Advance(25), Expect(5025)}},
        {"timer wraps while running",
         0xFFFFFF00u,
         {kResume, Advance(0x80), Expect(0x80), Advance(0x180), Expect(0x200)}},
        {"timer wraps while paused",
         0xFFFFFFF0u,
         {kResume, Advance(10), Pause(false), Advance(100), kResume, Advance(7), Expect(17)}},
    };
    for (const Script& script : scripts)
        Play(script);
}

// IsA and IsKindOf take a class id pointer. Any other address, and null, must be refused.
TEST(Clock, IdentityAndSharing) {
    const auto clock = TClock::Create();
    EXPECT_STREQ(clock->GetClassName(), "TClock");
    EXPECT_TRUE(clock->IsA(TClock::ClassId()));
    EXPECT_TRUE(clock->IsKindOf(TClock::ClassId()));
    static const char otherClass = 0;
    EXPECT_FALSE(clock->IsA(&otherClass));
    EXPECT_FALSE(clock->IsKindOf(nullptr));

    const std::shared_ptr<TClock> again = clock->shared_from_this();
    EXPECT_EQ(again.get(), clock.get());
    // The count is 2 because the pointer from shared_from_this shares ownership with the one from
    // Create.
    EXPECT_EQ(clock.use_count(), 2);
}

// Bounded by readings of the platform's millisecond timer taken around it.
TEST(Clock, RunsOnTheRealTimerInMilliseconds) {
    const auto clock = TClock::Create();
    const uint32_t before = platform::GetMilliseconds();
    clock->Resume();
    const uint32_t resumed = platform::GetMilliseconds();
    // The loop spins until at least 5 real milliseconds have passed since the reading taken after
    // Resume. The unsigned subtraction stays right across a timer wrap.
    while (platform::GetMilliseconds() - resumed < 5)
        std::this_thread::yield();
    const uint32_t shown = clock->GetTime();
    EXPECT_GE(shown, 5u);
    // The clock began after the reading named before, so it can never show more than the time
    // elapsed since that reading.
    EXPECT_LE(shown, platform::GetMilliseconds() - before);
}
