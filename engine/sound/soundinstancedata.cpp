/*
 * Streams one voice through a two-half device buffer. Update, on the sound thread, takes whichever
 * half the device has finished, refills it from the spooler and restarts playback; the end is
 * detected when a silent half follows the last data. Volume is the product of group, fade and own
 * factors, turned into attenuation. Without a device the voice only follows its clock. Every
 * public method locks m_mutex; the private helpers expect it held.
 */
#include "engine/sound/soundinstancedata.h"

#include <algorithm>
#include <vector>

#include "engine/base/clock.h"
#include "engine/sound/sounderror.h"
#include "engine/sound/soundmanagerdata.h"
#include "platform/audio/device.h"
#include "platform/audio/voice.h"

namespace KS50 {

namespace {

constexpr int32_t kSilence = -10000;

// Halves are decoded into this before they go to the device. Only the thread
// that updates a voice uses it, so each such thread has its own.
uint8_t* ScratchBuffer() {
    // Thread-local and sized once to one half (256 KiB), so refills need no allocation or locking.
    thread_local std::vector<uint8_t> scratch(TSoundInstanceData::kHalfSize);
    return scratch.data();
}

std::unique_ptr<platform::audio::Voice> CreateBuffer(const TSoundDataSourceRef& source) {
    platform::audio::Device* device = GetDirectSound();
    if (!device) {
        // No device gives no voice, and the instance then finishes silently by its clock.
        WarnNoSoundDevice();
        return nullptr;
    }
    if (!source) return nullptr;
    platform::audio::Result result = platform::audio::kOk;
    auto voice = device->CreateVoice(source->GetChannels(), source->GetSampleRate(),
                                     TSoundInstanceData::kHalfSize, &result);
    if (!voice) ReportSoundError(result);
    return voice;
}

// The defaulted file and line name the call site of Check, not this helper, in the log.
void Check(platform::audio::Result result, const char* file = __builtin_FILE(),
           int line = __builtin_LINE()) {
    if (result != platform::audio::kOk) ReportSoundError(result, file, line);
}

} // namespace

int32_t SoundAttenuation(float volume) {
    if (volume <= 0.0f) return kSilence;
    // Linear in volume: 0.8 gives -1000, 0.5 gives -2500, 1 gives 0.
    return static_cast<int32_t>(-(1.0f - volume) * 5000.0f);
}

// ---- TSoundFade

TSoundFade::TSoundFade(float duration, float start, float end, bool stopAtEnd)
    : clock(TClock::Create()), duration(duration), start(start), end(end), stopAtEnd(stopAtEnd) {
    clock->Resume();
}

float TSoundFade::Evaluate(bool* ended) const {
    // The clock gives milliseconds; t is seconds. With duration 2, start 0 and end 1, t = 0.5
    // gives 0.25.
    const float t = static_cast<float>(clock->GetTime()) / 1000.0f;
    *ended = t > duration;
    if (*ended) return end;
    return start * (1.0f - t / duration) + end * t / duration;
}

// ---- TSoundInstanceData

TSoundInstanceData::TSoundInstanceData(const std::shared_ptr<TClock>& clock,
                                       const TSoundDataSourceRef& source, const TSoundRef& sound,
                                       bool looping)
    : m_spooler(sound, source), m_buffer(CreateBuffer(source)),
      m_refillPending(m_buffer != nullptr), m_looping(looping), m_clock(clock) {}

TSoundInstanceData::~TSoundInstanceData() {
    TMutexLock lock(&m_mutex);
    StopNow();
    // Resetting here, under the lock, frees the device voice before the other members go.
    m_buffer.reset(); // frees the device's voice while the device exists
}

void TSoundInstanceData::Play(bool restart, float fadeIn) {
    TMutexLock lock(&m_mutex);
    m_fade.reset();
    if (fadeIn > 0.0f) m_fade = std::make_unique<TSoundFade>(fadeIn, 0.0f, 1.0f, false);
    // The fade starts at 0, so the first attenuation is silence.
    ApplyVolume(m_groupVolume);
    if (restart && m_buffer) Check(m_buffer->Reset());
    m_spooler.Rewind();
    // A source with nothing queued counts as exhausted from the start.
    m_exhausted = m_spooler.GetQueuedDuration() <= 0.0f;
    m_emptyHalf = 0;
    // A new start also marks a refill, so the next Update resets the buffer and fills half 1 from
    // the rewound spooler.
    if (m_buffer && !m_playing) m_refillPending = m_playing = true;
}

void TSoundInstanceData::Stop(float fadeTime) {
    TMutexLock lock(&m_mutex);
    m_fade.reset();
    // Nothing plays, so the voice is only marked done.
    if (!m_buffer || !m_playing)
        m_done = true;
    else if (fadeTime > 0.0f)
        m_fade = std::make_unique<TSoundFade>(fadeTime, 1.0f, 0.0f, true);
    else
        StopNow();
    // Set in every case, so an Update after a fade-out stop would refill half 1 again if the voice
    // were playing.
    m_refillPending = true;
}

void TSoundInstanceData::SetPaused(bool paused) {
    TMutexLock lock(&m_mutex);
    // Pausing or resuming cancels any fade, a fade-out included, so the voice then keeps its
    // volume instead of stopping.
    m_fade.reset();
    if (!m_buffer) return;
    if (paused && m_playing) {
        Check(m_buffer->Pause());
        m_playing = false;
    } else if (!paused) {
        // Resuming starts the device even when it was not paused.
        Check(m_buffer->Play());
        m_playing = true;
    }
}

void TSoundInstanceData::SetVolume(float volume) {
    TMutexLock lock(&m_mutex);
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(m_groupVolume);
}

void TSoundInstanceData::SetGroupVolume(float volume) {
    TMutexLock lock(&m_mutex);
    ApplyVolume(volume);
}

bool TSoundInstanceData::SetCallBack(TSoundCallBack* callBack) {
    TMutexLock lock(&m_mutex);
    m_spooler.SetCallBack(callBack);
    return m_exhausted;
}

TSoundCallBack* TSoundInstanceData::GetCallBack() {
    TMutexLock lock(&m_mutex);
    return m_spooler.GetCallBack();
}

void TSoundInstanceData::AttachOwner(const std::weak_ptr<TSoundInstance>& owner) {
    TMutexLock lock(&m_mutex);
    m_spooler.SetOwner(owner);
}

void TSoundInstanceData::Update() {
    TMutexLock lock(&m_mutex);
    if (!m_buffer) {
        UpdateSilent();
        return;
    }
    if (!m_playing) return;
    int32_t half = 1;
    // A pending refill resets the device and fills half 1; otherwise a half is taken only once the
    // device frees one, 0 meaning none.
    if (m_refillPending)
        Check(m_buffer->Reset());
    else if ((half = m_buffer->TakeFreeHalf()) == 0)
        return;
    // For example: data ends while half 1 fills; half 2 then gets no bytes, so m_emptyHalf is 2;
    // when half 1 is free again it differs from 2 and the voice stops.
    if (m_exhausted && m_emptyHalf != 0 && half != m_emptyHalf) {
        // The half before the silent one has been played: the last data was heard.
        m_done = true;
        StopNow();
        return;
    }
    FillHalf(half);
}

bool TSoundInstanceData::IsDone() {
    TMutexLock lock(&m_mutex);
    return m_done;
}

bool TSoundInstanceData::IsExhausted() {
    TMutexLock lock(&m_mutex);
    return m_exhausted;
}

void TSoundInstanceData::ApplyVolume(float groupVolume) {
    m_groupVolume = groupVolume;
    float factor = 1.0f;
    // The fade advances only when this runs, from Play, SetVolume or SetGroupVolume, so a fade-out
    // ends only if one of these keeps being called.
    if (m_fade) {
        bool ended = false;
        factor = m_fade->Evaluate(&ended);
        if (ended) {
            if (m_fade->stopAtEnd) StopNow();
            m_fade.reset();
        }
    }
    if (m_buffer)
        Check(m_buffer->SetAttenuation(SoundAttenuation(groupVolume * factor * m_volume)));
}

void TSoundInstanceData::StopNow() {
    if (m_buffer) Check(m_buffer->Reset());
    m_playing = false;
    m_done = true;
}

// Without a device nothing plays, but a voice still ends when its clock says
// the data would have been heard, so that it leaves the live set and reports.
void TSoundInstanceData::UpdateSilent() {
    // Looping voices never end this way.
    if (m_done || m_looping || !m_clock) return;
    // With 2.5 s queued, the voice ends once its clock reads 2500 ms.
    const float endTime = m_spooler.GetQueuedDuration() * 1000.0f;
    if (static_cast<float>(m_clock->GetTime()) < endTime) return;
    m_spooler.FinishFront();
    m_exhausted = m_done = true;
}

void TSoundInstanceData::FillHalf(int32_t half) {
    uint8_t* scratch = ScratchBuffer();
    uint32_t written = 0;
    // Fill reports false once the data is used up; with looping the spooler is asked to wrap
    // instead.
    m_exhausted = !m_spooler.Fill(scratch, kHalfSize, m_looping, &written);
    if (written == 0) m_emptyHalf = half;
    const platform::audio::Result filled = m_buffer->FillHalf(half, scratch, kHalfSize);
    // On failure the refill stays pending and the device is not restarted, so the next Update
    // tries again.
    if (filled != platform::audio::kOk) {
        ReportSoundError(filled);
        return;
    }
    m_refillPending = false;
    Check(m_buffer->Play());
}

} // namespace KS50
