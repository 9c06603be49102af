#pragma once
// A platform facade over fresh platform data in the test process, with an
// event callback that records what reaches the game.

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/platformdata.h"

class PlatformFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends a message through the window procedure; returns whether it was handled.
    bool Send(const platform::Message& message);

    KS50::TPlatformData* data = nullptr;
    static std::vector<KS50::TPlatformEvent> events;
    static bool answer; // what the recording callback returns

private:
    static bool Record(KS50::TPlatformEvent* event);
};
