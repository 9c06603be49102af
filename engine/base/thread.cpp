#include "engine/base/thread.h"

#include <system_error>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "platform/os/threadpriority.h"

namespace KS50 {

namespace {
std::atomic<int32_t> g_threadCounter{0};
thread_local int32_t t_threadNumber = 0;

void ApplyPriority(TThreadPriority priority) {
    // Threads inherit the creator's nice value, so normal needs no call.
    switch (priority) {
    case TThreadPriority::Lowest:
        platform::SetCurrentThreadPriority(platform::ThreadPriority::Idle);
        break;
    case TThreadPriority::BelowNormal:
        platform::SetCurrentThreadPriority(platform::ThreadPriority::BelowNormal);
        break;
    case TThreadPriority::AboveNormal:
        platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
        break;
    default:
        break;
    }
}
} // namespace

int32_t NumberThread() {
    t_threadNumber = g_threadCounter.fetch_add(1);
    return t_threadNumber;
}

int32_t GetThreadNumber() {
    return t_threadNumber;
}

TThread::TThread() : m_stopFlag(std::make_shared<std::atomic<bool>>(false)) {}

TThread::~TThread() {
    Stop();
}

void TThread::RequestStop() {
    m_stopFlag->store(true);
}

bool TThread::Start(TThreadPriority priority) {
    // Like closing the handle of an earlier run: that run goes on by itself.
    if (m_thread.joinable()) m_earlierRuns.push_back(std::move(m_thread));
    try {
        m_thread = std::thread(ThreadEntry, this, m_stopFlag, priority);
    } catch (const std::system_error& error) {
        WriteLog(Format("Thread creation failed: %s", error.what()));
        return false;
    }
    return true;
}

bool TThread::ShouldStop() const {
    return m_stopFlag->load();
}

void TThread::Stop() {
    RequestStop();
    if (m_thread.joinable()) m_thread.join();
    for (std::thread& run : m_earlierRuns)
        run.join();
    m_earlierRuns.clear();
    m_stopFlag->store(false);
}

void TThread::ThreadEntry(TThread* thread, std::shared_ptr<std::atomic<bool>> stopFlag,
                          TThreadPriority priority) {
    NumberThread();
    ApplyPriority(priority);
    // The own reference keeps the flag alive for the body, whatever the object does.
    thread->Run(stopFlag.get());
}

} // namespace KS50
