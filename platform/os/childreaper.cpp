/*
 * Reaps handed-over child processes on one background thread, started with the first child.
 * ReapWhenDone and PendingChildren reach one process-wide ChildReaper. Add records each child with
 * its process descriptor and signals an eventfd. The thread polls that eventfd and every
 * descriptor, then tries a non-blocking wait on each listed child under the shared mutex.
 */
#include "platform/os/childreaper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// How often children without a process descriptor (kernels before 5.3) are polled.
constexpr int kFallbackPollMs = 1000;

// Through syscall: glibc 2.36's header declares pidfd_open without C linkage.
int OpenProcessDescriptor(pid_t pid) {
    // A failure returns -1, which the child list keeps as having no descriptor.
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

struct Child {
    pid_t pid;
    int descriptor; // readable once the child has ended; -1 when the kernel has none
};

// One thread waits on every child's process descriptor and on a wake-up event
// for new children and for the end.
class ChildReaper {
public:
    static ChildReaper& Get() {
        static ChildReaper reaper;
        return reaper;
    }

    // A reaper whose thread never started has nothing to stop; the flag is set before waking, so
    // the loop sees it once poll returns.
    ~ChildReaper() {
        if (!m_thread.joinable()) return;
        m_stopping.store(true);
        Wake();
        m_thread.join();
        for (const Child& child : m_children)
            if (child.descriptor >= 0) close(child.descriptor);
        close(m_wakeup);
    }

    void Add(pid_t pid) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_children.push_back({pid, OpenProcessDescriptor(pid)});
        // Waking makes the loop rebuild its poll set so that it includes the new descriptor.
        if (!m_thread.joinable()) m_thread = std::thread(&ChildReaper::Loop, this);
        Wake();
    }

    size_t Pending() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_children.size();
    }

private:
    ChildReaper() : m_wakeup(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    void Wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_wakeup, &one, sizeof one);
    }

    void Loop() {
        while (!m_stopping.load()) {
            std::vector<pollfd> waits{{m_wakeup, POLLIN, 0}};
            bool fallback = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (const Child& child : m_children) {
                    if (child.descriptor >= 0) waits.push_back({child.descriptor, POLLIN, 0});
                    fallback = fallback || child.descriptor < 0;
                }
            }
            // A child without a descriptor cannot wake poll, so any such child bounds the wait to
            // kFallbackPollMs.
            poll(waits.data(), waits.size(), fallback ? kFallbackPollMs : -1);
            uint64_t count = 0;
            // Drains the wake-up counter so that the next poll blocks again.
            [[maybe_unused]] const ssize_t read = ::read(m_wakeup, &count, sizeof count);
            ReapEnded();
        }
    }

    void ReapEnded() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::erase_if(m_children, [](const Child& child) {
            // Zero means still running; any other result, a reaped pid or -1, drops the entry.
            if (waitpid(child.pid, nullptr, WNOHANG) == 0) return false;
            if (child.descriptor >= 0) close(child.descriptor);
            return true;
        });
    }

    int m_wakeup;
    std::mutex m_mutex;
    std::vector<Child> m_children;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace

void ReapWhenDone(pid_t child) {
    ChildReaper::Get().Add(child);
}

size_t PendingChildren() {
    return ChildReaper::Get().Pending();
}

} // namespace platform
