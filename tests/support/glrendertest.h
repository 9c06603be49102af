#pragma once
// A real GL window with the renderer on it, for tests that draw a frame and
// read it back.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/renderer.h"
#include "platform/gpu/device.h"
#include "tests/support/fakescreen.h"

namespace testsupport {

class GlRenderTest : public ::testing::Test {
protected:
    GlRenderTest(const char* title, int32_t width, int32_t height);

    void SetUp() override;
    void TearDown() override;

    // Starts a frame on a black back buffer and enters 2D.
    void BeginBlackFrame();
    // Sends what the draw cache holds, reads the back buffer, and ends the frame.
    std::vector<uint32_t> EndFrame();
    // One whole frame on black with what `draw` draws, as read back.
    std::vector<uint32_t> Frame(const std::function<void()>& draw);
    // The back buffer as it stands.
    std::vector<uint32_t> Read();
    uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const;

    const char* const title;
    const int32_t width, height;
    // Letterbox offset and viewport scale; none unless a test sets them.
    FakeScreen screen;
    platform::gpu::Device* device = nullptr;
    KS50::TRenderer* renderer = nullptr;
};

} // namespace testsupport
