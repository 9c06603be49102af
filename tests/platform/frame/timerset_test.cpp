// The window's timers as Timer messages from the frame layer's queue, on a
// fake clock.

#include "framefixture.h"
#include "platform/os/timer.h"

#include <gtest/gtest.h>

#include <map>

using platform::Message;
using platform::MessageType;

namespace {

class TimerTest : public FrameFixture {
protected:
    // Steps the clock a millisecond at a time, pumping after each step, and
    // counts Timer messages per timer id.
    std::map<uint32_t, int> CountTicks(uint32_t milliseconds) {
        std::map<uint32_t, int> ticks;
        for (uint32_t step = 0; step < milliseconds; ++step) {
            clock.Advance(1);
            for (const Message& message : Drain())
                if (message.type == MessageType::Timer) ++ticks[message.timerId];
        }
        return ticks;
    }

    // Near the wrap of the millisecond count, so that every test crosses it.
    platform::FakeTimer clock{0xFFFFFF00u};
};

} // namespace

TEST_F(TimerTest, TicksArriveEveryPeriod) {
    layer.SetTimer(1, 30);
    layer.SetTimer(9, 100);
    layer.SetTimer(3, 1); // raised to the ten-millisecond minimum
    std::map<uint32_t, int> ticks = CountTicks(400);
    EXPECT_EQ(ticks[1], 13);
    EXPECT_EQ(ticks[9], 4);
    EXPECT_EQ(ticks[3], 40);

    layer.KillTimer(1);
    ticks = CountTicks(100);
    EXPECT_EQ(ticks[1], 0);
    EXPECT_EQ(ticks[9], 1) << "killing one timer leaves the other running";
}

TEST_F(TimerTest, SettingAgainRestartsWithTheNewPeriod) {
    layer.SetTimer(4, 20);
    clock.Advance(10);
    layer.SetTimer(4, 400);
    EXPECT_EQ(CountTicks(399)[4], 0);
    EXPECT_EQ(CountTicks(1)[4], 1);
}

TEST_F(TimerTest, AKilledTimersWaitingTickIsDropped) {
    layer.SetTimer(5, 10);
    clock.Advance(10);
    Message waiting;
    ASSERT_TRUE(layer.PeekMessage(waiting, false));
    ASSERT_EQ(waiting.type, MessageType::Timer);
    layer.KillTimer(5);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(CountTicks(30)[5], 0);
}

TEST_F(TimerTest, ASlowLoopGetsOneTickNotABacklog) {
    layer.SetTimer(2, 10);
    clock.Advance(205);
    int ticks = 0;
    for (const Message& message : Drain())
        ticks += message.type == MessageType::Timer;
    EXPECT_EQ(ticks, 1);
    // The timer keeps its beat: the next tick is due at 210, not 215.
    EXPECT_EQ(CountTicks(4)[2], 0);
    EXPECT_EQ(CountTicks(1)[2], 1);
}
