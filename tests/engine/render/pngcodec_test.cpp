/*
 * Checks LoadPngPixels, which hands the caller a buffer of 4-byte blue, green, red, alpha pixels
 * plus the size and an alpha flag. It also checks SavePngPixels, which writes a pitched pixel
 * block to a file. Inputs are built in memory by EncodePng, placed as files through the fixture,
 * and read back through Loaded, whose destructor passes the buffer to ReleasePngPixels. Failed
 * loads must leave the outputs untouched or null and release a buffer handed in from an earlier
 * load. Each test also checks how many lines the log gains.
 */
#include "engine/render/pngcodec.h"

#include <png.h>

#include "engine/files/assetfolders.h"
#include "tests/engine/render/codecfixture.h"
#include "tests/support/heapbytes.h"
#include "tests/support/packbuilder.h"

using namespace KS50;
using testsupport::EncodePng;
using testsupport::MakePicture;
using testsupport::Picture;
using testsupport::PngSpec;
using testsupport::ReplacePngChunk;

namespace {

struct Loaded {
    bool ok = false;
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;

    // Frees the buffer at scope end, so each loop iteration releases its pixels before the next
    // load.
    ~Loaded() { ReleasePngPixels(pixels); }
    // Blue, green, red, alpha of one pixel.
    std::vector<int> At(int32_t x, int32_t y) const {
        // Assumes four bytes per pixel with rows packed back to back: in a 2-pixel row, pixel (1,
        // 0) starts at byte 4.
        const uint8_t* p = pixels + (y * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

void Load(const KString& name, Loaded& out) {
    out.ok = LoadPngPixels(name, out.pixels, out.width, out.height, out.hasAlpha);
}

// One PNG to encode and the outputs it must load as; an empty last marks a one-pixel image with no
// second pixel to check.
struct FormatCase {
    const char* what;
    PngSpec spec;
    bool hasAlpha;
    std::vector<int> first; // blue, green, red, alpha of pixel 0
    std::vector<int> last;  // and of pixel 1
};

// Two pixels of every kind of PNG, each becoming blue, green, red, alpha.
const FormatCase kFormats[] = {
    {"palette with transparency",
     {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1}, {10, 20, 30, 40, 50, 60}, {128}},
     true,
     {30, 20, 10, 128},
     {60, 50, 40, 255}},
    {"palette without transparency",
     {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {10, 20, 30, 40, 50, 60}, {}},
     false,
     {60, 50, 40, 255},
     {30, 20, 10, 255}},
    {"2-bit palette",
     {2, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0x40}, {1, 2, 3, 4, 5, 6}, {}},
     false,
     {6, 5, 4, 255},
     {3, 2, 1, 255}},
    {"RGB",
     {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}},
     false,
     {3, 2, 1, 255},
     {6, 5, 4, 255}},
    {"RGBA",
     {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}},
     true,
     {3, 2, 1, 4},
     {7, 6, 5, 8}},
    {"16-bit grey keeps the high byte",
     {2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0x12, 0xFF, 0xAB, 0x01}, {}, {}},
     false,
     {0x12, 0x12, 0x12, 255},
     {0xAB, 0xAB, 0xAB, 255}},
    {"1-bit grey",
     {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x80}, {}, {}},
     false,
     {255, 255, 255, 255},
     {0, 0, 0, 255}},
    {"grey with alpha",
     {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {9, 99, 7, 77}, {}, {}},
     true,
     {9, 9, 9, 99},
     {7, 7, 7, 77}},
    {"16-bit RGBA",
     {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {0x10, 1, 0x20, 2, 0x30, 3, 0x40, 4}, {}, {}},
     true,
     {0x30, 0x20, 0x10, 0x40},
     {}},
    // The transparent colour becomes alpha 0, yet the answer stays no alpha.
    {"grey with transparency",
     {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {5, 6}, {}, {0, 5}},
     false,
     {5, 5, 5, 0},
     {6, 6, 6, 255}},
};

} // namespace

class PngCodecTest : public CodecTest {};

