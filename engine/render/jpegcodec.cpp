/*
 * Loads and saves JPEG through libjpeg using engine files. Custom source and destination managers
 * move bytes between the library and a TFile through 4096-byte buffers. A setjmp/longjmp error
 * manager turns the library's fatal errors into false returns. TJpegReader and TJpegWriter own
 * everything one operation creates, so their destructors release it even after a jump. Saving
 * encodes into a "buffer:" scratch file and copies it to the target only on success.
 */
#include "engine/render/jpegcodec.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/fileapi.h"
#include "engine/render/imagefile.h"

namespace KS50 {

namespace {

constexpr int32_t kBufferSize = 4096;
// Passed to the library as max_memory_to_use once the decompressor exists.
constexpr long kMemoryLimit = 16777216;
constexpr int32_t kChannels = 4;

// The library's error manager with the point a fatal error returns to.
struct TJpegError {
    jpeg_error_mgr manager; // first: the library hands this address back
    std::jmp_buf recovery;
};

void OutputJpegMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    // The library formats its own message, bounded by JMSG_LENGTH_MAX.
    info->err->format_message(info, text);
    // Passed through "%s" so that percent signs in the message are not read as a format.
    WriteLog(KString::Printf("%s", text));
}

void OnJpegError(j_common_ptr info) {
    // Logged first, because error_exit must not return to the library.
    info->err->output_message(info);
    // The cast works because manager is the first member. The jump makes the setjmp in ReadJpeg or
    // WriteJpeg return 1, and that function then returns false.
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->recovery, 1);
}

jpeg_error_mgr* InitErrorManager(TJpegError& error) {
    jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    // Every message the library chooses to output, warnings included, reaches the log through this
    // hook.
    error.manager.output_message = OutputJpegMessage;
    return &error.manager;
}

// Source manager over an engine file, as the library's own stdio source.
struct TJpegSource {
    jpeg_source_mgr manager; // first: the library hands this address back
    TFile* file = nullptr;
    // Tells an empty file, which is fatal, from one cut short, which is only warned about.
    bool startOfFile = true;
    JOCTET buffer[kBufferSize];
};

TJpegSource& SourceOf(j_decompress_ptr info) {
    return *reinterpret_cast<TJpegSource*>(info->src);
}

void InitSource(j_decompress_ptr info) {
    SourceOf(info).startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr info) {
    TJpegSource& source = SourceOf(info);
    int32_t count = FileRead(source.file, source.buffer, kBufferSize);
    if (count <= 0) {
        // No data at all is a fatal library error and jumps back to ReadJpeg.
        if (source.startOfFile) ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        // Later, a fake end-of-image marker is supplied so that decoding can finish.
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        count = 2;
    }
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = static_cast<size_t>(count);
    source.startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
    jpeg_source_mgr& manager = *info->src;
    // Refills until the rest fits. For example, skipping 10000 with 1000 bytes buffered leaves
    // 9000, then 4904, then 808, which is consumed from the third buffer. At end of file each
    // refill yields the two-byte marker, so the loop still ends.
    while (count > static_cast<long>(manager.bytes_in_buffer)) {
        count -= static_cast<long>(manager.bytes_in_buffer);
        FillInputBuffer(info);
    }
    // A non-positive skip request does nothing.
    if (count <= 0) return;
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= static_cast<size_t>(count);
}

// Nothing to release: the file belongs to TJpegReader.
void TermSource(j_decompress_ptr) {}

void AttachSource(jpeg_decompress_struct& info, TJpegSource& source, TFile& file) {
    source.file = &file;
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInputBuffer;
    source.manager.skip_input_data = SkipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    // An empty buffer makes the library's first read call FillInputBuffer.
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    info.src = &source.manager;
}

// Destination manager writing 4096-byte blocks to an engine file.
struct TJpegDestination {
    jpeg_destination_mgr manager; // first: the library hands this address back
    TFile* file = nullptr;
    JOCTET buffer[kBufferSize];
};

TJpegDestination& DestinationOf(j_compress_ptr info) {
    return *reinterpret_cast<TJpegDestination*>(info->dest);
}

void InitDestination(j_compress_ptr info) {
    TJpegDestination& destination = DestinationOf(info);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = kBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr info) {
    TJpegDestination& destination = DestinationOf(info);
    // The library calls this only when the whole buffer is full, so all kBufferSize bytes are
    // written.
    FileWrite(destination.file, destination.buffer, kBufferSize);
    InitDestination(info);
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    TJpegDestination& destination = DestinationOf(info);
    // Only the part still in use is flushed; for example, 1000 bytes free leaves 3096 to write.
    const auto used = kBufferSize - static_cast<int32_t>(destination.manager.free_in_buffer);
    FileWrite(destination.file, destination.buffer, used);
}

