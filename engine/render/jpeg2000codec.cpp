/*
 * Loads JPEG-2000 pixels through OpenJPEG, reading engine files. The file's first bytes choose a
 * registered format. OpenJPEG then reads through stream callbacks bound to that file. The header
 * is read and the size checked before anything is decoded. Components are then scaled to 8 bits
 * and packed four bytes per pixel. TJp2Decoder owns the file, codec, stream and image, so every
 * early return releases them. Library errors collect in its message buffer for a single log line.
 * RegisterJpeg2000Formats must run before loads, or no file is recognised.
 */
#include "engine/render/jpeg2000codec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include <openjpeg.h>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/render/imagefile.h"

namespace KS50 {

namespace {

// Output bytes per pixel; kDecodedComponents caps how many image components are decoded.
constexpr int32_t kChannels = 4;
constexpr uint32_t kDecodedComponents = 4;

// A format is told by the signature its files start with.
struct TJpeg2000Format {
    const char* name; // also the extension
    OPJ_CODEC_FORMAT codec;
    std::vector<uint8_t> signature;
};

const TJpeg2000Format kJp2Format = {
    "jp2", OPJ_CODEC_JP2, {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A}};
const TJpeg2000Format kJpcFormat = {"jpc", OPJ_CODEC_J2K, {0xFF, 0x4F, 0xFF, 0x51}};
// DetectFormat reads only this many bytes, so it must not be shorter than any registered
// signature.
constexpr size_t kLongestSignature = 12;

std::vector<const TJpeg2000Format*>& Formats() {
    static std::vector<const TJpeg2000Format*> formats;
    return formats;
}

// The registered format whose signature the file starts with, or null. The
// file is left at its start.
const TJpeg2000Format* DetectFormat(TFile& file) {
    // Zeroed so bytes past a short read hold a known value; the count check below still keeps a
    // short file from matching a longer signature.
    uint8_t head[kLongestSignature] = {};
    const auto count = static_cast<size_t>(file.Read(head, sizeof head));
    // Rewinding matters because the OpenJPEG stream starts reading wherever the file stands.
    file.Seek(0, kSeekStart);
    for (const TJpeg2000Format* format : Formats()) {
        const std::vector<uint8_t>& signature = format->signature;
        if (count >= signature.size() && std::memcmp(head, signature.data(), signature.size()) == 0)
            return format;
    }
    return nullptr;
}

// Stream operations over an engine file; seek origins are the C library's.
int32_t Jp2FileRead(TFile* file, void* buffer, int32_t count) {
    return file->Read(buffer, count);
}

int32_t Jp2FileSeek(TFile* file, int32_t offset, int origin) {
    // Any origin that is not SEEK_SET or SEEK_CUR is taken as the end.
    const int32_t engineOrigin = origin == SEEK_SET   ? kSeekStart
                                 : origin == SEEK_CUR ? kSeekCurrent
                                                      : kSeekEnd;
    file->Seek(offset, engineOrigin);
    // The new position is returned so that callers can measure or verify the move.
    return file->Tell();
}

// The file itself belongs to the caller.
int32_t Jp2FileClose(TFile* file) {
    // Only closes; the TFile object itself lives on in TJp2Decoder.
    file->Close();
    return 0;
}

OPJ_SIZE_T ReadStream(void* buffer, OPJ_SIZE_T count, void* file) {
    // Engine reads take an int32_t count, so larger requests are clamped and OpenJPEG asks again.
    const auto wanted = static_cast<int32_t>(std::min<OPJ_SIZE_T>(count, INT32_MAX));
    const int32_t read = Jp2FileRead(static_cast<TFile*>(file), buffer, wanted);
    // A zero or failed read becomes (OPJ_SIZE_T)-1, which OpenJPEG takes as the end of the stream.
    return read > 0 ? static_cast<OPJ_SIZE_T>(read) : static_cast<OPJ_SIZE_T>(-1);
}

OPJ_OFF_T SkipStream(OPJ_OFF_T count, void* user) {
    auto* file = static_cast<TFile*>(user);
    const int32_t before = file->Tell();
    // Refuses a skip whose target would pass INT32_MAX before narrowing to int32_t; for example,
    // at position 100 a skip of INT32_MAX - 50 returns -1.
    if (count > INT32_MAX - before) return -1;
    // Reports the distance actually moved: the new position minus the old one.
    return Jp2FileSeek(file, static_cast<int32_t>(count), SEEK_CUR) - before;
}

OPJ_BOOL SeekStream(OPJ_OFF_T offset, void* user) {
    auto* file = static_cast<TFile*>(user);
    // Out-of-range offsets are refused before narrowing; any offset up to Size() fits in int32_t.
    if (offset < 0 || offset > file->Size()) return OPJ_FALSE;
    // The seek succeeds only if the file lands exactly on the requested offset.
    return Jp2FileSeek(file, static_cast<int32_t>(offset), SEEK_SET) == offset;
}

void CloseStream(void* file) {
    Jp2FileClose(static_cast<TFile*>(file));
}

// A read-only stream over the file, from its start, that closes it when destroyed.
opj_stream_t* CreateJp2FileStream(TFile& file) {
    opj_stream_t* stream = opj_stream_default_create(OPJ_TRUE);
    if (!stream) return nullptr;
    opj_stream_set_read_function(stream, ReadStream);
    opj_stream_set_skip_function(stream, SkipStream);
    opj_stream_set_seek_function(stream, SeekStream);
    // CloseStream runs when the stream is destroyed, so destroying the stream closes the file.
    opj_stream_set_user_data(stream, &file, CloseStream);
    // Gives OpenJPEG the total length of the data it may read.
    opj_stream_set_user_data_length(stream, static_cast<OPJ_UINT64>(file.Size()));
    return stream;
}

// Everything one decode owns, released whichever way it ends.
struct TJp2Decoder {
    TFile file;
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    // Holds the first error text, or the size message from DecodeJp2; an empty string means
    // nothing was recorded.
    char message[192] = "";

