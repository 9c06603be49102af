/*
 * Plays Ogg Vorbis files through an audio context, either decoded whole into one buffer or
 * streamed through two buffers that are refilled in turn. Load answers a buffer id as the handle,
 * and Play turns a handle into a source id, which the stop, pause, volume and state calls take.
 * Streams advance only while Pump is called: it refills drained buffers and rewinds or ends a
 * stream at its end. Made ids are tracked so the destructor can delete what remains, and with no
 * device Load and Play answer 0.
 */
#include "game/presentation/alsoundmanager.h"

#include <algorithm>
#include <cstdio>

#include <vorbis/vorbisfile.h>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/sound/soundmanagerdata.h"
#include "platform/audio/alcontext.h"

using platform::audio::AlContext;
using platform::audio::SourceState;

namespace {

std::unique_ptr<TAlSoundManager> g_manager;

constexpr const char* kDeviceName = "Generic Software";
// Example: 0x40000 is 262144 bytes, about 1.49 s of 16-bit stereo at 44100 Hz.
constexpr int32_t kChunkBytes = 0x40000; // PCM per decoding step and per stream buffer
// Decoding errors in a row after which a stream counts as ended: a damaged
// file must not keep the pump reading for ever.
constexpr int32_t kMaxReadErrors = 8;

enum StreamState : int32_t { kLoaded = 0, kPlaying = 1, kStopped = 2, kPaused = 3 };

// One call of the decoder: 16-bit signed little-endian samples.
long ReadPcm(OggVorbis_File* decoder, char* out, int32_t bytes) {
    int bitstream = 0;
    return ov_read(decoder, out, bytes, 0, 2, 1, &bitstream);
}

// The first device that opens: ours by name, else the system's default.
std::unique_ptr<AlContext> OpenDevice() {
    platform::audio::Result result = platform::audio::kOk;
    std::unique_ptr<AlContext> context = AlContext::Open(kDeviceName, &result);
    if (context) return context;
    context = AlContext::Open(nullptr, &result);
    if (context)
        KS50::WriteLog(
            KS50::Format("Sound: no device \"%s\"; the default device is used", kDeviceName));
    else if (result == platform::audio::kNoDevice)
        KS50::ReportNoSoundDevice();
    else
        KS50::WriteLog(KS50::Format("Sound: the sound device does not start (%s); the game plays "
                                    "without sound",
                                    platform::audio::ErrorText(result)));
    return context;
}

// Several ids may name one file, and a stream meets its fault again after each
// rewind: the file and the cause go into the log once.
void Report(const char* format, const std::string& path, long code = 0) {
    KS50::WriteLogOnce(KS50::Format(format, path.c_str(), code));
}

} // namespace

struct TAlSoundManager::Stream {
    ~Stream() { ov_clear(&decoder); }

    uint32_t source = 0;
    uint32_t buffers[2] = {0, 0};
    OggVorbis_File decoder{};
    int32_t channels = 0;
    int32_t rate = 0;
    bool looping = false;
    int32_t state = kLoaded;
    float volume = 1.0f;
    std::string path;
    bool broken = false; // too many decoding errors: reads nothing until rewound
};

TAlSoundManager* TAlSoundManager::Instance() {
    // Created on first use, so the device opens when the first sound call arrives; after
    // FreeInstance, the next call opens it again.
    if (!g_manager) g_manager.reset(new TAlSoundManager());
    return g_manager.get();
}

void TAlSoundManager::FreeInstance() {
    g_manager.reset();
}

TAlSoundManager::TAlSoundManager() : m_context(OpenDevice()) {}

TAlSoundManager::~TAlSoundManager() {
    // Sources are deleted before buffers while the context still exists; the streams' decoders
    // close their files before the context is released.
    if (m_context) {
        for (uint32_t source : m_sources)
            m_context->DeleteSource(source);
        for (uint32_t buffer : m_buffers)
            m_context->DeleteBuffer(buffer);
    }
    m_streams.clear();
    m_context.reset();
}

uint32_t TAlSoundManager::Load(const std::string& path, bool streamed) {
    if (!m_context) return 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        Report("Sound: cannot open \"%s\"", path);
        return 0;
    }
    auto stream = std::make_unique<Stream>();
    stream->path = path;
    if (const int opened = ov_open(file, &stream->decoder, nullptr, 0); opened < 0) {
        std::fclose(file); // the decoder owns the file only once it opened
        // Reset so the destructor's ov_clear does not close the file a second time.
        stream->decoder = OggVorbis_File{};
        Report("Sound: \"%s\" is not Ogg Vorbis (%ld)", path, opened);
        return 0;
    }
    const vorbis_info* info = ov_info(&stream->decoder, -1);
    if (!info) {
        Report("Sound: \"%s\" has no stream information", path);
        return 0;
    }
    stream->channels = info->channels;
    stream->rate = static_cast<int32_t>(info->rate);
    if (streamed) return LoadStream(std::move(stream));
    // A whole sound is decoded here, and then the Stream is destroyed on return, which closes the
    // decoder and the file. A streamed sound keeps both for later reads.
    return LoadWhole(&stream->decoder, stream->channels, stream->rate, path);
}

