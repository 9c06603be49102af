#pragma once
// Threads of the engine and their numbers. The main thread is number 0, each
// engine thread numbers itself on entry; a thread that was never numbered
// reads 0.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace KS50 {

// Gives the calling thread the next number and returns it.
int32_t NumberThread();
int32_t GetThreadNumber();

// Lowest runs the thread at idle priority; AboveNormal and BelowNormal apply as
// named; every other value leaves the thread at normal priority.
enum class TThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

// Base of the engine's long-lived worker threads. The body polls the stop flag
// it is given (or ShouldStop) between steps and returns once it is set. A
// derived thread stops in its own destructor, before its members go.
class TThread {
public:
    TThread();
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // The thread body; the flag stays valid until the body returns.
    virtual void Run(const std::atomic<bool>* stopFlag) = 0;
    // Sets the stop flag. Derived threads extend it to wake a sleeping body.
    virtual void RequestStop();

    // Starts the body on a new thread. A run that is still going from an earlier
    // start carries on by itself until the next Stop. False (and a log line)
    // when no thread can be made.
    bool Start(TThreadPriority priority = TThreadPriority::Normal);
    bool ShouldStop() const;
    // Requests the stop and waits until every run has returned, then clears the
    // flag so that the thread may be started again. Returns at once for a
    // thread that was never started.
    void Stop();

private:
    static void ThreadEntry(TThread* thread, std::shared_ptr<std::atomic<bool>> stopFlag,
                            TThreadPriority priority);

    std::shared_ptr<std::atomic<bool>> m_stopFlag;
    std::thread m_thread;
    // Runs of earlier starts: they use this object, so Stop joins them too.
    std::vector<std::thread> m_earlierRuns;
};

} // namespace KS50
