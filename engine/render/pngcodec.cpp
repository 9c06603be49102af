/*
 * Decodes and encodes PNG images with libpng through the engine's file layer. Each call builds a
 * reader or writer struct in its own stack frame, and that struct owns the library structures and
 * buffers. The work runs in a separate function that sets the library's jump point, so an error
 * raised anywhere inside libpng lands back there as a false result, and the struct's destructor
 * still releases everything. Reads are transformed to 8-bit BGRA, with an opaque filler byte when
 * the image has no alpha. Writes are encoded into a scratch file that is handed to the image-file
 * layer afterwards.
 */
#include "engine/render/pngcodec.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <png.h>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/fileapi.h"
#include "engine/render/imagefile.h"

namespace KS50 {

namespace {

// HasPngSignature consumes these bytes before the library sees the file, and png_set_sig_bytes
// tells the library so.
constexpr int32_t kSignatureSize = 8;
constexpr int32_t kChannels = 4;
constexpr double kScreenGamma = 2.2;

// The library's message of the call that failed, kept for the log line.
struct TPngError {
    // The library's message is cut to fit and always terminated.
    char message[192] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<TPngError*>(png_get_error_ptr(png));
    std::snprintf(error->message, sizeof error->message, "%s", message);
    // libpng requires its error handler not to return; this jumps back to the setjmp in ReadPng or
    // WritePng.
    png_longjmp(png, 1);
}

void PngReadFromFile(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<TFile*>(png_get_io_ptr(png));
    const auto count = static_cast<int32_t>(length);
    // A short read becomes a library error, so a truncated file fails the decode instead of
    // yielding partial rows.
    if (FileRead(file, data, count) != count) png_error(png, "Read Error");
}

void PngWriteToFile(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<TFile*>(png_get_io_ptr(png));
    const auto count = static_cast<int32_t>(length);
    if (FileWrite(file, data, count) != count) png_error(png, "Write Error");
}

void PngFlush(png_structp) {}

// Everything one decode owns, released whichever way it ends. The decoding
// itself jumps back over library frames, so it keeps nothing of its own.
struct TPngReader {
    TFile file;
    TPngError error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    uint8_t* pixels = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;

    ~TPngReader() {
        // This also runs when creation stopped part way, since libpng's destroy call and free both
        // accept null pointers.
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rows);
        std::free(pixels);
    }
};

struct TPngWriter {
    TFile scratch;
    TPngError error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;

    ~TPngWriter() {
        png_destroy_write_struct(&png, &info);
        std::free(rows);
    }
};

bool HasPngSignature(TFile& file) {
    png_byte signature[kSignatureSize];
    return FileRead(&file, signature, kSignatureSize) == kSignatureSize &&
           png_sig_cmp(signature, 0, kSignatureSize) == 0;
}

// Every kind of PNG becomes 8-bit blue, green, red, alpha.
void SetReadTransforms(png_structp png, png_infop info) {
    const png_byte colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_bit_depth(png, info) < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Images without alpha gain a fourth byte of 0xFF after the colour bytes, so every row has 4
    // bytes per pixel.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    double fileGamma = 0.0;
    // Gamma is corrected only when the file has a gAMA chunk; otherwise samples pass through
    // unchanged.
    if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kScreenGamma, fileGamma);
    // Makes png_read_image deliver the full deinterlaced image.
    png_set_interlace_handling(png);
}

png_bytep* AllocateRows(png_structp png, uint8_t* pixels, png_uint_32 height, ptrdiff_t stride,
                        const char* outOfMemory) {
    auto* rows = static_cast<png_bytep*>(std::malloc(height * sizeof(png_bytep)));
    // png_error does not return, so the loop below never sees a null table.
    if (!rows) png_error(png, outOfMemory);
    for (png_uint_32 row = 0; row < height; ++row)
        rows[row] = pixels + static_cast<ptrdiff_t>(row) * stride;
    return rows;
}

