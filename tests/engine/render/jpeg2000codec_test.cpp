/*
 * Checks the JPEG 2000 loader through the fixture's Place, which stores bytes under a name, and
 * Loaded, which runs LoadJpeg2000Pixels in its constructor and passes the buffer to
 * ReleaseJpeg2000Pixels when it goes out of scope. Pictures are encoded by the test support from a
 * Jpeg2000Spec, either in a JP2 container or as a bare code stream, and the decoded 4-byte pixels
 * are compared with the source or with expected samples. The tests cover both containers, grey
 * with and without alpha, precisions other than 8 bits, the format registry and damaged input.
 */
#include "engine/render/jpeg2000codec.h"

#include "tests/engine/render/codecfixture.h"

using namespace KS50;
using testsupport::EncodeJpeg2000;
using testsupport::Jpeg2000Of;
using testsupport::Jpeg2000Spec;
using testsupport::MakePicture;
using testsupport::Picture;

namespace {

struct Loaded {
    bool ok = false;
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;

    explicit Loaded(const KString& name) {
        ok = LoadJpeg2000Pixels(name, pixels, width, height, hasAlpha);
    }
    ~Loaded() { ReleaseJpeg2000Pixels(pixels); }
    // Pixels are four bytes each, rows packed without padding, so (x, y) starts at byte (y * width
    // + x) * 4; the fourth byte is alpha.
    std::vector<int> At(int32_t x, int32_t y) const {
        const uint8_t* p = pixels + (y * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// A grey picture of two pixels with the given samples per component.
Jpeg2000Spec Grey(std::vector<std::vector<int32_t>> components, uint32_t precision, bool jp2) {
    Jpeg2000Spec spec;
    spec.jp2 = jp2;
    // Two pixels wide, so each component list holds one sample per pixel.
    spec.width = 2;
    spec.height = 1;
    spec.precision = precision;
    spec.grey = true;
    // Exactly two components means grey plus alpha; a single one is plain grey.
    spec.lastIsAlpha = components.size() == 2;
    spec.components = std::move(components);
    return spec;
}

} // namespace

class Jpeg2000CodecTest : public CodecTest {};

TEST_F(Jpeg2000CodecTest, CodeStreamAndJp2OfOnePictureDecodeAlike) {
    for (const bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "RGB" : "RGBA");
        Picture picture = MakePicture(21, 13, opaque);
        // The same picture in both containers; decoded pixels must match the source exactly.
        const Loaded jp2(Place("p.jp2", EncodeJpeg2000(Jpeg2000Of(picture, opaque, true))));
        const Loaded j2k(Place("p.j2k", EncodeJpeg2000(Jpeg2000Of(picture, opaque, false))));
        ASSERT_TRUE(jp2.ok && j2k.ok) << Log();
        EXPECT_EQ(jp2.width, 21);
        EXPECT_EQ(j2k.height, 13);
        // Alpha is reported only when the picture was encoded with it.
        EXPECT_EQ(jp2.hasAlpha, !opaque);
        EXPECT_EQ(j2k.hasAlpha, !opaque);
        EXPECT_EQ(MaxDifference(picture, jp2.pixels), 0);
        EXPECT_EQ(MaxDifference(picture, j2k.pixels), 0);
    }
}

TEST_F(Jpeg2000CodecTest, GreyImagesUseTheSecondComponentAsAlpha) {
    const struct {
        const char* what;
        Jpeg2000Spec spec;
        bool hasAlpha;
        std::vector<int> first;
        std::vector<int> second;
    } cases[] = {
        {"grey and alpha JP2",
         Grey({{10, 200}, {255, 7}}, 8, true),
         true,
         {10, 10, 10, 255},
         {200, 200, 200, 7}},
        {"grey and alpha code stream",
         Grey({{10, 200}, {255, 7}}, 8, false),
         true,
         {10, 10, 10, 255},
         {200, 200, 200, 7}},
        {"grey JP2", Grey({{10, 200}}, 8, true), false, {10, 10, 10, 255}, {200, 200, 200, 255}},
        {"4-bit grey is shifted up",
         Grey({{15, 1}}, 4, true),
         false,
         {240, 240, 240, 255},
         {16, 16, 16, 255}},
        {"12-bit grey keeps its top bits",
         Grey({{0xABC, 0x123}}, 12, false),
         false,
         {0xAB, 0xAB, 0xAB, 255},
         {0x12, 0x12, 0x12, 255}},
    };
    // Samples are scaled to 8 bits: 4-bit ones move up four bits (15 becomes 240, 1 becomes 16)
    // and 12-bit ones drop their low four (0xABC becomes 0xAB); with no alpha component, alpha is
    // 255.
    for (const auto& image : cases) {
        SCOPED_TRACE(image.what);
        const Loaded loaded(Place("grey.jp2", EncodeJpeg2000(image.spec)));
        ASSERT_TRUE(loaded.ok) << Log();
        EXPECT_EQ(loaded.hasAlpha, image.hasAlpha);
        EXPECT_EQ(loaded.At(0, 0), image.first);
        EXPECT_EQ(loaded.At(1, 0), image.second);
    }
}

TEST_F(Jpeg2000CodecTest, OnlyRegisteredFormatsAreRecognised) {
    const std::string jp2 = EncodeJpeg2000(Jpeg2000Of(MakePicture(4, 4, true), true, true));
    const KString name = Place("p.jp2", jp2);
    // With the registry emptied the same file is not recognised.
    ClearJpeg2000Formats();
    EXPECT_FALSE(Loaded(name).ok);
    RegisterJpeg2000Formats();
    // Registering twice in a row leaves loading working.
    RegisterJpeg2000Formats();
    EXPECT_TRUE(Loaded(name).ok);
}

TEST_F(Jpeg2000CodecTest, BadFilesFailWithOneLogLine) {
    const std::string j2k = EncodeJpeg2000(Jpeg2000Of(MakePicture(16, 16, true), true, false));
    std::string huge = j2k;
    // SIZ: marker, length, capabilities, the grid's width and height, its
    // offsets, then the tile's width and height: one tile of 5000 by 5000.
    const size_t siz = huge.find("\xFF\x51");
    ASSERT_NE(siz, std::string::npos);
    const std::string size5000("\x00\x00\x13\x88\x00\x00\x13\x88", 8);
    // Offset 6 skips marker, length and capabilities, two bytes each; offset 22 skips a further 8
    // for the grid size and 8 for its offsets. Each 8-byte run holds width then height as
    // big-endian 32-bit values.
    huge.replace(siz + 6, 8, size5000);
    huge.replace(siz + 22, 8, size5000);
    const struct {
        const char* what;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"empty", "", "no JPEG-2000 signature"},
        {"PNG signature", "\x89PNG\r\n\x1a\n", "no JPEG-2000 signature"},
        {"header cut short", j2k.substr(0, 20), "(jpc)"},
        {"data cut short", j2k.substr(0, j2k.size() / 2), "(jpc)"},
        {"too many pixels", huge, "image too large: 5000 by 5000"},
    };
    // Each case must fail with no pixel buffer and exactly one new log line carrying the expected
    // text; the header and the data cut short both report with the text "(jpc)".
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        const int before = LogLines();
        const Loaded loaded(Place("bad.j2k", bad.bytes));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.pixels, nullptr);
        EXPECT_EQ(LogLines(), before + 1);
        EXPECT_NE(Log().find(bad.logged), std::string::npos) << Log();
    }
}
