#pragma once
// A texture for unit tests of drawing code: it keeps the draw records it is
// handed and serves its own pixels to locks.

#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/render/drawparams.h"
#include "engine/render/texture.h"
#include "tests/support/stubtexture.h"

namespace testsupport {

class RecordingTexture : public StubTexture {
public:
    RecordingTexture(int32_t width, int32_t height)
        : pixels(static_cast<size_t>(width) * height), m_width(width), m_height(height) {}

    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    void Draw(const KS50::TDrawParams& params) override { draws.push_back(params); }
    bool Lock(KS50::TColor32*& out, int32_t& pitch, int32_t mode = 0) override {
        lastLockMode = mode;
        out = nullptr;
        pitch = 0;
        if (lockFails) return false;
        ++locks;
        out = pixels.data();
        pitch = m_width;
        return true;
    }
    void Unlock() override { ++unlocks; }

    std::vector<KS50::TDrawParams> draws;
    std::vector<KS50::TColor32> pixels; // row by row
    bool lockFails = false;
    int locks = 0, unlocks = 0;
    int32_t lastLockMode = -1;

private:
    int32_t m_width, m_height;
};

} // namespace testsupport
