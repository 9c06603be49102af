#pragma once
// The device side of one playing voice: a streaming voice of the sound device
// refilled in two halves from the spooler, with volume, fades, pause and stop.
// Every operation holds the voice's own mutex.

#include <cstdint>
#include <memory>

#include "engine/base/mutex.h"
#include "engine/sound/sounddatasource.h"
#include "engine/sound/soundref.h"
#include "engine/sound/soundspooler.h"

namespace platform::audio {
class Voice;
}

namespace KS50 {

class TClock;
class TSoundCallBack;

// A linear volume ramp on a clock of its own, started when made.
struct TSoundFade {
    TSoundFade(float duration, float start, float end, bool stopAtEnd);

    // The value now; *ended once the duration has passed (then the end value).
    float Evaluate(bool* ended) const;

    std::shared_ptr<TClock> clock;
    float duration;
    float start;
    float end;
    bool stopAtEnd;
};

// A volume of 0..1 as the device's level in hundredths of a decibel: 0 at
// full volume, -2500 at half, -10000 (silence) at 0.
int32_t SoundAttenuation(float volume);

class TSoundInstanceData {
public:
    // Each half of the voice's buffer, in bytes.
    static constexpr uint32_t kHalfSize = 262144;

    // Without a sound device the voice stays silent and finishes by its clock.
    TSoundInstanceData(const std::shared_ptr<TClock>& clock, const TSoundDataSourceRef& source,
                       const TSoundRef& sound, bool looping);
    ~TSoundInstanceData();
    TSoundInstanceData(const TSoundInstanceData&) = delete;
    TSoundInstanceData& operator=(const TSoundInstanceData&) = delete;

    // Plays from the start of the data (stopping first with restart), fading
    // in over fadeIn seconds when above 0.
    void Play(bool restart, float fadeIn);
    // Stops at once, or fades out over fadeTime seconds and then stops.
    void Stop(float fadeTime);
    void SetPaused(bool paused);
    // The voice's own factor, clamped to 0..1.
    void SetVolume(float volume);
    // The group's volume; also advances a fade and ends a fade-out.
    void SetGroupVolume(float volume);
    // Stores the callback; true when all of the data had been taken already.
    bool SetCallBack(TSoundCallBack* callBack);
    TSoundCallBack* GetCallBack();
    void AttachOwner(const std::weak_ptr<TSoundInstance>& owner);
    // The sound thread's refill of a half that has been played through.
    void Update();

    bool IsDone();
    bool IsExhausted();

private:
    void ApplyVolume(float groupVolume);
    void StopNow();
    void UpdateSilent();
    void FillHalf(int32_t half);

    TSoundSpooler m_spooler;
    float m_groupVolume = 1.0f;
    float m_volume = 1.0f;
    std::unique_ptr<TSoundFade> m_fade;
    int32_t m_emptyHalf = 0;
    std::unique_ptr<platform::audio::Voice> m_buffer;
    bool m_refillPending = false;
    bool m_playing = false;
    bool m_done = false;
    bool m_looping;
    bool m_exhausted = false;
    TMutex m_mutex;
    std::shared_ptr<TClock> m_clock;
};

} // namespace KS50
