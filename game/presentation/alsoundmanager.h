#pragma once
// The game's own sound layer on OpenAL: one device and context, and every
// buffer and source of the game's listed sounds and music. Ogg Vorbis files
// decode either whole into one buffer or as a stream of two buffers that the
// pump refills each frame. Without a device every Load gives 0 and the game
// runs silently.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {
class AlContext;
}

class TAlSoundManager {
public:
    // The manager, created (and its device opened) on first use.
    static TAlSoundManager* Instance();
    // Frees every source, buffer and stream, then the context and device.
    static void FreeInstance();

    ~TAlSoundManager();
    TAlSoundManager(const TAlSoundManager&) = delete;
    TAlSoundManager& operator=(const TAlSoundManager&) = delete;

    // A native file (relative to the working folder); the buffer id that
    // plays it (the first of two for a stream), or 0 on failure.
    uint32_t Load(const std::string& path, bool streamed);
    // The source that plays the sound, or 0. A whole sound has one source:
    // playing it again restarts it. Streams loop through the pump.
    uint32_t Play(uint32_t buffer, float volume, bool looping);
    // Refills the streams that have played a buffer through; once per frame.
    void Pump();
    // A stream's source is freed; a whole sound's is kept for its next play.
    void Stop(uint32_t source);
    void Pause(uint32_t source, bool pause);
    void SetVolume(uint32_t source, float volume);
    bool IsPlaying(uint32_t source);
    bool IsPaused(uint32_t source);
    // Frees a loaded sound; an id this manager does not hold changes nothing.
    void ReleaseBuffer(uint32_t buffer);

    // The context the sounds play in; null when no device opened.
    platform::audio::AlContext* Context() const { return m_context.get(); }

private:
    struct Stream;

    TAlSoundManager();

    uint32_t LoadWhole(void* decoder, int32_t channels, int32_t rate, const std::string& path);
    uint32_t LoadStream(std::unique_ptr<Stream> stream);
    uint32_t PlayWhole(uint32_t buffer, uint32_t& source, float volume, bool looping);
    uint32_t PlayStream(Stream& stream, float volume, bool looping);
    // Decodes up to one chunk into the buffer; false when nothing was read.
    bool Fill(uint32_t buffer, Stream& stream);
    // Back to the stream's start; false when the decoder cannot seek there.
    bool Rewind(Stream& stream);
    void PumpStream(Stream& stream);
    // Stops and frees a stream's source: the stream is over.
    void EndStream(Stream& stream);
    Stream* FindStreamBySource(uint32_t source);
    uint32_t NewSource();
    void Forget(std::vector<uint32_t>& ids, uint32_t id);

    std::unique_ptr<platform::audio::AlContext> m_context;
    std::map<uint32_t, std::unique_ptr<Stream>> m_streams; // by first buffer
    std::map<uint32_t, uint32_t> m_statics;                // buffer to its source (0: none yet)
    std::vector<uint32_t> m_buffers;
    std::vector<uint32_t> m_sources;
};
