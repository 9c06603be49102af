#include "engine/base/thread.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/os/threadpriority.h"

using namespace KS50;

namespace {
// A thread whose body is a function of the stop flag.
class TTestThread : public TThread {
public:
    explicit TTestThread(std::function<void(const std::atomic<bool>*)> body)
        : m_body(std::move(body)) {}
    ~TTestThread() override { Stop(); }
    void Run(const std::atomic<bool>* stopFlag) override { m_body(stopFlag); }

private:
    std::function<void(const std::atomic<bool>*)> m_body;
};

// Runs one body to its end and hands back what it saw.
template <class T>
T RunOnce(std::function<T()> body, TThreadPriority priority = TThreadPriority::Normal) {
    T seen{};
    TTestThread thread([&](const std::atomic<bool>*) { seen = body(); });
    EXPECT_TRUE(thread.Start(priority));
    thread.Stop();
    return seen;
}
} // namespace

TEST(Thread, EngineThreadsNumberThemselvesOthersReadZero) {
    const int32_t mainNumber = NumberThread();
    EXPECT_EQ(GetThreadNumber(), mainNumber);
    EXPECT_EQ(RunOnce<int32_t>(GetThreadNumber), mainNumber + 1);
    EXPECT_EQ(RunOnce<int32_t>(GetThreadNumber), mainNumber + 2);

    int32_t plainNumber = -1;
    std::thread plain([&] { plainNumber = GetThreadNumber(); });
    plain.join();
    EXPECT_EQ(plainNumber, 0);
}

TEST(Thread, PriorityMapping) {
    using platform::ThreadPriority;
    const ThreadPriority creator = platform::GetCurrentThreadPriority();
    struct Case {
        TThreadPriority asked;
        ThreadPriority expected;
    };
    // Raising above normal needs privileges, so it is left out here.
    const Case cases[] = {{TThreadPriority::Lowest, ThreadPriority::Idle},
                          {TThreadPriority::BelowNormal, ThreadPriority::BelowNormal},
                          {TThreadPriority::Normal, creator},
                          {TThreadPriority::Highest, creator}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.asked));
        const auto seen = RunOnce<ThreadPriority>(platform::GetCurrentThreadPriority, c.asked);
        EXPECT_EQ(seen, c.expected);
    }
    EXPECT_EQ(platform::GetCurrentThreadPriority(), creator);
}

TEST(Thread, StopWaitsForTheBodyAndAllowsARestart) {
    std::atomic<int> runs{0};
    std::atomic<bool> sawStop{false};
    TTestThread thread([&](const std::atomic<bool>* stopFlag) {
        ++runs;
        while (!stopFlag->load())
            std::this_thread::yield();
        sawStop = true;
    });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        sawStop = false;
        ASSERT_TRUE(thread.Start());
        while (runs.load() < round)
            std::this_thread::yield();
        EXPECT_FALSE(thread.ShouldStop());
        thread.Stop();
        // Stop returned, so the body has seen the flag and finished.
        EXPECT_TRUE(sawStop.load());
        EXPECT_FALSE(thread.ShouldStop());
    }
    EXPECT_EQ(runs.load(), 2);
}

// The earlier run goes on beside the new one; destruction waits for both, since
// both run the object's body.
TEST(Thread, StartedTwiceAndDestroyedAtOnceWaitsForBothRuns) {
    std::atomic<int> started{0}, finished{0};
    auto thread = std::make_unique<TTestThread>([&](const std::atomic<bool>* stopFlag) {
        const bool earlier = ++started == 1;
        while (!stopFlag->load())
            std::this_thread::yield();
        // The earlier run lingers after the stop, so that a destructor waiting
        // only for the later run frees the object under it.
        for (int i = 0; earlier && i < 2000; ++i)
            std::this_thread::yield();
        ++finished;
    });
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(thread->Start());
    while (started.load() < 2)
        std::this_thread::yield();
    EXPECT_EQ(finished.load(), 0) << "the earlier run carries on after the second start";
    thread.reset();
    EXPECT_EQ(finished.load(), 2);
}

TEST(Thread, RequestStopIsSeenThroughShouldStop) {
    std::atomic<bool> sawStop{false};
    TTestThread* self = nullptr;
    TTestThread thread([&](const std::atomic<bool>*) {
        while (!self->ShouldStop())
            std::this_thread::yield();
        sawStop = true;
    });
    self = &thread;
    ASSERT_TRUE(thread.Start());
    thread.RequestStop();
    EXPECT_TRUE(thread.ShouldStop());
    thread.Stop();
    EXPECT_TRUE(sawStop.load());
}

TEST(Thread, StopAndDestroyWithoutStartReturnAtOnce) {
    auto thread = std::make_unique<TTestThread>([](const std::atomic<bool>*) {});
    thread->Stop();
    EXPECT_FALSE(thread->ShouldStop());
    thread->RequestStop();
    EXPECT_TRUE(thread->ShouldStop());
    thread.reset(); // the destructor stops too and must not wait
}