bool ReadPng(TPngReader& reader, uint8_t*& previous) {
    // setjmp returns nonzero when OnPngError jumps back; anything already allocated stays in the
    // reader for its destructor.
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_set_read_fn(reader.png, &reader.file, PngReadFromFile);
    png_set_sig_bytes(reader.png, kSignatureSize);
    // An image with a larger width or height is rejected by png_read_info before any pixel memory
    // is reserved.
    png_set_user_limits(reader.png, kMaxImageSide, kMaxImageSide);
    png_read_info(reader.png, reader.info);
    const png_byte fileType = png_get_color_type(reader.png, reader.info);
    SetReadTransforms(reader.png, reader.info);
    // From here on, width, height and colour type describe the transformed output.
    png_read_update_info(reader.png, reader.info);
    reader.width = png_get_image_width(reader.png, reader.info);
    reader.height = png_get_image_height(reader.png, reader.info);
    if (!IsImageSizeAcceptable(reader.width, reader.height))
        png_error(reader.png, "Image too large");
    // A palette has no alpha bit of its own, so the transformed type is checked instead; it
    // carries alpha only once a transparency chunk has been expanded.
    reader.hasAlpha = fileType == PNG_COLOR_TYPE_PALETTE
                          ? (png_get_color_type(reader.png, reader.info) & PNG_COLOR_MASK_ALPHA)
                          : (fileType & PNG_COLOR_MASK_ALPHA);
    // The caller's old buffer is released only after the header has been read; an earlier failure
    // leaves that to DecodePngFile.
    std::free(previous);
    previous = nullptr;
    const size_t stride = static_cast<size_t>(reader.width) * kChannels;
    // Every row is decoded into, so the buffer needs no zeroing.
    reader.pixels = static_cast<uint8_t*>(std::malloc(reader.height * stride));
    if (!reader.pixels) png_error(reader.png, "Visual PNG: out of memory");
    reader.rows = AllocateRows(reader.png, reader.pixels, reader.height,
                               static_cast<ptrdiff_t>(stride), "Visual PNG: out of memory");
    png_read_image(reader.png, reader.rows);
    return true;
}

bool WritePng(TPngWriter& writer, const uint8_t* pixels, int32_t width, int32_t height,
              int32_t stride) {
    if (setjmp(png_jmpbuf(writer.png))) return false;
    png_set_write_fn(writer.png, &writer.scratch, PngWriteToFile, PngFlush);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    // The caller's rows are blue, green, red, alpha; this swaps them into the file's red-first
    // order.
    png_set_bgr(writer.png);
    // The library only reads the rows it is given.
    writer.rows =
        AllocateRows(writer.png, const_cast<uint8_t*>(pixels), static_cast<png_uint_32>(height),
                     stride, "Visualpng: Out of memory");
    png_write_image(writer.png, writer.rows);
    png_write_end(writer.png, writer.info);
    return true;
}

// An atlas and the pictures it stands for may each decode the same file.
void LogPngError(const KString& name, const char* message) {
    WriteLogOnce(KString::Printf("PNG error in %s: %s", name.CStr(), message));
}

} // namespace

bool DecodePngFile(const KString& name, uint8_t*& pixels, int32_t& width, int32_t& height,
                   int32_t& channels, bool& hasAlpha) {
    TPngReader reader;
    // When the file cannot be opened, no line is logged and pixels is left untouched.
    if (!reader.file.Open(name, kFileRead)) return false;
    if (!HasPngSignature(reader.file)) {
        LogPngError(name, "no PNG signature");
        return false;
    }
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.error, OnPngError, nullptr);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    // This also covers a failed png_create_read_struct, since info then stays null.
    if (!reader.info) return false;
    if (!ReadPng(reader, pixels)) {
        // A failure before the release point still owns the caller's buffer.
        std::free(pixels);
        pixels = nullptr;
        LogPngError(name, reader.error.message);
        return false;
    }
    pixels = reader.pixels;
    // Ownership passes to the caller, who releases it with ReleasePngPixels; clearing the field
    // keeps the destructor from freeing it.
    reader.pixels = nullptr;
    width = static_cast<int32_t>(reader.width);
    height = static_cast<int32_t>(reader.height);
    channels = kChannels;
    hasAlpha = reader.hasAlpha;
    return true;
}

bool LoadPngPixels(const KString& name, uint8_t*& pixels, int32_t& width, int32_t& height,
                   bool& hasAlpha) {
    int32_t channels = 0;
    return DecodePngFile(name, pixels, width, height, channels, hasAlpha);
}

bool EncodePngFile(const KString& name, const uint8_t* pixels, int32_t width, int32_t height,
                   int32_t stride) {
    TPngWriter writer;
    writer.scratch.Open("buffer:", kFileWrite);
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer.error, OnPngError, nullptr);
    if (writer.png) writer.info = png_create_info_struct(writer.png);
    if (!writer.info) return false;
    if (!WritePng(writer, pixels, width, height, stride)) {
        LogPngError(name, writer.error.message);
        return false;
    }
    // Returns whatever WriteImageFile reports, so a failed write of the finished data also gives
    // false.
    return WriteImageFile(name, writer.scratch);
}

bool SavePngPixels(const KString& name, float, int32_t width, int32_t height, int32_t stride,
                   const uint8_t* pixels) {
    return EncodePngFile(name, pixels, width, height, stride);
}

void ReleasePngPixels(uint8_t* pixels) {
    // Matches the malloc used by ReadPng.
    std::free(pixels);
}

} // namespace KS50