uint32_t TAlSoundManager::LoadWhole(void* decoder, int32_t channels, int32_t rate,
                                    const std::string& path) {
    auto* vorbis = static_cast<OggVorbis_File*>(decoder);
    std::vector<char> pcm, chunk(kChunkBytes);
    long read = 0;
    while ((read = ReadPcm(vorbis, chunk.data(), kChunkBytes)) > 0)
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + read);
    if (read < 0) Report("Sound: decoding \"%s\" stopped at an error (%ld)", path, read);
    const uint32_t buffer = m_context->GenBuffer();
    if (buffer == 0) return 0;
    m_context->BufferData(buffer, channels, pcm.data(), static_cast<uint32_t>(pcm.size()), rate);
    m_buffers.push_back(buffer);
    // No source yet: PlayWhole makes one on the first play and keeps it in this entry for later
    // plays.
    m_statics[buffer] = 0;
    return buffer;
}

uint32_t TAlSoundManager::LoadStream(std::unique_ptr<Stream> stream) {
    for (uint32_t& buffer : stream->buffers)
        buffer = m_context->GenBuffer();
    // Both buffers or none: a half-made pair is deleted, and the Stream, with its decoder, is
    // destroyed on return.
    if (stream->buffers[0] == 0 || stream->buffers[1] == 0) {
        for (uint32_t buffer : stream->buffers)
            if (buffer) m_context->DeleteBuffer(buffer);
        return 0;
    }
    const uint32_t first = stream->buffers[0];
    m_buffers.insert(m_buffers.end(), stream->buffers, stream->buffers + 2);
    // The first buffer id is the handle that Play and ReleaseBuffer look up.
    m_streams[first] = std::move(stream);
    return first;
}

uint32_t TAlSoundManager::Play(uint32_t buffer, float volume, bool looping) {
    if (buffer == 0 || !m_context) return 0;
    if (auto whole = m_statics.find(buffer); whole != m_statics.end())
        return PlayWhole(buffer, whole->second, volume, looping);
    if (auto stream = m_streams.find(buffer); stream != m_streams.end())
        return PlayStream(*stream->second, volume, looping);
    return 0;
}

uint32_t TAlSoundManager::PlayWhole(uint32_t buffer, uint32_t& source, float volume, bool looping) {
    // A static sound owns one source, so playing it again restarts it instead of overlapping.
    // Because source is the map's own entry, a new id is stored there.
    if (source) {
        m_context->Rewind(source);
    } else {
        if ((source = NewSource()) == 0) return 0;
        m_context->SetBuffer(source, buffer);
    }
    m_context->SetGain(source, volume);
    m_context->SetLooping(source, looping);
    m_context->Play(source);
    return source;
}

uint32_t TAlSoundManager::PlayStream(Stream& stream, float volume, bool looping) {
    // Each play decodes from the beginning; if the seek fails, the stream goes on from where the
    // decoder is.
    Rewind(stream);
    if (stream.source) {
        m_context->Stop(stream.source);
        m_context->SetBuffer(stream.source, 0);
    } else if ((stream.source = NewSource()) == 0) {
        return 0;
    }
    if (!Fill(stream.buffers[0], stream)) return 0;
    stream.looping = looping;
    stream.volume = volume;
    stream.state = kPlaying;
    m_context->SetGain(stream.source, volume);
    if (stream.buffers[1] && Fill(stream.buffers[1], stream)) {
        m_context->QueueBuffers(stream.source, 2, stream.buffers);
    } else {
        // A buffer attached directly is never reported processed, so a short
        // stream could neither end nor repeat: it is queued alone instead.
        m_context->QueueBuffers(stream.source, 1, stream.buffers);
        // With the second id zeroed, later plays of this stream fill and queue only the first
        // buffer.
        stream.buffers[1] = 0;
    }
    m_context->Play(stream.source);
    return stream.source;
}

bool TAlSoundManager::Fill(uint32_t buffer, Stream& stream) {
    if (stream.broken) return false;
    std::vector<char> pcm(kChunkBytes);
    int32_t bytes = 0, errors = 0;
    // Reads repeat until the chunk is full, since one decoder call may return only part of it.
    while (bytes < kChunkBytes) {
        const long read = ReadPcm(&stream.decoder, pcm.data() + bytes, kChunkBytes - bytes);
        // 0 is the end of the file; a short last chunk is still used.
        if (read == 0) break;
        if (read > 0) {
            bytes += static_cast<int32_t>(read);
            errors = 0;
        } else if (++errors == kMaxReadErrors) {
            Report("Sound: \"%s\" cannot be decoded further (%ld)", stream.path, read);
            stream.broken = true;
            break;
        }
    }
    if (bytes == 0) return false;
    m_context->BufferData(buffer, stream.channels, pcm.data(), static_cast<uint32_t>(bytes),
                          stream.rate);
    return true;
}