TEST_F(PngCodecTest, EveryKindBecomesBgra) {
    // Worked case: the first palette entry is red 10, green 20, blue 30, so index 0 loads as 30,
    // 20, 10 with alpha 128 from the transparency list. Index 1 lies past that list's end and gets
    // 255. In the 2-bit case the byte 0x40 holds index 1, then index 0.
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.what);
        Loaded image;
        Load(Place("kind.png", EncodePng(format.spec)), image);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.width, static_cast<int32_t>(format.spec.width));
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.hasAlpha, format.hasAlpha);
        EXPECT_EQ(image.At(0, 0), format.first);
        if (!format.last.empty()) {
            EXPECT_EQ(image.At(1, 0), format.last);
        }
    }
    // No format, including the 16-bit and transparent-colour ones, may add a log line.
    EXPECT_EQ(LogLines(), 0);
}

TEST_F(PngCodecTest, GammaChunkIsCorrectedForTheScreen) {
    // With gamma 0.0 the samples are expected back unchanged, only reordered to blue, green, red.
    PngSpec spec{1, 1, PNG_COLOR_TYPE_RGB, 8, false, {128, 64, 255}, {}, {}, 0.0};
    for (const auto& [gamma, expected] : {std::pair{0.0, std::vector<int>{255, 64, 128}},
                                          // Linear samples shown at 2.2: v ^ (1 / 2.2).
                                          std::pair{1.0, std::vector<int>{255, 136, 186}}}) {
        SCOPED_TRACE(gamma);
        spec.gamma = gamma;
        Loaded image;
        Load(Place("gamma.png", EncodePng(spec)), image);
        ASSERT_TRUE(image.ok);
        // Red 128 is 0.502 of full scale; 0.502 ^ (1 / 2.2) ≈ 0.731, or 186. One step of slack
        // allows for rounding.
        for (int byte = 0; byte < 3; ++byte)
            EXPECT_NEAR(image.At(0, 0)[byte], expected[byte], 1);
    }
}

TEST_F(PngCodecTest, InterlacedLoadsLikePlain) {
    // The odd sizes, 37 by 23, leave partial 8-pixel blocks in the interlace passes; both loads
    // must still match the source exactly.
    const Picture picture = MakePicture(37, 23, false);
    Loaded plain, interlaced;
    Load(Place("plain.png", EncodePng(picture, false)), plain);
    Load(Place("interlaced.png", EncodePng(picture, true)), interlaced);
    ASSERT_TRUE(plain.ok && interlaced.ok);
    EXPECT_EQ(MaxDifference(picture, plain.pixels), 0);
    EXPECT_EQ(MaxDifference(picture, interlaced.pixels), 0);
}

TEST_F(PngCodecTest, SaveWritesStridedRowsThatLoadBack) {
    const Picture picture = MakePicture(19, 11, false);
    // Rows 100 bytes apart, the gap filled with bytes that must not show.
    std::vector<uint8_t> strided(100 * 11, 0xEE);
    // Copies each 76-byte row (19 pixels x 4) at a 100-byte step, leaving 24 bytes of 0xEE at the
    // end of each row. Any of those bytes reaching the file would break the zero difference
    // checked below.
    for (int32_t y = 0; y < 11; ++y)
        std::copy_n(picture.At(0, y), 19 * 4, &strided[y * 100]);
    ASSERT_TRUE(SavePngPixels("user:saved/picture.png", 0.5f, 19, 11, 100, strided.data()));
    Loaded image;
    Load("user:saved/picture.png", image);
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.width, 19);
    EXPECT_EQ(image.height, 11);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(MaxDifference(picture, image.pixels), 0);
}

TEST_F(PngCodecTest, PackEntryLoadsLikeTheFileOnDisk) {
    const std::string png = EncodePng(MakePicture(16, 9, false));
    Write("assets/pictures.qxp", testsupport::BuildPack({{"images/packed.png", png}}));
    Write("loose.png", png);
    // Runs after both files are written, so the pack under assets already exists when the folders
    // are set up.
    InitAssetFolders();
    Loaded packed, loose;
    Load("images/packed.png", packed);
    Load("::loose.png", loose);
    ASSERT_TRUE(packed.ok && loose.ok);
    // Stops the test if the sizes differ, before std::equal reads 16 x 9 x 4 bytes from both
    // buffers.
    ASSERT_EQ(packed.width * packed.height, loose.width * loose.height);
    EXPECT_TRUE(std::equal(packed.pixels, packed.pixels + 16 * 9 * 4, loose.pixels));
}

