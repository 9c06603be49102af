#pragma once
// A 12-frame animation written by the tests: a 48x16 sheet of 8x8 frames,
// six across, each frame one colour of its own, described as XML or as an
// ".anm" file of version 1 or 2.

#include <cstdint>
#include <string>

#include "tests/support/imagefixtures.h"

namespace testsupport {

constexpr int32_t kAnimationFrames = 12;
constexpr int32_t kAnimationFrameSide = 8;

// The frame's colour as alpha, red, green, blue.
uint32_t AnimationFrameColor(int32_t frame);
// The frame's top-left corner in the sheet.
int32_t AnimationFrameX(int32_t frame);
int32_t AnimationFrameY(int32_t frame);
// The sheet as a PNG.
std::string AnimationSheetPng();
// The description naming the sheet "fish.png": the timeline "main" shows the
// frames 1 to 12 at 50 ms, frame 7 labelled "loop", then jumps to "loop" and
// switches to the timeline "other".
std::string AnimationXml();
// The same frames in the binary form; no script, so no timeline.
std::string AnimationAnm(int32_t version);

// Little-endian writing for ".anm" files.
class AnmWriter {
public:
    AnmWriter& Tag(const char* tag) {
        bytes.append(tag, 4);
        return *this;
    }
    AnmWriter& Int(int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i) & 0xFF));
        return *this;
    }
    AnmWriter& Float(float value);
    AnmWriter& Str(const std::string& text) {
        Int(static_cast<int32_t>(text.size()));
        bytes += text;
        return *this;
    }

    std::string bytes;
};

} // namespace testsupport
