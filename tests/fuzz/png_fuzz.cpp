// Feeds arbitrary bytes to the PNG decoder as a file; a decoded image must
// hold all the pixels it reports.

#include <cstdint>

#include "engine/render/pngcodec.h"
#include "tests/fuzz/imageinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const KS50::KString name = fuzzsupport::RegisterInput("fuzz.png", data, size);
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    bool hasAlpha = false;
    if (KS50::LoadPngPixels(name, pixels, width, height, hasAlpha))
        fuzzsupport::TouchPixels(pixels, width, height);
    KS50::ReleasePngPixels(pixels);
    return 0;
}
