#pragma once
// A renderer whose device is a recording device, with the log captured.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/support/tempfolder.h"

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The whole log so far.
    std::string Log() const;
    // How often `text` stands in the log.
    int CountInLog(const std::string& text) const;

    testsupport::TempFolder logs;
    platform::gpu::RecordingDevice device;
    KS50::TRenderer* renderer = nullptr;
    KS50::TRendererImpl* impl = nullptr;
};
