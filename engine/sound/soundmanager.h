#pragma once
// The one engine object through which all engine sound passes: master and
// group volumes, the live instances, the sound thread that feeds and retires
// them, pause of all sound, and finished-sound notifications carried from the
// sound thread to receivers on the main thread. It owns the sound device.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "engine/sound/soundref.h"

namespace platform::audio {
class Device;
}

namespace KS50 {

class TMutex;
class TSoundCallBack;
class TSoundManagerData;
class TSoundThread;

// A finished-sound notification: the receiver hears of the instance once its
// clock has reached the end time (milliseconds; 0 means at once, as done).
struct TSoundNotification {
    TSoundInstanceRef instance;
    TSoundCallBack* callBack = nullptr;
    uint32_t endTime = 0;
};

class TSoundManager {
public:
    // Opens the default sound device (none is no error) and starts the thread.
    TSoundManager();
    // The same over the given device; null plays silently.
    explicit TSoundManager(std::unique_ptr<platform::audio::Device> device);
    virtual ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // Null when none exists.
    static TSoundManager* Instance();

    // The master volume for group -1, else master times the group's factor
    // (master alone when the group has none). Unlocked: main thread only.
    float GetVolume(int32_t group) const;
    // GetVolume of a group other than -1, under the mutex.
    float GetGroupVolume(int32_t group);
    void SetMasterVolume(float volume);
    void SetGroupVolume(int32_t group, float factor);

    void AddInstance(const TSoundInstanceRef& instance);
    // Stops at once and drops every live instance of the sound; empty does nothing.
    void StopSound(const TSoundRef& sound);
    // The same for every instance of the group; -1 for all.
    void StopGroup(int32_t group);
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }
    bool IsSoundEnabled() const { return true; }

    void QueueNotification(const TSoundNotification& notification);
    // The mutex guarding the live set, the queue and the group volumes; taken
    // before any voice's own.
    TMutex* GetMutex() const { return m_mutex.get(); }
    // Detaches the receiver from every live instance and pending notification.
    void RemoveCallBack(TSoundCallBack* callBack);

    // The sound thread's pass: drops finished instances, applies volumes
    // (which advances fades) and refills the others.
    void Update();
    // Delivers due notifications on the calling (main) thread, at most as many
    // as were pending when it began, each with the mutex released.
    void DispatchCallbacks();

private:
    struct TInstanceOrder {
        bool operator()(const TSoundInstanceRef& a, const TSoundInstanceRef& b) const {
            return a.get() < b.get();
        }
    };

    explicit TSoundManager(std::unique_ptr<TSoundManagerData> data);

    void ApplyVolumes();
    template <typename Match> void StopMatching(Match match);
    // Whether the notification is to be looked at again later.
    bool Deliver(const TSoundNotification& notification);

    std::deque<std::unique_ptr<TSoundNotification>> m_pending;
    std::unique_ptr<TSoundManagerData> m_data;
    bool m_paused = false;
    std::unique_ptr<TSoundThread> m_thread;
    float m_masterVolume = 1.0f;
    std::map<int32_t, float> m_groupVolumes;
    std::set<TSoundInstanceRef, TInstanceOrder> m_instances;
    std::unique_ptr<TMutex> m_mutex;
};

} // namespace KS50