void AttachDestination(jpeg_compress_struct& info, TJpegDestination& destination, TFile& file) {
    destination.file = &file;
    destination.manager.init_destination = InitDestination;
    destination.manager.empty_output_buffer = EmptyOutputBuffer;
    destination.manager.term_destination = TermDestination;
    info.dest = &destination.manager;
}

// Everything one decode owns, released whichever way it ends. The decoding
// itself jumps back over library frames, so it keeps nothing of its own.
struct TJpegReader {
    TFile file;
    TJpegError error;
    TJpegSource source;
    jpeg_decompress_struct info;
    // Set only after creation, so the destructor never destroys a struct that was never created.
    bool created = false;
    uint8_t* pixels = nullptr;

    ~TJpegReader() {
        if (created) jpeg_destroy_decompress(&info);
        delete[] pixels;
    }
};

struct TJpegWriter {
    TFile scratch;
    TJpegError error;
    TJpegDestination destination;
    jpeg_compress_struct info;
    bool created = false;

    ~TJpegWriter() {
        if (created) jpeg_destroy_compress(&info);
    }
};

bool ReadJpeg(TJpegReader& reader) {
    jpeg_decompress_struct& info = reader.info;
    info.err = InitErrorManager(reader.error);
    // After a library error, setjmp returns non-zero here and the function returns false.
    if (setjmp(reader.error.recovery)) return false;
    jpeg_create_decompress(&info);
    reader.created = true;
    // Set after creation, because the memory manager exists only from then.
    info.mem->max_memory_to_use = kMemoryLimit;
    AttachSource(info, reader.source, reader.file);
    // TRUE makes a file without an image an error.
    jpeg_read_header(&info, TRUE);
    // libjpeg-turbo's extended colour space writes blue, green and red, plus a fourth byte, per
    // pixel.
    info.out_color_space = JCS_EXT_BGRX; // the fourth byte becomes 255
    // Checked after the header and before allocation, so the claimed size cannot force a huge
    // buffer.
    if (!IsImageSizeAcceptable(info.image_width, info.image_height)) {
        WriteLog(
            KString::Printf("JPEG image too large: %u by %u", info.image_width, info.image_height));
        return false;
    }
    const size_t stride = static_cast<size_t>(info.image_width) * kChannels;
    reader.pixels = new (std::nothrow) uint8_t[stride * info.image_height];
    // A failed allocation goes through the library's error path, so it is logged and returns false
    // like any other failure.
    if (!reader.pixels) ERREXIT(&info, JERR_OUT_OF_MEMORY);
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        // Each row is decoded straight into its place in the packed buffer.
        JSAMPROW row = reader.pixels + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool WriteJpeg(TJpegWriter& writer, float quality, int32_t width, int32_t height, int32_t stride,
               const uint8_t* pixels) {
    jpeg_compress_struct& info = writer.info;
    info.err = InitErrorManager(writer.error);
    // On a library error, this returns false before anything reaches the named file.
    if (setjmp(writer.error.recovery)) return false;
    jpeg_create_compress(&info);
    writer.created = true;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = kChannels;
    info.in_color_space = JCS_EXT_BGRX; // the fourth byte is ignored
    jpeg_set_defaults(&info);
    // Quality is scaled and truncated, so 0.75 becomes 75; TRUE forces baseline-compatible tables.
    jpeg_set_quality(&info, static_cast<int>(quality * 100.0f), TRUE);
    // The encoded bytes go to the scratch file, not the target.
    AttachDestination(info, writer.destination, writer.scratch);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library only reads the rows it is given.
        auto row =
            const_cast<JSAMPROW>(pixels + static_cast<ptrdiff_t>(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing calls TermDestination, which flushes the last partial buffer.
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool LoadJpegPixels(const KString& name, uint8_t*& pixels, int32_t& width, int32_t& height) {
    TJpegReader reader;
    if (!reader.file.Open(name, kFileRead)) return false;
    if (!ReadJpeg(reader)) return false;
    pixels = reader.pixels;
    // Cleared so that TJpegReader's destructor does not free the buffer now owned by the caller.
    reader.pixels = nullptr;
    width = static_cast<int32_t>(reader.info.output_width);
    height = static_cast<int32_t>(reader.info.output_height);
    return true;
}

bool SaveJpegPixels(const KString& name, float quality, int32_t width, int32_t height,
                    int32_t stride, const uint8_t* pixels) {
    TJpegWriter writer;
    writer.scratch.Open("buffer:", kFileWrite);
    // The named file is opened only after encoding has succeeded.
    return WriteJpeg(writer, quality, width, height, stride, pixels) &&
           WriteImageFile(name, writer.scratch);
}

void ReleaseJpegPixels(uint8_t* pixels) {
    delete[] pixels;
}

} // namespace KS50
