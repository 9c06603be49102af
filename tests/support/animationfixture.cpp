/*
 * Builds the test animation in three forms, the sheet picture, its XML and its ".anm" bytes, all
 * placing frames through AnimationFrameX and AnimationFrameY so every form agrees on where each
 * frame lies.
 */
#include "animationfixture.h"

#include <cstring>

namespace testsupport {

uint32_t AnimationFrameColor(int32_t frame) {
    // For frame 2, step is 40, giving red 50, green 210, blue 0x40; for frames 0 to 11 step is at
    // most 220, so neither channel leaves its byte.
    const auto step = static_cast<uint32_t>(frame) * 20u;
    return 0xFF000000u | (step + 10u) << 16 | (250u - step) << 8 | 0x40u;
}

int32_t AnimationFrameX(int32_t frame) {
    // Six frames to a row: frame 7 sits at x 8, y 8.
    return frame % 6 * kAnimationFrameSide;
}

int32_t AnimationFrameY(int32_t frame) {
    return frame / 6 * kAnimationFrameSide;
}

std::string AnimationSheetPng() {
    Picture sheet{6 * kAnimationFrameSide, 2 * kAnimationFrameSide, {}};
    // Four bytes per pixel; the twelve frames cover the whole 6 by 2 grid.
    sheet.bgra.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
    for (int32_t frame = 0; frame < kAnimationFrames; ++frame)
        for (int32_t y = 0; y < kAnimationFrameSide; ++y)
            for (int32_t x = 0; x < kAnimationFrameSide; ++x) {
                const uint32_t color = AnimationFrameColor(frame);
                uint8_t* pixel =
                    &sheet.bgra[(static_cast<size_t>(AnimationFrameY(frame) + y) * sheet.width +
                                 AnimationFrameX(frame) + x) *
                                4];
                // The colour is copied in host byte order, which gives this channel order on
                // little-endian hosts.
                std::memcpy(pixel, &color, 4); // blue, green, red, alpha
            }
    return EncodePng(sheet);
}

std::string AnimationXml() {
    std::string xml = "<sequence name=\"fish\" source=\"fish.psd\">"
                      "<img name=\"fish.png\" w=\"48\" h=\"16\"/><framelist>";
    for (int32_t i = 0; i < kAnimationFrames; ++i)
        xml += "<frame x=\"" + std::to_string(AnimationFrameX(i)) + "\" y=\"" +
               std::to_string(AnimationFrameY(i)) + "\" w=\"8\" h=\"8\" regx=\"4\" regy=\"4\"/>";
    xml += "</framelist><timeline name=\"main\" frametime=\"50\">";
    for (int32_t i = 1; i <= kAnimationFrames; ++i)
        xml += "<keyframe frame=\"" + std::to_string(i) + (i == 7 ? "\" name=\"loop\"/>" : "\"/>");
    xml += "<keyframe jumpto=\"loop\"/><keyframe switchtotimeline=\"other\"/></timeline>"
           "<timeline name=\"other\" frametime=\"100\"><keyframe frame=\"12\"/></timeline>"
           "</sequence>";
    return xml;
}

AnmWriter& AnmWriter::Float(float value) {
    int32_t bits = 0;
    // The float's bits go out unchanged as a little-endian 32-bit integer.
    std::memcpy(&bits, &value, sizeof bits);
    return Int(bits);
}

std::string AnimationAnm(int32_t version) {
    AnmWriter out;
    out.Tag("ANIM").Int(0).Int(version).Str("fish").Str("fish.psd");
    out.Tag("IMGN").Int(0).Int(0).Int(48).Int(16);
    // Only version 1 has these four floats, and only versions above 1 add one float per frame.
    if (version == 1) out.Float(1.0f).Float(2.0f).Float(3.0f).Float(4.0f);
    out.Str("fish.png").Str("").Tag("FRMS").Int(kAnimationFrames);
    for (int32_t i = 0; i < kAnimationFrames; ++i) {
        out.Int(4).Int(4).Int(AnimationFrameX(i)).Int(AnimationFrameY(i)).Int(8).Int(8);
        if (version > 1) out.Float(1.0f);
        out.Float(-10000000.0f).Float(0).Float(0).Float(0).Float(0).Float(0);
        out.Str("f" + std::to_string(i)).Int(i == 0 ? 1 : 0);
        if (i == 0) out.Int(1).Int(2).Str("fin");
    }
    return out.bytes;
}

} // namespace testsupport
