// Decoding a PNG through the engine (engine file, transformations, BGRA rows)
// beside libpng's own simplified API decoding the same bytes to BGRA. Both
// read from memory and allocate their pixels on every pass; the goal is an
// engine time within 1.1 times the library's.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

#include <png.h>

#include "engine/files/fileregistry.h"
#include "engine/render/pngcodec.h"
#include "tests/support/imagefixtures.h"

namespace {

// One RGBA picture per side, registered as the memory file "bench<side>.png".
const std::string& PngBytes(int32_t side) {
    static std::map<int32_t, std::string> pictures;
    std::string& bytes = pictures[side];
    if (bytes.empty()) {
        bytes = testsupport::EncodePng(testsupport::MakePicture(side, side, false));
        KS50::RegisterMemoryFile(KS50::KString::Printf("bench%d.png", side), bytes.data(),
                                 bytes.size());
    }
    return bytes;
}

void EngineDecode(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    PngBytes(side);
    const KS50::KString name = KS50::KString::Printf("bench%d.png", side);
    for (auto _ : state) {
        uint8_t* pixels = nullptr;
        int32_t width = 0, height = 0;
        bool hasAlpha = false;
        if (!KS50::LoadPngPixels(name, pixels, width, height, hasAlpha) || width != side)
            state.SkipWithError("engine decode failed");
        benchmark::DoNotOptimize(pixels);
        KS50::ReleasePngPixels(pixels);
    }
    state.SetBytesProcessed(state.iterations() * side * side * 4);
}

void LibpngSimplifiedDecode(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    const std::string& bytes = PngBytes(side);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        image.format = PNG_FORMAT_BGRA;
        auto* pixels = static_cast<png_bytep>(std::malloc(PNG_IMAGE_SIZE(image)));
        if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr))
            state.SkipWithError(image.message);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
    state.SetBytesProcessed(state.iterations() * side * side * 4);
}

} // namespace

BENCHMARK(EngineDecode)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngSimplifiedDecode)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
