#pragma once
// The engine's recursive mutex, which keeps its holder's thread number and lock
// depth, and its scoped lock.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/base/kstring.h"

namespace KS50 {

// Time-out that waits as long as it takes.
constexpr uint32_t kInfinite = 0xFFFFFFFF;

class TMutex {
public:
    TMutex();
    virtual ~TMutex();
    TMutex(const TMutex&) = delete;
    TMutex& operator=(const TMutex&) = delete;

    // Waits up to the time-out (milliseconds). On success the caller becomes the
    // owner and the depth grows by one; a time-out returns false and changes neither.
    bool Lock(uint32_t timeoutMs = kInfinite);
    // Must pair with a successful Lock on the same thread.
    void Unlock();

    // Thread number of the last thread that obtained the mutex; never cleared.
    // Only the holder may draw conclusions from it and from the depth.
    int32_t GetOwnerThread() const { return m_ownerThread.load(); }
    // How many nested locks are held at present.
    int32_t GetLockCount() const { return m_lockCount.load(); }
    // "KestrelMutex." and the object's address in hexadecimal.
    const KString& GetName() const { return m_name; }

private:
    KString m_name;
    std::recursive_timed_mutex m_mutex;
    std::atomic<int32_t> m_lockCount{0};
    std::atomic<int32_t> m_ownerThread{0};
};

// Holds a mutex for its scope; an early Unlock followed by the destructor
// unlocks once.
class TMutexLock {
public:
    explicit TMutexLock(TMutex* mutex, uint32_t timeoutMs = kInfinite);
    ~TMutexLock();
    TMutexLock(const TMutexLock&) = delete;
    TMutexLock& operator=(const TMutexLock&) = delete;

    // Whether the lock was obtained and is still held.
    bool IsLocked() const { return m_locked; }
    void Unlock();

private:
    TMutex* m_mutex;
    bool m_locked;
};

} // namespace KS50
