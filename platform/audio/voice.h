#pragma once
// One voice of the sound device: a source that plays two halves of PCM queued
// one behind the other. The caller refills a half once it has been played
// through, which keeps the source streaming without a gap.

#include <cstdint>
#include <memory>

#include "platform/audio/errors.h"

namespace platform::audio {

struct Context;

class Voice {
public:
    Voice(std::weak_ptr<Context> context, uint32_t source, const uint32_t buffers[2],
          int32_t format, int32_t sampleRate);
    // Frees the source and its halves while the device still exists.
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // 1 or 2 for a half that may be filled now: one not queued, else the
    // older one once it has played (taken off the queue); 0 while both wait.
    int32_t TakeFreeHalf();
    // Copies the bytes into a free half and queues it behind the other.
    Result FillHalf(int32_t half, const void* data, uint32_t bytes);
    // Plays what is queued: resumes after Pause, restarts after the queue ran
    // dry; a voice that plays goes on undisturbed.
    Result Play();
    // Stops where it stands; Play continues from there.
    Result Pause();
    // Stops and takes both halves off the queue.
    Result Reset();
    // The level in hundredths of a decibel: 0 is full, -10000 and below silence.
    Result SetAttenuation(int32_t hundredthsOfDecibel);

private:
    // Takes the oldest played half off the queue (context current); 0 for none.
    int32_t UnqueuePlayedHalf();
    // Empties a source that has stopped (context current).
    void ForgetPlayedHalves();

    std::weak_ptr<Context> m_context;
    uint32_t m_source;
    uint32_t m_buffers[2];
    bool m_queued[2] = {false, false};
    int32_t m_format;
    int32_t m_sampleRate;
};

} // namespace platform::audio