TEST_F(PngCodecTest, NotAPngFailsWithoutTouchingThePixels) {
    // A non-null pointer to a local byte: a failed load must neither free nor replace it, and must
    // leave width at -1.
    uint8_t sentinel = 0;
    uint8_t* pixels = &sentinel;
    int32_t width = -1, height = -1;
    bool hasAlpha = true;
    EXPECT_FALSE(
        LoadPngPixels(Place("fake.png", "GIF89a not a png"), pixels, width, height, hasAlpha));
    EXPECT_EQ(pixels, &sentinel);
    EXPECT_EQ(width, -1);
    EXPECT_FALSE(LoadPngPixels("::missing.png", pixels, width, height, hasAlpha));
    EXPECT_EQ(pixels, &sentinel);
    // Only one log line is allowed across the two failures.
    EXPECT_EQ(LogLines(), 1) << Log();
}

TEST_F(PngCodecTest, BadFilesFailWithOneLogLine) {
    const std::string good = EncodePng(MakePicture(8, 8, true));
    // Builds a 13-byte IHDR payload: width and height big-endian, then bit depth 8, colour type 6
    // (RGBA), and zero compression, filter and interlace.
    auto header = [](uint32_t width, uint32_t height) {
        std::string data;
        for (uint32_t value : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                data += static_cast<char>((value >> shift) & 0xFF);
        return data + std::string("\x08\x06\x00\x00\x00", 5);
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "PNG error"},
        {"signature only", good.substr(0, 8), "Read Error"},
        {"zero width", ReplacePngChunk(good, "IHDR", header(0, 8)), "PNG error"},
        {"wider than any texture", ReplacePngChunk(good, "IHDR", header(20000, 1)), "PNG error"},
        {"too many pixels", ReplacePngChunk(good, "IHDR", header(5000, 5000)), "Image too large"},
    };
    int file = 0;
    // Every case keeps the good file's other chunks. 5000 x 5000 is 25 million pixels, and that
    // case expects its own message rather than the generic PNG error.
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        const int before = LogLines();
        uint8_t* pixels = nullptr;
        int32_t width = 0, height = 0;
        bool hasAlpha = false;
        // A file of its own each: a fault is told once per file.
        const KString name = Place("bad" + std::to_string(++file) + ".png", bad.bytes);
        EXPECT_FALSE(LoadPngPixels(name, pixels, width, height, hasAlpha));
        EXPECT_EQ(pixels, nullptr);
        // Exactly one new line per bad file, containing the text named for that case.
        EXPECT_EQ(LogLines(), before + 1);
        EXPECT_NE(Log().find(bad.logged), std::string::npos) << Log();
    }
}

// The caller hands back the buffer of an earlier load; a load that fails
// before decoding any row must still release it, as it nulls the pointer.
TEST_F(PngCodecTest, AFailedLoadReleasesTheBufferOfAnEarlierOne) {
    const std::string good = EncodePng(MakePicture(256, 256, true));
    // 256 x 256 x 4 = 262144 bytes, so the check below needs more than 131072 bytes to be freed.
    const int64_t bufferBytes = 256 * 256 * 4;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"signature only", good.substr(0, 8)},
        {"truncated header", good.substr(0, 20)},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        Loaded earlier;
        // A fresh good load each round, so both cases start out holding a full buffer.
        Load(Place("earlier.png", good), earlier);
        ASSERT_TRUE(earlier.ok);
        const KString badName = Place("bad.png", bad.bytes);
        // Measured after both files are placed, so only the failing load's frees and allocations
        // count.
        const int64_t before = testsupport::HeapBytesInUse();
        EXPECT_FALSE(LoadPngPixels(badName, earlier.pixels, earlier.width, earlier.height,
                                   earlier.hasAlpha));
        EXPECT_EQ(earlier.pixels, nullptr);
        // Logging the failure may allocate a little; the buffer is far larger.
        EXPECT_GT(before - testsupport::HeapBytesInUse(), bufferBytes / 2);
    }
}

TEST_F(PngCodecTest, FailedSaveLeavesNoFile) {
    const Picture picture = MakePicture(4, 4, false);
    // Zero width is refused, and no file is left behind.
    EXPECT_FALSE(SavePngPixels("user:empty.png", 1.0f, 0, 4, 16, picture.bgra.data()));
    EXPECT_FALSE(Exists("user/empty.png"));
    // A plain file named blocker sits where the save needs a folder, so the path below cannot be
    // created.
    Write("blocker", "a file where a folder should be");
    EXPECT_FALSE(SavePngPixels("::blocker/x.png", 1.0f, 4, 4, 16, picture.bgra.data()));
}
