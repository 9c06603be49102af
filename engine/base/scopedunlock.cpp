#include "scopedunlock.h"

#include "engine/base/mutex.h"
#include "engine/base/thread.h"

namespace KS50 {

TScopedUnlock::TScopedUnlock(TMutex& mutex) : m_mutex(mutex) {
    // Owner and depth are only meaningful to the holder, which is what is asked.
    if (mutex.GetLockCount() > 0 && mutex.GetOwnerThread() == GetThreadNumber())
        m_count = mutex.GetLockCount();
    for (int32_t i = 0; i < m_count; ++i)
        m_mutex.Unlock();
}

TScopedUnlock::~TScopedUnlock() {
    for (int32_t i = 0; i < m_count; ++i)
        m_mutex.Lock();
}

} // namespace KS50
