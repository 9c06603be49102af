#pragma once
// Lets other threads have a mutex the calling thread holds, for the length of
// a scope: released as often as this thread holds it, then taken back as often.

#include <cstdint>

namespace KS50 {

class TMutex;

class TScopedUnlock {
public:
    explicit TScopedUnlock(TMutex& mutex);
    ~TScopedUnlock();
    TScopedUnlock(const TScopedUnlock&) = delete;
    TScopedUnlock& operator=(const TScopedUnlock&) = delete;

    // How many times the mutex was released (0 when this thread did not hold it).
    int32_t GetCount() const { return m_count; }

private:
    TMutex& m_mutex;
    int32_t m_count = 0;
};

} // namespace KS50
