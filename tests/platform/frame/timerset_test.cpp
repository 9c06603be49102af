// The window's timers as Timer messages from the frame layer's queue.

#include "framefixture.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <map>

using platform::Message;
using platform::MessageType;

namespace {

class TimerTest : public FrameFixture {
protected:
    // Pumps for the given time and counts Timer messages per timer id.
    std::map<uint32_t, int> CountTicks(uint32_t milliseconds) {
        std::map<uint32_t, int> ticks;
        const uint32_t start = SDL_GetTicks();
        while (SDL_GetTicks() - start < milliseconds) {
            for (const Message& message : Drain())
                if (message.type == MessageType::Timer) ++ticks[message.timerId];
            SDL_Delay(2);
        }
        return ticks;
    }
};

} // namespace

TEST_F(TimerTest, TicksArriveAboutEveryPeriod) {
    layer.SetTimer(1, 30);
    layer.SetTimer(9, 100);
    std::map<uint32_t, int> ticks = CountTicks(400);
    // About 13 and 4; the bounds only catch a timer that is dead or runs wild.
    EXPECT_GE(ticks[1], 6);
    EXPECT_LE(ticks[1], 15);
    EXPECT_GE(ticks[9], 2);
    EXPECT_LE(ticks[9], 5);

    layer.KillTimer(1);
    ticks = CountTicks(100);
    EXPECT_EQ(ticks[1], 0);
    EXPECT_GE(ticks[9], 1) << "killing one timer leaves the other running";
}

TEST_F(TimerTest, SettingAgainRestartsWithTheNewPeriod) {
    layer.SetTimer(4, 20);
    layer.SetTimer(4, 400);
    EXPECT_EQ(CountTicks(200)[4], 0);
}

TEST_F(TimerTest, AKilledTimersWaitingTickIsDropped) {
    layer.SetTimer(5, 10);
    SDL_Delay(50);
    layer.KillTimer(5);
    EXPECT_EQ(CountTicks(30)[5], 0);
}

TEST_F(TimerTest, ASlowLoopGetsOneTickNotABacklog) {
    layer.SetTimer(2, 10);
    SDL_Delay(200);
    int ticks = 0;
    for (const Message& message : Drain())
        ticks += message.type == MessageType::Timer;
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 2);
}
