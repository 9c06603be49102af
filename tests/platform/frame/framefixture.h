#pragma once
// A main window for each test, and small helpers around the message queue.

#include "platform/frame/framelayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

union SDL_Event;

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every message that waits now, removed from the queue.
    std::vector<platform::Message> Drain();
    // Pushes an SDL event as the window system would send it.
    static void Push(SDL_Event event);
    // Clears the back buffer to a colour and reads one pixel (top-left origin) back.
    static uint32_t ClearAndReadPixel(uint8_t red, uint8_t green, uint8_t blue, int32_t x,
                                      int32_t y);

    platform::FrameLayer& layer = platform::FrameLayer::Get();
};
