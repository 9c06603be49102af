// Loads on a second thread while the main thread saves: every call keeps its
// own library state, so nothing is shared (run under ./dev test --asan).

#include <atomic>
#include <thread>

#include "engine/render/jpeg2000codec.h"
#include "engine/render/jpegcodec.h"
#include "engine/render/pngcodec.h"
#include "tests/engine/render/codecfixture.h"

using namespace KS50;
using testsupport::MakePicture;
using testsupport::Picture;

class CodecThreadsTest : public CodecTest {};

TEST_F(CodecThreadsTest, LoadsAndSavesRunAtOnce) {
    const Picture picture = MakePicture(48, 32, false);
    const KString png = Place("load.png", testsupport::EncodePng(picture));
    const KString jp2 = Place(
        "load.jp2", testsupport::EncodeJpeg2000(testsupport::Jpeg2000Of(picture, false, true)));
    ASSERT_TRUE(SaveJpegPixels("::load.jpg", 0.9f, 48, 32, 48 * 4, picture.bgra.data()));
    constexpr int kRounds = 40;
    std::atomic<int> loaded{0};
    std::thread loader([&] {
        for (int round = 0; round < kRounds; ++round) {
            uint8_t* pixels = nullptr;
            int32_t width = 0, height = 0;
            bool alpha = false;
            if (LoadPngPixels(png, pixels, width, height, alpha)) ++loaded;
            ReleasePngPixels(pixels);
            if (LoadJpegPixels("::load.jpg", pixels, width, height)) ++loaded;
            ReleaseJpegPixels(pixels);
            pixels = nullptr;
            if (LoadJpeg2000Pixels(jp2, pixels, width, height, alpha)) ++loaded;
            ReleaseJpeg2000Pixels(pixels);
        }
    });
    int saved = 0;
    for (int round = 0; round < kRounds; ++round) {
        saved += SavePngPixels("user:save.png", 0, 48, 32, 48 * 4, picture.bgra.data());
        saved += SaveJpegPixels("user:save.jpg", 0.8f, 48, 32, 48 * 4, picture.bgra.data());
        // A failing save in the middle must not disturb the loads.
        saved += SaveJpegPixels("user:none.jpg", 0.8f, 0, 0, 0, picture.bgra.data());
    }
    loader.join();
    EXPECT_EQ(loaded.load(), 3 * kRounds);
    EXPECT_EQ(saved, 2 * kRounds);
}
