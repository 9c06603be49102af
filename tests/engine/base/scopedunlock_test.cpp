/*
 * Tests TScopedUnlock, which on construction releases every recursive hold the calling thread has
 * on a TMutex and on destruction takes the same number back. GetCount reports how many holds were
 * released, and a thread that does not own the mutex releases nothing.
 */
#include "engine/base/scopedunlock.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/mutex.h"
#include "engine/base/thread.h"

using namespace KS50;

TEST(ScopedUnlock, ReleasesEveryHoldOfThisThreadAndTakesThemBack) {
    TMutex mutex;
    mutex.Lock();
    mutex.Lock();
    {
        // The main thread holds the mutex twice, so both holds are released and counted.
        TScopedUnlock unlock(mutex);
        EXPECT_EQ(unlock.GetCount(), 2);
        bool otherGotIt = false;
        std::thread other([&] {
            // Each raw std::thread gives itself a thread number before it touches the mutex, as
            // the main thread does.
            NumberThread();
            otherGotIt = mutex.Lock(1000);
            if (otherGotIt) mutex.Unlock();
        });
        other.join();
        EXPECT_TRUE(otherGotIt);
    }
    // Both holds are back after the scope, so the closing two Unlocks balance them.
    EXPECT_EQ(mutex.GetLockCount(), 2);
    mutex.Unlock();
    mutex.Unlock();
}

TEST(ScopedUnlock, LeavesAMutexOfAnotherThreadAlone) {
    TMutex mutex;
    std::thread holder([&] {
        NumberThread();
        mutex.Lock();
        {
            std::thread asker([&] {
                NumberThread();
                TScopedUnlock unlock(mutex);
                // The asking thread is not the owner, so nothing is released and the holder's
                // single hold stays.
                EXPECT_EQ(unlock.GetCount(), 0);
            });
            asker.join();
        }
        EXPECT_EQ(mutex.GetLockCount(), 1);
        mutex.Unlock();
    });
    holder.join();
}
