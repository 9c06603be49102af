#pragma once
// Small pictures for the codec tests and benchmarks, encoded here with the
// libraries themselves so that no fixture file is needed.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Pixels in the engine's layout: blue, green, red, alpha, tightly packed.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;

    const uint8_t* At(int32_t x, int32_t y) const { return &bgra[(y * width + x) * 4]; }
};

// A picture whose every channel varies across it; alpha too unless opaque.
Picture MakePicture(int32_t width, int32_t height, bool opaque);

// A PNG of raw rows in the file's own sample format.
struct PngSpec {
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;         // height rows of packed samples, no filter bytes
    std::vector<uint8_t> palette;      // red, green, blue per entry
    std::vector<uint8_t> transparency; // the tRNS chunk's bytes, when not empty
    double gamma = 0.0;                // the gAMA chunk's value, when not 0
};
std::string EncodePng(const PngSpec& spec);
// An 8-bit RGBA PNG of the picture.
std::string EncodePng(const Picture& picture, bool interlaced = false);

// A lossless JPEG-2000 image; each component holds width * height samples.
struct Jpeg2000Spec {
    bool jp2 = true; // else a bare J2K code stream
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t precision = 8;
    bool grey = false; // the JP2 colour space: grey, else sRGB
    bool lastIsAlpha = false;
    std::vector<std::vector<int32_t>> components;
};
std::string EncodeJpeg2000(const Jpeg2000Spec& spec);
// Red, green, blue and, unless opaque, alpha components of the picture.
Jpeg2000Spec Jpeg2000Of(const Picture& picture, bool opaque, bool jp2);

// The same PNG rebuilt with a chunk's data replaced and its CRC made good.
std::string ReplacePngChunk(const std::string& png, const char* type, const std::string& data);

} // namespace testsupport
