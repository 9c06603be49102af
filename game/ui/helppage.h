#pragma once
// One page of the help dialog: positioned text blocks from the text table and
// pictures, read from a "Page%d" section of "help.txt".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "game/objects/staticimage.h"

class IniSection;

struct THelpText {
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::u16string text;
    // As TSimpleTextImage::SetAlign takes it.
    int32_t alignment = 0;
    KS50::TColor colour;
    // Empty means "default".
    std::string font;
};

struct THelpImage {
    int32_t x = 0, y = 0;
    std::unique_ptr<StaticImage> image;
};

class THelpPage {
public:
    // "DX", "DY", then "Text%d" and "Image%d" keys from 0 up to the first
    // missing or empty one. A line with too few fields is skipped with one
    // log line naming the page and the key.
    void Read(const IniSection& section, int32_t pageNumber);

    int32_t dx = 0, dy = 0;
    std::vector<THelpText> texts;
    std::vector<THelpImage> images;

private:
    bool ReadText(const std::vector<std::string>& fields);
    bool ReadImage(const std::vector<std::string>& fields);
};
