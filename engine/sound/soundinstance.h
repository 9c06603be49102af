#pragma once
// One playing voice of a sound: its device side, its clock, its volume
// factors and its stop, pause and finish state. The sound manager holds it
// until it is done; callers may hold it longer.

#include <cstdint>
#include <memory>

#include "engine/base/kstring.h"
#include "engine/sound/soundref.h"

namespace KS50 {

class TClock;
class TSoundCallBack;
class TSoundInstanceData;

class TSoundInstance {
public:
    // With the setting "warnondeadsound" the sound is held only weakly, so
    // that a sound dropped by its owner while it plays can be noticed.
    TSoundInstance(const TSoundRef& sound, bool looping);
    virtual ~TSoundInstance();
    TSoundInstance(const TSoundInstance&) = delete;
    TSoundInstance& operator=(const TSoundInstance&) = delete;

    // Stops at once when the fade time is 0 or less, else after fading out.
    void Stop(float fadeTime);
    // The instance's own factor, clamped to 0..1.
    void SetVolume(float volume);
    // Master times group factor, as the manager computes it.
    void SetGroupVolume(float volume);
    // Pausing a stopped instance stops it again; resuming it does nothing.
    void SetPaused(bool paused);
    // Attaches a receiver (null detaches); when all of the data has been taken
    // already, a notification is queued at once.
    void SetCallBack(TSoundCallBack* callBack);
    TSoundCallBack* GetCallBack();
    // Lets the voice refill its stream (sound thread).
    void Update();
    bool IsDonePlaying();
    int32_t GetGroup();
    // Empty once a weakly held sound is gone.
    TSoundRef GetSound();
    bool IsLooping() const { return m_looping; }
    // How long the voice has played, in milliseconds.
    const std::shared_ptr<TClock>& GetClock() const { return m_clock; }

    // For TSound::Play: the reference that owns this instance, and the start
    // (paused when all sound is paused; the clock runs from 0 either way).
    void AttachOwner(const TSoundInstanceRef& self);
    void Start(float fadeIn);

private:
    std::weak_ptr<TSoundInstance> m_self;
    bool m_stopped = false;
    bool m_paused = false;
    bool m_looping;
    int32_t m_group;
    std::shared_ptr<TClock> m_clock;
    std::weak_ptr<TSound> m_weakSound;
    KString m_soundName;
    TSoundRef m_sound;
    std::unique_ptr<TSoundInstanceData> m_data;
};

} // namespace KS50
