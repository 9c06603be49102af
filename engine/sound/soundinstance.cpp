/*
 * Wraps the device-side voice with the state the game sees: stopped and paused flags, a play clock
 * and a strong or weak hold on the sound. Play calls AttachOwner and then Start; the sound thread
 * calls Update and IsDonePlaying.
 */
#include "engine/sound/soundinstance.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/mutex.h"
#include "engine/base/settingsmap.h"
#include "engine/sound/sound.h"
#include "engine/sound/soundinstancedata.h"
#include "engine/sound/soundmanager.h"

namespace KS50 {

namespace {
constexpr const char* kWarnOnDeadSound = "warnondeadsound";
} // namespace

TSoundInstance::TSoundInstance(const TSoundRef& sound, bool looping)
    : m_looping(looping), m_group(sound->GetGroup()), m_clock(TClock::Create()), m_sound(sound) {
    // In watch mode the instance keeps only a weak reference and the name for the log, so it does
    // not keep the sound alive.
    if (GetSettingBool(kWarnOnDeadSound)) {
        m_weakSound = sound;
        m_soundName = sound->GetName();
        m_sound.reset();
    }
    // The voice holds the sound only as this instance does: a strong reference
    // there would keep a watched sound alive for as long as it loops.
    m_data =
        std::make_unique<TSoundInstanceData>(m_clock, sound->GetDataSource(), m_sound, looping);
}

TSoundInstance::~TSoundInstance() = default;

void TSoundInstance::Stop(float fadeTime) {
    m_stopped = true;
    // A negative fade time is treated as 0, an immediate stop.
    m_data->Stop(fadeTime > 0.0f ? fadeTime : 0.0f);
}

void TSoundInstance::SetVolume(float volume) {
    m_data->SetVolume(volume);
}

void TSoundInstance::SetGroupVolume(float volume) {
    m_data->SetGroupVolume(volume);
}

void TSoundInstance::SetPaused(bool paused) {
    if (m_stopped) {
        if (paused) m_data->Stop(0.0f);
        return;
    }
    if (paused == m_paused) return;
    m_paused = paused;
    m_data->SetPaused(paused);
    if (paused)
        m_clock->Pause();
    else
        m_clock->Resume();
}

void TSoundInstance::SetCallBack(TSoundCallBack* callBack) {
    TSoundManager* manager = TSoundManager::Instance();
    if (!manager) {
        m_data->SetCallBack(callBack);
        return;
    }
    // The manager's mutex before the voice's, as the sound thread takes them.
    TMutexLock lock(manager->GetMutex());
    // Nothing is queued when detaching, or while data is still left; the notification then comes
    // from the voice's own end.
    if (!m_data->SetCallBack(callBack) || !callBack) return;
    const TSoundRef sound = GetSound();
    // The end time is the duration in milliseconds, for example 1.5 s gives 1500; 0 once the sound
    // is gone.
    const uint32_t endTime = sound ? static_cast<uint32_t>(sound->GetDuration() * 1000.0f) : 0;
    manager->QueueNotification({m_self.lock(), callBack, endTime});
}

TSoundCallBack* TSoundInstance::GetCallBack() {
    return m_data->GetCallBack();
}

void TSoundInstance::Update() {
    m_data->Update();
}

bool TSoundInstance::IsDonePlaying() {
    // Only watch mode leaves m_sound empty; of those instances, only grouped or looping ones are
    // checked for a destroyed sound.
    const bool watched = !m_sound && (m_group != 0 || m_looping);
    if (watched && GetSettingBool(kWarnOnDeadSound) && m_weakSound.expired()) {
        WriteLog(
            KString::Printf("TSoundInstance[%p:%s]::IsDonePlaying() notices no owner - calls Kill.",
                            static_cast<const void*>(this), m_soundName.CStr()));
        Stop(0.0f);
        return true;
    }
    return m_data->IsDone();
}

int32_t TSoundInstance::GetGroup() {
    const TSoundRef sound = GetSound();
    // After the sound is gone, the group recorded at creation is used.
    return sound ? sound->GetGroup() : m_group;
}

TSoundRef TSoundInstance::GetSound() {
    if (TSoundRef sound = m_weakSound.lock()) return sound;
    return m_sound;
}

void TSoundInstance::AttachOwner(const TSoundInstanceRef& self) {
    m_self = self;
    m_data->AttachOwner(self);
}

void TSoundInstance::Start(float fadeIn) {
    const TSoundManager* manager = TSoundManager::Instance();
    SetPaused(manager && manager->IsPaused());
    if (!m_paused) m_data->Play(true, fadeIn);
    // Stop then Resume restarts the clock at 0, after any Pause done by SetPaused above.
    m_clock->Stop();
    m_clock->Resume();
}

} // namespace KS50
