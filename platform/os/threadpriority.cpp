#include "platform/os/threadpriority.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {
// Idle is the weakest nice value; the two steps either side of normal are
// wide enough for the scheduler to make a difference.
constexpr int kIdleNice = 19;
constexpr int kBelowNormalNice = 5;
constexpr int kNormalNice = 0;
constexpr int kAboveNormalNice = -5;

int NiceOf(ThreadPriority priority) {
    switch (priority) {
    case ThreadPriority::Idle:
        return kIdleNice;
    case ThreadPriority::BelowNormal:
        return kBelowNormalNice;
    case ThreadPriority::AboveNormal:
        return kAboveNormalNice;
    case ThreadPriority::Normal:
        break;
    }
    return kNormalNice;
}
} // namespace

bool SetCurrentThreadPriority(ThreadPriority priority) {
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), NiceOf(priority)) == 0;
}

ThreadPriority GetCurrentThreadPriority() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (errno != 0 || nice == kNormalNice) return ThreadPriority::Normal;
    if (nice >= kIdleNice) return ThreadPriority::Idle;
    return nice > kNormalNice ? ThreadPriority::BelowNormal : ThreadPriority::AboveNormal;
}

} // namespace platform
