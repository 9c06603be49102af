// Feeds arbitrary bytes to the JPEG decoder as a file; a decoded image must
// hold all the pixels it reports.

#include <cstdint>

#include "engine/render/jpegcodec.h"
#include "tests/fuzz/imageinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const KS50::KString name = fuzzsupport::RegisterInput("fuzz.jpg", data, size);
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    if (KS50::LoadJpegPixels(name, pixels, width, height))
        fuzzsupport::TouchPixels(pixels, width, height);
    KS50::ReleaseJpegPixels(pixels);
    return 0;
}
