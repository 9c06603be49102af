// Feeds arbitrary bytes to the JPEG-2000 decoder as a file (JP2 or code
// stream); a decoded image must hold all the pixels it reports.

#include <cstdint>

#include "engine/render/jpeg2000codec.h"
#include "tests/fuzz/imageinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (KS50::RegisterJpeg2000Formats(), true);
    (void)registered;
    const KS50::KString name = fuzzsupport::RegisterInput("fuzz.jp2", data, size);
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    bool hasAlpha = false;
    if (KS50::LoadJpeg2000Pixels(name, pixels, width, height, hasAlpha))
        fuzzsupport::TouchPixels(pixels, width, height);
    KS50::ReleaseJpeg2000Pixels(pixels);
    return 0;
}
