/*
 * Wraps a std::recursive_timed_mutex, recording the owner thread and depth after each successful
 * lock. The scoped lock keeps whether its Lock succeeded, so it unlocks at most once.
 */
#include "engine/base/mutex.h"

#include <chrono>
#include <cinttypes>

#include "engine/base/thread.h"

namespace KS50 {

TMutex::TMutex()
    : m_name(KString::Printf("KestrelMutex.%08" PRIxPTR, reinterpret_cast<uintptr_t>(this))) {}

TMutex::~TMutex() = default;

bool TMutex::Lock(uint32_t timeoutMs) {
    if (timeoutMs == kInfinite)
        m_mutex.lock();
    else if (!m_mutex.try_lock_for(std::chrono::milliseconds(timeoutMs)))
        return false;
    m_ownerThread.exchange(GetThreadNumber());
    m_lockCount.fetch_add(1);
    return true;
}

void TMutex::Unlock() {
    // Depth drops before the unlock, while this thread still holds the mutex.
    m_lockCount.fetch_sub(1);
    m_mutex.unlock();
}

TMutexLock::TMutexLock(TMutex* mutex, uint32_t timeoutMs)
    : m_mutex(mutex), m_locked(mutex->Lock(timeoutMs)) {}

TMutexLock::~TMutexLock() {
    Unlock();
}

void TMutexLock::Unlock() {
    if (!m_locked) return;
    m_locked = false;
    m_mutex->Unlock();
}

} // namespace KS50
