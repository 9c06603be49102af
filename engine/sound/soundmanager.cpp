/*
 * Keeps the live sound instances, volumes, pause state and pending notifications, all guarded by
 * one mutex. The constructor publishes the manager through Instance and starts a TSoundThread
 * whose passes call Update. TSoundSpooler::FinishFront finds the manager through Instance and
 * queues notifications. The main thread calls DispatchCallbacks to hand them to receivers, and
 * RemoveCallBack detaches a receiver from instances and queue alike.
 */
#include "engine/sound/soundmanager.h"

#include "engine/base/clock.h"
#include "engine/base/mutex.h"
#include "engine/base/scopedunlock.h"
#include "engine/sound/soundcallback.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanagerdata.h"
#include "engine/sound/soundthread.h"
#include "platform/audio/device.h"

namespace KS50 {

namespace {
// Set by the newest manager and cleared only by that same manager's destructor, so an older
// manager going away leaves a newer one in place.
TSoundManager* g_instance = nullptr;
} // namespace

TSoundManager::TSoundManager() : TSoundManager(std::make_unique<TSoundManagerData>()) {}

TSoundManager::TSoundManager(std::unique_ptr<platform::audio::Device> device)
    : TSoundManager(std::make_unique<TSoundManagerData>(std::move(device))) {}

TSoundManager::TSoundManager(std::unique_ptr<TSoundManagerData> data)
    : m_data(std::move(data)), m_mutex(std::make_unique<TMutex>()) {
    // Published before the thread starts, since spoolers reach the manager through Instance.
    g_instance = this;
    m_thread = std::make_unique<TSoundThread>(this);
    m_thread->Start(TThreadPriority::Normal);
}

TSoundManager::~TSoundManager() {
    // Joined first, so no Update pass runs during teardown; StopGroup below still takes the mutex,
    // so the mutex goes last.
    m_thread.reset();
    StopGroup(-1);
    m_pending.clear();
    m_instances.clear();
    m_data.reset();
    m_mutex.reset();
    if (g_instance == this) g_instance = nullptr;
}

TSoundManager* TSoundManager::Instance() {
    return g_instance;
}

float TSoundManager::GetVolume(int32_t group) const {
    // Example: master 0.8 with group 2 at factor 0.5 gives 0.4; a group never set gives 0.8.
    if (group == -1) return m_masterVolume;
    const auto found = m_groupVolumes.find(group);
    return found == m_groupVolumes.end() ? m_masterVolume : m_masterVolume * found->second;
}

float TSoundManager::GetGroupVolume(int32_t group) {
    TMutexLock lock(m_mutex.get());
    return GetVolume(group);
}

void TSoundManager::SetMasterVolume(float volume) {
    m_masterVolume = volume;
    ApplyVolumes();
}

void TSoundManager::SetGroupVolume(int32_t group, float factor) {
    {
        TMutexLock lock(m_mutex.get());
        // Written under the mutex because the sound thread reads the map in Update; operator[]
        // adds a new group.
        m_groupVolumes[group] = factor;
    }
    ApplyVolumes();
}

void TSoundManager::ApplyVolumes() {
    TMutexLock lock(m_mutex.get());
    for (const TSoundInstanceRef& instance : m_instances)
        if (instance) instance->SetGroupVolume(GetGroupVolume(instance->GetGroup()));
}

void TSoundManager::AddInstance(const TSoundInstanceRef& instance) {
    TMutexLock lock(m_mutex.get());
    // The set orders by pointer address, so adding the same instance twice keeps one entry.
    m_instances.insert(instance);
}

template <typename Match> void TSoundManager::StopMatching(Match match) {
    TMutexLock lock(m_mutex.get());
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        if (*it && match(**it)) {
            (*it)->Stop(0.0f);
            // erase returns the following element, which keeps the walk valid while removing.
            it = m_instances.erase(it);
        } else {
            ++it;
        }
    }
}

void TSoundManager::StopSound(const TSoundRef& sound) {
    if (!sound) return;
    StopMatching([&sound](TSoundInstance& instance) { return instance.GetSound() == sound; });
}

void TSoundManager::StopGroup(int32_t group) {
    StopMatching(
        [group](TSoundInstance& instance) { return group == -1 || instance.GetGroup() == group; });
}

void TSoundManager::SetPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    TMutexLock lock(m_mutex.get());
    for (const TSoundInstanceRef& instance : m_instances)
        if (instance) instance->SetPaused(paused);
}

void TSoundManager::QueueNotification(const TSoundNotification& notification) {
    TMutexLock lock(m_mutex.get());
    m_pending.push_back(std::make_unique<TSoundNotification>(notification));
}

void TSoundManager::RemoveCallBack(TSoundCallBack* callBack) {
    TMutexLock lock(m_mutex.get());
    for (const TSoundInstanceRef& instance : m_instances)
        if (instance && instance->GetCallBack() == callBack) instance->SetCallBack(nullptr);
    for (const auto& notification : m_pending)
        if (notification->callBack == callBack) notification->callBack = nullptr;
}

void TSoundManager::Update() {
    TMutexLock lock(m_mutex.get());
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        const TSoundInstanceRef& instance = *it;
        if (instance && instance->IsDonePlaying()) {
            it = m_instances.erase(it);
            continue;
        }
        if (instance) {
            instance->SetGroupVolume(GetGroupVolume(instance->GetGroup()));
            instance->Update();
        }
        ++it;
    }
}

void TSoundManager::DispatchCallbacks() {
    TMutexLock lock(m_mutex.get());
    // Counted up front so that a notification put back at the tail is not looked at again within
    // this call.
    const size_t count = m_pending.size();
    for (size_t i = 0; i < count && !m_pending.empty(); ++i) {
        std::unique_ptr<TSoundNotification> notification = std::move(m_pending.front());
        m_pending.pop_front();
        bool again = false;
        {
            // Receivers may play, stop or attach callbacks themselves.
            TScopedUnlock unlock(*m_mutex);
            again = Deliver(*notification);
            if (!again) notification.reset();
        }
        // Not yet due: back at the tail, behind the other pending ones.
        if (again) m_pending.push_back(std::move(notification));
    }
}

bool TSoundManager::Deliver(const TSoundNotification& notification) {
    const TSoundInstanceRef& instance = notification.instance;
    if (!instance || !instance->GetSound() || !notification.callBack) return false;
    // An end time of 0 reports the sound as done at once; otherwise OnSoundMarker fires on the
    // first call after the instance's clock reaches it, e.g. 2500.
    if (notification.endTime == 0) {
        notification.callBack->OnSoundDone(instance);
        return false;
    }
    if (notification.endTime > instance->GetClock()->GetTime()) return true;
    notification.callBack->OnSoundMarker(instance);
    return false;
}

} // namespace KS50
