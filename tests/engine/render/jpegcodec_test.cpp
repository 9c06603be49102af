/*
 * Tests the JPEG save and load functions against libjpeg's own output: ReferenceJpeg compresses a
 * Picture's rows straight through the library so saved files can be compared byte for byte, and
 * Loaded loads a named file in its constructor and releases the buffer when it goes. The tests
 * cover a round trip, how the quality fraction becomes a library percentage, a truncated file,
 * files the library rejects, and saves that must fail without ending the process.
 */
#include "engine/render/jpegcodec.h"

#include <cstdio>

#include <jpeglib.h>

#include "tests/engine/render/codecfixture.h"

using namespace KS50;
using testsupport::MakePicture;
using testsupport::Picture;

namespace {

// The same picture encoded by the library directly, from BGRX rows.
std::string ReferenceJpeg(const Picture& picture, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The library's standard error manager ends the process on a fatal error, so this helper suits
    // only input the library accepts.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer and fills in buffer and size by the end of
    // compression; the bytes are copied into a string and the buffer released with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 4;
    // JCS_EXT_BGRX reads four bytes per pixel in blue, green, red order and skips the fourth, so
    // the picture's alpha never reaches the file.
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are contiguous in the picture, so a pointer to pixel 0 of a row gives the whole
        // scanline; the cast only satisfies JSAMPROW's non-const type.
        auto row = const_cast<JSAMPROW>(picture.At(0, static_cast<int32_t>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

struct Loaded {
    bool ok = false;
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    explicit Loaded(const KString& name) { ok = LoadJpegPixels(name, pixels, width, height); }
    ~Loaded() { ReleaseJpegPixels(pixels); }
};

} // namespace

class JpegCodecTest : public CodecTest {};

TEST_F(JpegCodecTest, RoundTripStaysCloseAndOpaque) {
    Picture picture = MakePicture(64, 48, false);
    // Stride 64 * 4: rows are packed 4-byte pixels.
    ASSERT_TRUE(SaveJpegPixels("user:round.jpg", 0.95f, 64, 48, 64 * 4, picture.bgra.data()));
    const Loaded image("user:round.jpg");
    ASSERT_TRUE(image.ok);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    // The alpha given is ignored; every loaded pixel is opaque.
    for (size_t i = 3; i < picture.bgra.size(); i += 4)
        picture.bgra[i] = 255;
    // Lossy at quality 0.95, but within 6 levels per byte.
    EXPECT_LE(MaxDifference(picture, image.pixels), 6);
    EXPECT_EQ(LogLines(), 0) << Log();
}

TEST_F(JpegCodecTest, QualityIsTruncatedToAPercentage) {
    const Picture picture = MakePicture(32, 16, true);
    // 0.755 is 75.5 percent; the saver truncates to 75 rather than rounding to 76, and with equal
    // settings its bytes equal the library's own output. The file saved as "::q.jpg" is read back
    // as "q.jpg".
    ASSERT_TRUE(SaveJpegPixels("::q.jpg", 0.755f, 32, 16, 32 * 4, picture.bgra.data()));
    EXPECT_EQ(ReadDisk("q.jpg"), ReferenceJpeg(picture, 75));
    EXPECT_NE(ReadDisk("q.jpg"), ReferenceJpeg(picture, 76));
}

TEST_F(JpegCodecTest, TruncatedFileLoadsWithAWarning) {
    const Picture picture = MakePicture(64, 64, true);
    const std::string whole = ReferenceJpeg(picture, 90);
    // Two thirds of the file, so the decoder runs out of data partway through the rows.
    const Loaded image(Place("cut.jpg", whole.substr(0, whole.size() * 2 / 3)));
    ASSERT_TRUE(image.ok);
    ASSERT_EQ(image.height, 64);
    // Rows before the cut decode; all rows, filled ones too, are opaque.
    int firstRowsDifference = 0;
    // 8 * 64 * 4 bytes are the first eight rows, which lie before the cut.
    for (size_t i = 0; i < 8 * 64 * 4; ++i)
        firstRowsDifference =
            std::max(firstRowsDifference, std::abs(picture.bgra[i] - image.pixels[i]));
    EXPECT_LE(firstRowsDifference, 8);
    for (size_t i = 3; i < 64 * 64 * 4; i += 4)
        ASSERT_EQ(image.pixels[i], 255) << i;
    // Loading still succeeds and the library's warning reaches the log.
    EXPECT_NE(Log().find("Premature end of JPEG file"), std::string::npos) << Log();
}

TEST_F(JpegCodecTest, BadFilesFailWithTheLibrarysMessage) {
    std::string huge = ReferenceJpeg(MakePicture(8, 8, true), 90);
    const size_t frame = huge.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // After the marker come two length bytes and one precision byte, so offset 5 starts the
    // big-endian height and width, each set to 5000.
    huge.replace(frame + 5, 4, "\x13\x88\x13\x88"); // 5000 by 5000
    const struct {
        const char* what;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"empty", "", "Empty input file"},
        {"not a JPEG", "GIF89a, not a JPEG at all", "Not a JPEG file"},
        {"too many pixels", huge, "JPEG image too large: 5000 by 5000"},
    };
    // Every rejected file leaves no buffer and adds exactly one log line with the library's
    // message.
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        const int before = LogLines();
        const Loaded image(Place("bad.jpg", bad.bytes));
        EXPECT_FALSE(image.ok);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(LogLines(), before + 1);
        EXPECT_NE(Log().find(bad.logged), std::string::npos) << Log();
    }
}

TEST_F(JpegCodecTest, FailedSaveReturnsFalseAndLeavesNoFile) {
    const Picture picture = MakePicture(4, 4, true);
    // The library's default handling would end the process here.
    EXPECT_FALSE(SaveJpegPixels("user:empty.jpg", 0.8f, 0, 4, 16, picture.bgra.data()));
    // Width 0 fails before any file is left; the name "user:empty.jpg" is looked for as
    // user/empty.jpg.
    EXPECT_FALSE(Exists("user/empty.jpg"));
    EXPECT_NE(Log().find("Empty JPEG image"), std::string::npos) << Log();
    // A plain file named blocker stands where the save path needs a folder, so the save fails.
    Write("blocker", "a file where a folder should be");
    EXPECT_FALSE(SaveJpegPixels("::blocker/x.jpg", 0.8f, 4, 4, 16, picture.bgra.data()));
}
