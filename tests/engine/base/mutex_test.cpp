/*
 * Tests TMutex, a recursive mutex that counts nested holds and records the number of its owning
 * thread, and TMutexLock, the scoped holder built on it. Threads get numbers through NumberThread
 * or GetThreadNumber, and the tests compare those numbers with GetOwnerThread. They cover nesting
 * depth, the owner left in place after the last unlock, timed locks that fail without side
 * effects, the mutex name and exclusion between threads.
 */
#include "engine/base/mutex.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdlib>
#include <future>

#include "engine/base/thread.h"

using namespace KS50;

namespace {
// An engine thread that runs one function and keeps its thread number.
class TOnceThread : public TThread {
public:
    // The body is moved in and run once on the engine thread; the stop flag passed to Run is
    // ignored.
    explicit TOnceThread(std::function<void()> body) : m_body(std::move(body)) {}
    // Stopping in the destructor ensures the thread is done before m_body is destroyed.
    ~TOnceThread() override { Stop(); }
    void Run(const std::atomic<bool>*) override { m_body(); }

private:
    std::function<void()> m_body;
};

// Callers read what the body wrote as soon as this returns, so the test relies on Stop returning
// only after the body has run.
void RunOnEngineThread(std::function<void()> body) {
    TOnceThread thread(std::move(body));
    ASSERT_TRUE(thread.Start());
    thread.Stop();
}
} // namespace

TEST(Mutex, RecursiveDepthAndOwner) {
    // Gives the main thread its number so it can be compared with the owner the mutex records.
    const int32_t mainNumber = NumberThread();
    TMutex mutex;
    EXPECT_EQ(mutex.GetLockCount(), 0);
    EXPECT_EQ(mutex.GetOwnerThread(), 0);

    int32_t engineNumber = -1;
    RunOnEngineThread([&] {
        engineNumber = GetThreadNumber();
        ASSERT_TRUE(mutex.Lock());
        mutex.Unlock();
    });
    // The owner stays that of the engine thread even after its unlock, since it is never cleared.
    EXPECT_EQ(mutex.GetOwnerThread(), engineNumber);
    EXPECT_NE(engineNumber, mainNumber);

    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock());
    EXPECT_EQ(mutex.GetLockCount(), 2);
    EXPECT_EQ(mutex.GetOwnerThread(), mainNumber);
    mutex.Unlock();
    EXPECT_EQ(mutex.GetLockCount(), 1);
    mutex.Unlock();
    EXPECT_EQ(mutex.GetLockCount(), 0);
    EXPECT_EQ(mutex.GetOwnerThread(), mainNumber); // never cleared
}

TEST(Mutex, TimedOutLockChangesNothing) {
    const int32_t mainNumber = NumberThread();
    TMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    auto other = std::async(std::launch::async, [&] {
        const bool locked = mutex.Lock(20);
        // The values are read on the waiting thread right after the timeout, while the main thread
        // still holds the mutex.
        return std::make_tuple(locked, mutex.GetLockCount(), mutex.GetOwnerThread());
    });
    const auto [locked, count, owner] = other.get();
    EXPECT_FALSE(locked);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(owner, mainNumber);
    mutex.Unlock();

    // Free again: another thread gets it at once.
    auto later = std::async(std::launch::async, [&] {
        // The timeout only bounds the wait; a free mutex is taken at once.
        const bool gotIt = mutex.Lock(1000);
        if (gotIt) mutex.Unlock();
        return gotIt;
    });
    EXPECT_TRUE(later.get());
}

TEST(Mutex, NameCarriesTheFullAddress) {
    TMutex first;
    TMutex second;
    EXPECT_NE(first.GetName(), second.GetName());
    for (const TMutex* mutex : {&first, &second}) {
        const char* name = mutex->GetName().CStr();
        // 13 is the length of the prefix, so the hex parse starts right after it.
        ASSERT_EQ(strncmp(name, "KestrelMutex.", 13), 0) << name;
        char* end = nullptr;
        // end must land on the terminator, so the whole rest of the name is one hex number.
        const uintptr_t address = std::strtoull(name + 13, &end, 16);
        EXPECT_EQ(*end, '\0') << name;
        // The hex part is at least eight digits and parses back to this mutex's own address, so
        // two live mutexes never share a name.
        EXPECT_GE(strlen(name + 13), 8u);
        EXPECT_EQ(address, reinterpret_cast<uintptr_t>(mutex));
    }
}

TEST(MutexLock, UnlocksOnceWhateverTheCalls) {
    TMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    {
        TMutexLock lock(&mutex);
        // The outer manual Lock plus this one make depth 2; the scoped lock adds one level and
        // does not take the mutex over.
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_EQ(mutex.GetLockCount(), 2);
        lock.Unlock();
        // The second Unlock does nothing; the lock remembers that it no longer holds the mutex.
        lock.Unlock();
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_EQ(mutex.GetLockCount(), 1);
    }
    EXPECT_EQ(mutex.GetLockCount(), 1);
    {
        TMutexLock lock(&mutex);
        EXPECT_EQ(mutex.GetLockCount(), 2);
    }
    EXPECT_EQ(mutex.GetLockCount(), 1);
    mutex.Unlock();
}

TEST(MutexLock, FailedLockIsNotUnlocked) {
    TMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    auto other = std::async(std::launch::async, [&] {
        // The 10 is a timeout; the other thread holds the mutex, so this attempt fails.
        TMutexLock lock(&mutex, 10);
        return lock.IsLocked();
    });
    EXPECT_FALSE(other.get());
    // Had the failed lock unlocked on its way out, the count would have dropped.
    EXPECT_EQ(mutex.GetLockCount(), 1);
    mutex.Unlock();
}

TEST(Mutex, KeepsOtherThreadsOut) {
    TMutex mutex;
    int64_t total = 0;
    auto add = [&] {
        for (int i = 0; i < 20000; ++i) {
            // The nested lock takes a second level on the same thread, so each increment runs at
            // depth 2.
            TMutexLock lock(&mutex);
            TMutexLock nested(&mutex);
            ++total;
        }
    };
    std::thread a(add), b(add), c(add);
    a.join(), b.join(), c.join();
    // 3 threads x 20000 increments; any lost update would show as a smaller total.
    EXPECT_EQ(total, 60000);
    EXPECT_EQ(mutex.GetLockCount(), 0);
}
