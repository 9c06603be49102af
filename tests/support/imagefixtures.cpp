/*
 * Builds codec fixtures in memory: a gradient picture, PNGs written by libpng into a string,
 * lossless JPEG-2000 written by OpenJPEG into a temporary file and read back, and PNGs with one
 * chunk's data swapped. EncodePng(Picture) and Jpeg2000Of reorder the engine's
 * blue-green-red-alpha bytes into red, green, blue and alpha before encoding.
 */
#include "tests/support/imagefixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <openjpeg.h>
#include <png.h>
#include <zlib.h>

#include "tests/support/tempfolder.h"

namespace testsupport {

namespace {

// libpng's write callback appends each block to the std::string set as its io pointer.
void AppendToString(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

void NoFlush(png_structp) {}

// Reads the four bytes at `at` as one big-endian number, as PNG stores chunk lengths; 00 00 00 0D
// gives 13.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

void AppendBigEndian32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// Adds a level for each power of two, from 2 up, that fits in the smaller side, capped at 6: a
// short side of 8 gives 4, and 32 or more gives 6.
int ResolutionsFor(uint32_t width, uint32_t height) {
    int levels = 1;
    while (levels < 6 && (1u << levels) <= std::min(width, height))
        ++levels;
    return levels;
}

} // namespace

Picture MakePicture(int32_t width, int32_t height, bool opaque) {
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* pixel = &picture.bgra[(static_cast<size_t>(y) * width + x) * 4];
            // Each channel runs from 0 to 255 across the picture; max(1, ...) keeps a one-pixel
            // side from dividing by zero.
            pixel[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
            pixel[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
            pixel[2] = static_cast<uint8_t>((x + y) * 255 / std::max(1, width + height - 2));
            // Alpha varies with both x and y; at (1, 2) it is 255 - 13 = 242.
            pixel[3] = opaque ? 255 : static_cast<uint8_t>(255 - (x * 7 + y * 3) % 256);
        }
    return picture;
}

std::string EncodePng(const PngSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by a longjmp back to this point, which becomes an exception.
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng could not write the fixture");
    png_set_write_fn(png, &out, AppendToString, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Palette bytes are taken three at a time; one or two bytes left over at the end are dropped.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!spec.transparency.empty()) {
        // Grey images name one transparent grey level (two bytes); palettes an alpha per entry.
        const bool grey = spec.colorType == PNG_COLOR_TYPE_GRAY;
        png_color_16 colour{};
        // The first two transparency bytes form the big-endian grey level, so 01 80 gives 384; a
        // grey spec must hold at least two.
        if (grey)
            colour.gray =
                static_cast<png_uint_16>(spec.transparency[0] << 8 | spec.transparency[1]);
        png_set_tRNS(png, info, grey ? nullptr : spec.transparency.data(),
                     grey ? 1 : static_cast<int>(spec.transparency.size()), &colour);
    }
    if (spec.gamma > 0.0) png_set_gAMA(png, info, spec.gamma);
    png_write_info(png, info);
    // The stride comes from the row buffer's size, so rows must be whole and equal and height must
    // not be 0; 8 rows of 4 RGB pixels make 96 bytes, a stride of 12.
    const size_t stride = spec.rows.size() / spec.height;
    std::vector<png_bytep> rows(spec.height);
    for (uint32_t row = 0; row < spec.height; ++row)
        rows[row] = const_cast<png_bytep>(&spec.rows[row * stride]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string EncodePng(const Picture& picture, bool interlaced) {
    PngSpec spec;
    spec.width = static_cast<uint32_t>(picture.width);
    spec.height = static_cast<uint32_t>(picture.height);
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.interlaced = interlaced;
    // Writes each pixel's bytes in the order 2, 1, 0, 3, turning BGRA into RGBA.
    for (size_t at = 0; at < picture.bgra.size(); at += 4)
        for (int byte : {2, 1, 0, 3})
            spec.rows.push_back(picture.bgra[at + byte]);
    return EncodePng(spec);
}

std::string EncodeJpeg2000(const Jpeg2000Spec& spec) {
    std::vector<opj_image_cmptparm_t> parameters(spec.components.size());
    for (opj_image_cmptparm_t& component : parameters) {
        // Every component covers the whole image without subsampling, at the spec's precision.
        component = {};
        component.dx = component.dy = 1;
        component.w = spec.width;
        component.h = spec.height;
        component.prec = spec.precision;
    }
    opj_image_t* image =
        opj_image_create(static_cast<OPJ_UINT32>(parameters.size()), parameters.data(),
                         spec.grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    image->x1 = spec.width;
    image->y1 = spec.height;
    for (size_t c = 0; c < spec.components.size(); ++c)
        std::memcpy(image->comps[c].data, spec.components[c].data(),
                    spec.components[c].size() * sizeof(OPJ_INT32));
    if (spec.lastIsAlpha) image->comps[spec.components.size() - 1].alpha = 1;

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0; // lossless
    settings.cp_disto_alloc = 1;
    settings.numresolution = ResolutionsFor(spec.width, spec.height);
    // The multi-component transform is on only with three or more components.
    settings.tcp_mct = spec.components.size() >= 3 ? 1 : 0;
    opj_codec_t* codec = opj_create_compress(spec.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    // One temporary folder serves the whole program, and every call overwrites the same
    // fixture.j2k, so calls must not overlap.
    static const TempFolder folder;
    const std::string path = folder / "fixture.j2k";
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    // The four steps run in order and stop at the first one that fails; stream, codec and image
    // are released whatever the result.
    const bool written = opj_setup_encoder(codec, &settings, image) &&
                         opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                         opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!written) throw std::runtime_error("OpenJPEG could not write the fixture");
    return folder.Read("fixture.j2k");
}

Jpeg2000Spec Jpeg2000Of(const Picture& picture, bool opaque, bool jp2) {
    Jpeg2000Spec spec;
    spec.jp2 = jp2;
    spec.width = static_cast<uint32_t>(picture.width);
    spec.height = static_cast<uint32_t>(picture.height);
    spec.lastIsAlpha = !opaque;
    // Red, green and blue come from bytes 2, 1 and 0; alpha from byte 3 is added only when the
    // picture is not opaque.
    for (int byte : {2, 1, 0, 3}) {
        if (byte == 3 && opaque) break;
        std::vector<int32_t>& samples = spec.components.emplace_back();
        for (size_t at = 0; at < picture.bgra.size(); at += 4)
            samples.push_back(picture.bgra[at + byte]);
    }
    return spec;
}

std::string ReplacePngChunk(const std::string& png, const char* type, const std::string& data) {
    std::string out = png.substr(0, 8);
    // Walks the chunks after the eight-byte signature, each a length, type, data and CRC; a chunk
    // of the named type takes `data`, and every chunk gets its length and CRC recomputed over type
    // plus data.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BigEndian32(png, at);
        std::string chunk = png.substr(at + 4, 4);
        chunk += chunk == type ? data : png.substr(at + 8, length);
        AppendBigEndian32(out, static_cast<uint32_t>(chunk.size() - 4));
        out += chunk;
        AppendBigEndian32(
            out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                             static_cast<uInt>(chunk.size()))));
        // The loop advances by the old length, and bytes after the last whole chunk are dropped.
        at += 12 + length;
    }
    return out;
}

} // namespace testsupport
