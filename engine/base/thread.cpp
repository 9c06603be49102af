#include "thread.h"

#include <atomic>

namespace KS50 {

namespace {
std::atomic<int32_t> g_threadCounter{0};
thread_local int32_t t_threadNumber = 0;
} // namespace

int32_t NumberThread() {
    t_threadNumber = g_threadCounter.fetch_add(1);
    return t_threadNumber;
}

int32_t GetThreadNumber() { return t_threadNumber; }

} // namespace KS50
