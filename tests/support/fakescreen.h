#pragma once
// A platform screen whose letterbox offset and viewport scale a test sets.

#include "engine/render/platformscreen.h"

class FakeScreen : public KS50::TPlatformScreen {
public:
    std::pair<int32_t, int32_t> GetLetterboxOffset() const override { return offset; }
    bool GetViewportScale(float& value) const override {
        value = scale;
        return scaling;
    }
    void SetViewportScale(float value) override { scale = value; }

    std::pair<int32_t, int32_t> offset{0, 0};
    bool scaling = false;
    float scale = 1.0f;
};