bool TAlSoundManager::Rewind(Stream& stream) {
    // On a failed seek, broken stays as it is, so a looping stream that cannot go back ends.
    if (ov_pcm_seek(&stream.decoder, 0) != 0) return false;
    stream.broken = false;
    return true;
}

void TAlSoundManager::Pump() {
    if (!m_context) return;
    for (auto& [first, stream] : m_streams)
        if (stream->source && stream->state != kPaused) PumpStream(*stream);
}

void TAlSoundManager::PumpStream(Stream& stream) {
    m_context->SetGain(stream.source, stream.volume);
    const int32_t processed = m_context->BuffersProcessed(stream.source);
    for (int32_t n = 0; n < processed; ++n) {
        const uint32_t buffer = m_context->UnqueueBuffer(stream.source);
        // A looping stream starts over; one that cannot go back to its start ends.
        const bool refilled =
            Fill(buffer, stream) || (stream.looping && Rewind(stream) && Fill(buffer, stream));
        if (refilled) {
            m_context->QueueBuffers(stream.source, 1, &buffer);
        } else if (m_context->State(stream.source) == SourceState::Playing) {
            // The other queued buffer is still sounding, so the stream is left to drain it and
            // ends on a later pump.
            continue;
        } else {
            EndStream(stream);
            return;
        }
        // A source that ran dry between pumps has stopped. It is started again once a buffer is
        // queued, and the remaining processed buffers wait for the next pump.
        if (m_context->State(stream.source) != SourceState::Playing) {
            m_context->Play(stream.source);
            return;
        }
    }
}

void TAlSoundManager::EndStream(Stream& stream) {
    // The source is deleted rather than kept, so the next PlayStream makes a new one.
    Forget(m_sources, stream.source);
    m_context->Stop(stream.source);
    m_context->DeleteSource(stream.source);
    stream.state = kStopped;
    stream.source = 0;
}

void TAlSoundManager::Stop(uint32_t source) {
    if (source == 0 || !m_context) return;
    m_context->Stop(source);
    // Static sounds keep their stopped source for the next play; a stream's source is deleted.
    if (Stream* stream = FindStreamBySource(source)) EndStream(*stream);
}

void TAlSoundManager::Pause(uint32_t source, bool pause) {
    if (source == 0 || !m_context) return;
    Stream* stream = FindStreamBySource(source);
    if (pause)
        m_context->Pause(source);
    else
        m_context->Play(source);
    // Streams record the pause so that Pump skips them and IsPlaying answers from the stored
    // state.
    if (stream) stream->state = pause ? kPaused : kPlaying;
}

void TAlSoundManager::SetVolume(uint32_t source, float volume) {
    if (source == 0 || !m_context) return;
    if (Stream* stream = FindStreamBySource(source)) stream->volume = volume;
    m_context->SetGain(source, volume);
}

bool TAlSoundManager::IsPlaying(uint32_t source) {
    // IsSource comes first, so an id already deleted by EndStream or ReleaseBuffer answers false.
    if (source == 0 || !m_context || !m_context->IsSource(source)) return false;
    // A stream counts as playing while it is marked kPlaying, even if its source ran dry between
    // pumps.
    if (const Stream* stream = FindStreamBySource(source)) return stream->state == kPlaying;
    return m_context->State(source) == SourceState::Playing;
}

bool TAlSoundManager::IsPaused(uint32_t source) {
    if (source == 0 || !m_context || !m_context->IsSource(source)) return false;
    if (const Stream* stream = FindStreamBySource(source)) return stream->state == kPaused;
    return m_context->State(source) == SourceState::Paused;
}

void TAlSoundManager::ReleaseBuffer(uint32_t buffer) {
    if (!m_context) return;
    // Releasing a static sound deletes its source too; an id found in neither map is ignored.
    if (auto whole = m_statics.find(buffer); whole != m_statics.end()) {
        if (const uint32_t source = whole->second) {
            Forget(m_sources, source);
            m_context->Stop(source);
            m_context->DeleteSource(source);
        }
        Forget(m_buffers, buffer);
        m_context->DeleteBuffer(buffer);
        m_statics.erase(whole);
    } else if (auto found = m_streams.find(buffer); found != m_streams.end()) {
        Stream& stream = *found->second;
        if (stream.source) EndStream(stream);
        for (uint32_t id : stream.buffers) {
            if (id == 0) continue;
            Forget(m_buffers, id);
            m_context->DeleteBuffer(id);
        }
        m_streams.erase(found);
    }
}

TAlSoundManager::Stream* TAlSoundManager::FindStreamBySource(uint32_t source) {
    for (auto& [first, stream] : m_streams)
        if (stream->source == source) return stream.get();
    return nullptr;
}

uint32_t TAlSoundManager::NewSource() {
    const uint32_t source = m_context->GenSource();
    if (source == 0) return 0;
    m_context->SetPosition(source, 0.0f, 0.0f, 0.0f);
    m_sources.push_back(source);
    return source;
}

void TAlSoundManager::Forget(std::vector<uint32_t>& ids, uint32_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}
