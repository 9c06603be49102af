/*
 * Decodes Ogg Vorbis through vorbisfile into interleaved 16-bit signed little-endian PCM addressed
 * by byte position. Open hands the decoder either the engine file itself when streamed or a whole
 * copy of it in m_block, each with its own read, seek and tell callbacks; OpenDecoder checks that
 * the stream fits 32-bit byte positions and records its format. Read maps a byte position to a
 * frame and seeks only when it differs from where the last read ended. The builder, registered
 * under "ogg", turns in-memory sounds that are short, or set to stay uncompressed, into a fully
 * decoded TMemDataSource.
 */
#include "engine/sound/oggdatasource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/files/file.h"
#include "engine/files/filedata.h"
#include "engine/sound/memdatasource.h"

namespace KS50 {

namespace {

// Sounds shorter than this are kept decoded when held in memory.
constexpr float kShortSoundSeconds = 2.0f;
// The ov_read format arguments: little-endian, two-byte words, signed samples.
constexpr int kLittleEndian = 0;
constexpr int kSixteenBits = 2;
constexpr int kSigned = 1;

// ---- decoder callbacks over the engine file

size_t FileReadCallback(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<TFile*>(source);
    // Follows fread: the result counts whole elements, not bytes.
    if (size == 0 || count == 0) return 0;
    // Capped so the byte count fits the engine's 32-bit read.
    const size_t wanted = std::min<size_t>(size * count, std::numeric_limits<int32_t>::max());
    const int32_t got = file->Read(out, static_cast<int32_t>(wanted));
    if (got <= 0) return 0;
    // Only whole elements count: give back the bytes of a partial one.
    const size_t remainder = static_cast<size_t>(got) % size;
    // With size 4 and 10 bytes read, 2 bytes are given back and 2 elements returned.
    if (remainder) file->Seek(-static_cast<int32_t>(remainder), kSeekCurrent);
    return static_cast<size_t>(got) / size;
}

int32_t EngineOrigin(int whence) {
    if (whence == SEEK_CUR) return kSeekCurrent;
    if (whence == SEEK_END) return kSeekEnd;
    // Any other origin is treated as the start.
    return kSeekStart;
}

int FileSeekCallback(void* source, ogg_int64_t offset, int whence) {
    // Offsets beyond 32 bits fail with -1; otherwise the seek is reported as done.
    if (offset < std::numeric_limits<int32_t>::min() ||
        offset > std::numeric_limits<int32_t>::max())
        return -1;
    static_cast<TFile*>(source)->Seek(static_cast<int32_t>(offset), EngineOrigin(whence));
    return 0;
}

long FileTellCallback(void* source) {
    return static_cast<TFile*>(source)->Tell();
}

// ---- decoder callbacks over the copy in memory

using TMemoryBlock = TOggDataSource::TMemoryBlock;

size_t BlockReadCallback(void* out, size_t size, size_t count, void* source) {
    auto* block = static_cast<TMemoryBlock*>(source);
    if (size == 0) return 0;
    // position never passes the size, since reads stop at the end and the seek callback clamps, so
    // left cannot wrap.
    const size_t left = block->bytes.size() - block->position;
    // Whole elements only: 10 bytes left, size 4 and count 5 copy 8 bytes and return 2.
    const size_t copied = std::min(left / size, count) * size;
    if (copied == 0) return 0;
    std::memcpy(out, block->bytes.data() + block->position, copied);
    block->position += copied;
    return copied / size;
}

int BlockSeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* block = static_cast<TMemoryBlock*>(source);
    const auto size = static_cast<ogg_int64_t>(block->bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(block->position);
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // Targets outside the block are pinned to its ends instead of failing.
    const ogg_int64_t target = std::clamp<ogg_int64_t>(base + offset, 0, size);
    block->position = static_cast<size_t>(target);
    return 0;
}

long BlockTellCallback(void* source) {
    return static_cast<long>(static_cast<TMemoryBlock*>(source)->position);
}

// The decoder owns neither data source: the Ogg source frees them itself.
constexpr ov_callbacks kFileCallbacks = {FileReadCallback, FileSeekCallback, nullptr,
                                         FileTellCallback};
constexpr ov_callbacks kBlockCallbacks = {BlockReadCallback, BlockSeekCallback, nullptr,
                                          BlockTellCallback};

std::unique_ptr<TFile> OpenForReading(const KString& name) {
    auto file = std::make_unique<TFile>();
    // Tries the name as given, then with ".ogg" appended.
    if (file->Open(name, kFileRead) || file->Open(name + ".ogg", kFileRead)) return file;
    return nullptr;
}

bool ReadWhole(TFile& file, std::vector<uint8_t>& bytes) {
    file.Seek(0, kSeekEnd);
    const int32_t size = file.Tell();
    file.Seek(0, kSeekStart);
    // A negative size means Tell failed; a short read also fails.
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    return file.Read(bytes.data(), size) == size;
}

TOggDataSourceBuilder g_oggBuilder;

} // namespace

// ---- TOggDataSource

TOggDataSource::TOggDataSource() : m_decoder(std::make_unique<OggVorbis_File>()) {}

TOggDataSource::~TOggDataSource() {
    // Only a decoder that opened is cleared.
    if (m_decoderOpen) ov_clear(m_decoder.get());
}

uint32_t TOggDataSource::Read(void* buffer, uint32_t position, uint32_t count) {
    if (!m_decoderOpen || m_channels <= 0) return 0;
    // Sequential reads continue where the last one ended, without a seek.
    if (position != m_decoderPosition) {
        // Bytes to frames: stereo has 4 bytes per frame, so position 4000 is frame 1000.
        const ogg_int64_t frame = position / (static_cast<uint32_t>(m_channels) * 2);
        if (ov_pcm_seek(m_decoder.get(), frame) != 0) return 0;
        m_decoderPosition = position;
    }
    auto* out = static_cast<char*>(buffer);
    uint32_t delivered = 0;
    while (delivered < count) {
        int section = 0;
        // Capped so the request fits ov_read's int length.
        const int wanted = static_cast<int>(std::min<uint32_t>(count - delivered, 1u << 30));
        const long got = ov_read(m_decoder.get(), out + delivered, wanted, kLittleEndian,
                                 kSixteenBits, kSigned, &section);
        if (got == OV_HOLE) continue; // a gap in the data: decoding goes on after it
        // 0 is the end of the stream and other negatives are errors; both end the read with what
        // was delivered so far.
        if (got <= 0) break;
        delivered += static_cast<uint32_t>(std::min<long>(got, count - delivered));
    }
    // Advanced by what was delivered, so the next read at the returned end needs no seek.
    m_decoderPosition += delivered;
    return delivered;
}

bool TOggDataSource::Open(const KString& name, bool streamed) {
    std::unique_ptr<TFile> file = OpenForReading(name);
    if (!file) return false;
    if (streamed) {
        // A streamed file must outlive the decoder reading from it, so it is kept in m_file.
        m_file = std::move(file);
        return OpenDecoder(m_file.get(), true);
    }
    const bool read = ReadWhole(*file, m_block.bytes);
    // The in-memory copy no longer needs the file, so it is closed before decoding starts.
    file.reset();
    m_block.position = 0;
    return read && OpenDecoder(&m_block, false);
}

bool TOggDataSource::OpenDecoder(void* source, bool streamed) {
    OggVorbis_File* decoder = m_decoder.get();
    // ov_open_callbacks returns 0 on success.
    m_decoderOpen = ov_open_callbacks(source, decoder, nullptr, 0,
                                      streamed ? kFileCallbacks : kBlockCallbacks) == 0;
    const vorbis_info* info = m_decoderOpen ? ov_info(decoder, -1) : nullptr;
    const ogg_int64_t frames = m_decoderOpen ? ov_pcm_total(decoder, -1) : -1;
    // Byte positions are 32-bit: larger sounds cannot be addressed.
    const bool fits = info && frames >= 0 && info->channels > 0 &&
                      static_cast<uint64_t>(frames) <=
                          std::numeric_limits<uint32_t>::max() / (info->channels * 2u);
    // For stereo the limit is 4294967295 / 4, so at most 1073741823 frames.
    if (!fits) {
        WriteLog("OGG file could not be opened");
        return false;
    }
    m_sampleRate = static_cast<int32_t>(info->rate);
    m_channels = info->channels;
    m_duration = static_cast<float>(ov_time_total(decoder, -1));
    // Bytes of PCM: 44100 stereo frames make 176400 bytes.
    m_size = static_cast<uint64_t>(frames) * m_channels * 2;
    // Rewinds so the decoder matches m_decoderPosition of 0.
    ov_pcm_seek(decoder, 0);
    m_decoderPosition = 0;
    return true;
}

// ---- TOggDataSourceBuilder

TSoundDataSourceRef TOggDataSourceBuilder::Create(const KString& name, bool streamed) {
    auto source = std::make_shared<TOggDataSource>();
    // A source that fails to open yields null.
    if (!source->Open(name, streamed)) return nullptr;
    if (streamed) return source;
    // The copy stores no reference to the Ogg source, so that source is released when this
    // function returns.
    if (source->GetDuration() < kShortSoundSeconds ||
        GetSettingBool(SettingKeys::KeepOggUncompressed))
        return std::make_shared<TMemDataSource>(source);
    return source;
}

void RegisterOggDataSource() {
    // Registers the one shared builder under "ogg".
    RegisterDataSourceBuilder("ogg", &g_oggBuilder);
}

} // namespace KS50