    // The codec goes first, then the stream, which closes the file, then the image. The file
    // member is destroyed after this body runs.
    ~TJp2Decoder() {
        if (codec) opj_destroy_codec(codec);
        if (stream) opj_stream_destroy(stream);
        if (image) opj_image_destroy(image);
    }
};

void OnJp2Error(const char* message, void* decoder) {
    char* text = static_cast<TJp2Decoder*>(decoder)->message;
    if (text[0] != '\0') return; // the first error says the most
    // Text longer than the buffer is cut to fit; only its first line is then kept.
    std::snprintf(text, sizeof TJp2Decoder::message, "%s", message);
    if (char* newline = std::strchr(text, '\n')) *newline = '\0';
}

bool ReadJp2Header(TJp2Decoder& decoder, const TJpeg2000Format& format) {
    decoder.codec = opj_create_decompress(format.codec);
    decoder.stream = CreateJp2FileStream(decoder.file);
    // Either creation may fail alone; the destructor releases whichever succeeded.
    if (!decoder.codec || !decoder.stream) return false;
    // Registered before setup and header reading, so their errors also land in message.
    opj_set_error_handler(decoder.codec, OnJp2Error, &decoder);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    return opj_setup_decoder(decoder.codec, &parameters) &&
           opj_read_header(decoder.stream, decoder.codec, &decoder.image);
}

bool DecodeJp2(TJp2Decoder& decoder, uint32_t width, uint32_t height) {
    // The size comes from the header, so an oversized image is refused before any sample buffer
    // exists.
    if (!IsImageSizeAcceptable(width, height)) {
        std::snprintf(decoder.message, sizeof decoder.message, "image too large: %u by %u", width,
                      height);
        return false;
    }
    // Components past alpha are never shown; they need not cost memory either.
    if (decoder.image->numcomps > kDecodedComponents) {
        const OPJ_UINT32 first[kDecodedComponents] = {0, 1, 2, 3};
        if (!opj_set_decoded_components(decoder.codec, kDecodedComponents, first, OPJ_FALSE))
            return false;
    }
    return opj_decode(decoder.codec, decoder.stream, decoder.image) &&
           opj_end_decompress(decoder.codec, decoder.stream);
}

// The component at that index when it covers the whole image, else null.
const opj_image_comp_t* ReadableComponent(const opj_image_t& image, uint32_t index, uint32_t width,
                                          uint32_t height) {
    // Returns null when the component is absent, holds no data, or is subsampled; for example, a
    // 320 by 240 chroma plane in a 640 by 480 image gets the fill instead.
    if (index >= image.numcomps) return nullptr;
    const opj_image_comp_t& component = image.comps[index];
    const bool whole = component.data && component.w == width && component.h == height;
    return whole ? &component : nullptr;
}

// Precision above 8 shifts right, so a 12-bit 4095 becomes 255. Precision below 8 shifts left, so
// a 1-bit 1 becomes 128. Precision 8 passes through unchanged.
uint8_t ScaleSample(OPJ_INT32 sample, OPJ_UINT32 precision) {
    if (precision > 8)
        return static_cast<uint8_t>(sample >> std::min<OPJ_UINT32>(precision - 8, 31));
    return static_cast<uint8_t>((sample & 0xFF) << (8 - precision));
}

// Puts a component's samples into one byte of every pixel, or the fill.
bool CopyComponent(const opj_image_comp_t* component, uint8_t* pixels, size_t count, int byte,
                   uint8_t fill) {
    // Writes every kChannels-th byte, starting at the given one, across count pixels.
    for (size_t i = 0; i < count; ++i)
        pixels[i * kChannels + byte] =
            component ? ScaleSample(component->data[i], component->prec) : fill;
    // Tells whether real samples were copied; the callers use this for the alpha byte.
    return component != nullptr;
}

// JP2 says so; a code stream with fewer than three components is grey.
bool IsGreyImage(const opj_image_t& image) {
    // An unknown or unspecified colour space with two components is grey plus alpha; with three or
    // more it is colour.
    if (image.color_space == OPJ_CLRSPC_GRAY) return true;
    const bool unspecified =
        image.color_space == OPJ_CLRSPC_UNKNOWN || image.color_space == OPJ_CLRSPC_UNSPECIFIED;
    return unspecified && image.numcomps < 3;
}

bool ConvertColour(const opj_image_t& image, uint8_t* pixels, uint32_t width, uint32_t height) {
    const size_t count = static_cast<size_t>(width) * height;
    // Output bytes blue, green, red, alpha from components 2, 1, 0, 3.
    for (int byte = 0; byte < 3; ++byte)
        CopyComponent(ReadableComponent(image, 2 - byte, width, height), pixels, count, byte, 0);
    // Alpha is filled with 255 when missing, and the result tells whether it was read.
    return CopyComponent(ReadableComponent(image, 3, width, height), pixels, count, 3, 255);
}

bool ConvertGrey(const opj_image_t& image, uint8_t* pixels, uint32_t width, uint32_t height) {
    const size_t count = static_cast<size_t>(width) * height;
    // The one grey component is copied into blue, green and red alike.
    const opj_image_comp_t* grey = ReadableComponent(image, 0, width, height);
    for (int byte = 0; byte < 3; ++byte)
        CopyComponent(grey, pixels, count, byte, 0);
    // When grey itself is missing, a missing alpha is 0 rather than 255.
    return CopyComponent(ReadableComponent(image, 1, width, height), pixels, count, 3,
                         grey ? 255 : 0);
}

void LogJp2Error(const KString& name, const char* format, const char* message) {
    // An empty message is logged as "cannot decode".
    WriteLog(KString::Printf("JPEG-2000 error in %s (%s): %s", name.CStr(), format,
                             message[0] ? message : "cannot decode"));
}

} // namespace

void RegisterJpeg2000Formats() {
    static std::once_flag atExit;
    // The exit handler is registered once, however often registration runs.
    std::call_once(atExit, [] { std::atexit(ClearJpeg2000Formats); });
    // Filled only when empty, so repeated calls add no duplicates; after a clear, the table is
    // filled again.
    if (Formats().empty()) Formats() = {&kJp2Format, &kJpcFormat};
}

void ClearJpeg2000Formats() {
    Formats().clear();
}

bool LoadJpeg2000Pixels(const KString& name, uint8_t*& pixels, int32_t& width, int32_t& height,
                        bool& hasAlpha) {
    // Declared first so that every return below releases what the decode acquired.
    TJp2Decoder decoder;
    if (!decoder.file.Open(name, kFileRead)) return false;
    const TJpeg2000Format* format = DetectFormat(decoder.file);
    if (!format) {
        LogJp2Error(name, "?", "no JPEG-2000 signature");
        return false;
    }
    if (!ReadJp2Header(decoder, *format)) {
        LogJp2Error(name, format->name, decoder.message);
        return false;
    }
    const opj_image_t& image = *decoder.image;
    // The size is the span of the image area's corner coordinates.
    const uint32_t imageWidth = image.x1 - image.x0;
    const uint32_t imageHeight = image.y1 - image.y0;
    if (!DecodeJp2(decoder, imageWidth, imageHeight)) {
        LogJp2Error(name, format->name, decoder.message);
        return false;
    }
    // nothrow turns an allocation failure into a null result, which is logged below.
    auto* decoded =
        new (std::nothrow) uint8_t[static_cast<size_t>(imageWidth) * imageHeight * kChannels];
    if (!decoded) {
        LogJp2Error(name, format->name, "out of memory");
        return false;
    }
    // hasAlpha is true only when an alpha component covering the whole image was copied.
    hasAlpha = IsGreyImage(image) ? ConvertGrey(image, decoded, imageWidth, imageHeight)
                                  : ConvertColour(image, decoded, imageWidth, imageHeight);
    // Ownership passes to the caller, who must free it with ReleaseJpeg2000Pixels so that new[]
    // meets delete[].
    pixels = decoded;
    width = static_cast<int32_t>(imageWidth);
    height = static_cast<int32_t>(imageHeight);
    return true;
}

void ReleaseJpeg2000Pixels(uint8_t* pixels) {
    delete[] pixels;
}

} // namespace KS50
