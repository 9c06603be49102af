// Timed tasks on a clock the test sets by hand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/base/clock.h"
#include "engine/script/animtask.h"
#include "platform/os/timer.h"

using namespace KS50;

namespace {

// Counts its steps; answers `result`.
class CountingTask : public TAnimTask {
public:
    using TAnimTask::TAnimTask;
    // Each step counts itself, runs the hook and answers result; Run goes on only while this
    // answers true.
    bool Animate() override {
        ++runs;
        if (onAnimate) onAnimate();
        return result;
    }
    int runs = 0;
    // When false, Run stops after this step and answers false.
    bool result = true;
    // Lets a test move the clock while a step is running, to give the step a cost.
    std::function<void()> onAnimate;
};

// A paused clock shows exactly the time it is given.
struct TestClock {
    // Each TestClock owns a fresh clock, so the cases in a loop never share time.
    std::shared_ptr<TClock> clock = TClock::Create();
    void Set(uint32_t milliseconds) { clock->SetTime(milliseconds); }
};

} // namespace

// At creation the elapsed time is 0: the task is due exactly now.
TEST(AnimTask, ANewTaskIsReadyAtOnceInTheUpdatePassOnly) {
    TestClock time;
    time.Set(500);
    CountingTask task(time.clock);
    EXPECT_TRUE(task.IsReady(0));
    EXPECT_FALSE(task.IsReady(1));
    EXPECT_EQ(task.GetElapsed(), 0);
}

// Schedule at 100000 with a period of 10 makes the task due at 100010.
TEST(AnimTask, AStoppedTaskIsNeverReadyUntilScheduled) {
    TestClock time;
    CountingTask task(time.clock);
    task.Stop();
    time.Set(100000);
    EXPECT_FALSE(task.IsReady(0));
    EXPECT_FALSE(task.IsReady(1));
    EXPECT_EQ(task.GetElapsed(), -1);
    task.Schedule(10, TAnimTask::kScheduleFixedRate);
    EXPECT_FALSE(task.IsReady(0));
    time.Set(100010);
    EXPECT_TRUE(task.IsReady(0));
}

// With late = 1000 the clock shows 1100, and the steps at 100 through 1000 make 10 runs, with 1100
// due next. With late = 1500 the clock shows 1600, more than a second behind: the backlog is
// dropped, one step runs, and the next due time is 1600 + 100 = 1700.
TEST(AnimTask, CatchUpReplaysMissedStepsUpToOneSecond) {
    struct Case {
        uint32_t late;
        int runs;
        uint32_t nextDue;
    };
    // Scheduled at 0 for 100: due 100. 350 late: steps at 100, 200, 300, 400.
    const Case cases[] = {{0, 1, 200}, {350, 4, 500}, {1000, 10, 1100}, {1500, 1, 1700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        TestClock time;
        CountingTask task(time.clock);
        task.Schedule(100, TAnimTask::kScheduleCatchUp);
        time.Set(100 + c.late);
        ASSERT_TRUE(task.IsReady(0));
        EXPECT_TRUE(task.Run());
        EXPECT_EQ(task.runs, c.runs);
        time.Set(c.nextDue - 1);
        EXPECT_FALSE(task.IsReady(0));
        time.Set(c.nextDue);
        EXPECT_TRUE(task.IsReady(0));
    }
}

// The task is due at 100, and the run starts at 150. Fixed rate keeps the grid at 100 + 100 = 200.
// From run counts from the start of the run, 150 + 100 = 250, not from its end at 190. Once leaves
// the due time at 100.
TEST(AnimTask, ModesPlaceTheNextDueTime) {
    struct Case {
        const char* name;
        int32_t mode;
        uint32_t nextDue; // after a run that starts at 150 and costs 40
    };
    const Case cases[] = {{"fixed rate", TAnimTask::kScheduleFixedRate, 200},
                          {"from run", TAnimTask::kScheduleFromRun, 250},
                          {"once", TAnimTask::kScheduleOnce, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock time;
        CountingTask task(time.clock);
        task.Schedule(100, c.mode);
        time.Set(150);
        // The step moves the clock to 190, so the run costs 40.
        task.onAnimate = [&] { time.Set(190); };
        EXPECT_TRUE(task.Run());
        EXPECT_EQ(task.runs, 1);
        time.Set(c.nextDue - 1);
        EXPECT_FALSE(task.IsReady(0));
        time.Set(c.nextDue);
        EXPECT_TRUE(task.IsReady(0));
    }
}

// At 500 a catch-up task has several steps due, but the first false stops the run.
TEST(AnimTask, AFalseStepEndsTheRunAtOnce) {
    TestClock time;
    CountingTask task(time.clock);
    task.Schedule(100, TAnimTask::kScheduleCatchUp);
    task.result = false;
    time.Set(500);
    EXPECT_FALSE(task.Run());
    EXPECT_EQ(task.runs, 1);
}

// The FakeTimer drives the resumed clock. The 60 ms before the pause and the 40 ms after it add up
// to the period of 100; the 5000 ms while paused do not count.
TEST(AnimTask, APausedClockHoldsTheTask) {
    platform::FakeTimer timer(1000);
    auto clock = TClock::Create();
    clock->Resume();
    CountingTask task(clock);
    task.Schedule(100, TAnimTask::kScheduleFixedRate);
    timer.Advance(60);
    clock->Pause();
    timer.Advance(5000);
    EXPECT_FALSE(task.IsReady(0));
    clock->Resume();
    timer.Advance(40);
    EXPECT_TRUE(task.IsReady(0));
}

// 0xFFFFFFF0 + 0x20 wraps to 0x10, so the due time is compared across the wrap.
TEST(AnimTask, TimesWrap) {
    TestClock time;
    time.Set(0xFFFFFFF0u);
    CountingTask task(time.clock);
    task.Schedule(0x20, TAnimTask::kScheduleFixedRate);
    time.Set(0x0Fu);
    EXPECT_FALSE(task.IsReady(0));
    EXPECT_EQ(task.GetElapsed(), -1); // one millisecond before the due time
    time.Set(0x10u);
    EXPECT_TRUE(task.IsReady(0));
}

// The task is due 30 ms ahead on the first clock. Moving it to the second clock, showing 50, keeps
// that gap by making it due at 80. Moving it to the platform timer at 7 keeps the gap of -30 as
// well.
TEST(AnimTask, SetClockKeepsTheTimeToTheDueTime) {
    platform::FakeTimer timer(7);
    TestClock first, second;
    first.Set(1000);
    second.Set(50);
    CountingTask task(first.clock);
    task.Schedule(30, TAnimTask::kScheduleFixedRate);
    task.SetClock(second.clock);
    EXPECT_EQ(task.GetElapsed(), -30);
    task.SetClock(nullptr);
    EXPECT_EQ(task.GetElapsed(), -30); // now on the platform timer
}
