#pragma once
// The background loader: one thread at below-normal priority that serves load
// requests one at a time, first in first out, by calling each asset's DoLoad.
// A caller that needs an asset at once puts it before the queue and polls for
// it with the renderer's frame mutex released. The renderer pauses the loader
// while the device is lost; a screen-mode change aborts the current load.
// References the loader thread is done with are parked and dropped on another
// thread, so that no asset is destroyed on the loader thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>

#include "engine/assets/asset.h"
#include "engine/base/mutex.h"
#include "engine/base/qxsemaphore.h"
#include "engine/base/thread.h"

namespace KS50 {

class TLoader : public TThread {
public:
    // Starts the thread; the new loader becomes Instance.
    TLoader();
    // Stops the thread when nobody has (the platform's shutdown does it first).
    ~TLoader() override;

    // The loader, or null while none exists.
    static TLoader* Instance();

    void Run(const std::atomic<bool>* stopFlag) override;
    // Sets the stop flag and wakes the thread so that it sees it.
    void RequestStop() override;

    // Queues the asset, or with now serves it before the queue and returns when
    // its load state is no longer 0 (at once on the loader thread; after one
    // poll when the renderer has no device).
    void Load(const TAssetRef& asset, bool now);
    // Keeps the reference until ReleaseParked drops it (from any thread).
    void DeferRelease(const TAssetRef& asset);
    // Drops the parked references; does nothing on the loader thread.
    void ReleaseParked();

    // Holds the thread before its next load until Resume; the load under way
    // finishes and goes back to the queue. Pause and Resume alternate on one thread.
    void Pause();
    void Resume();
    bool IsRunning() const { return m_running.load(); }
    // Until the next Load, every load served goes back to the queue.
    void AbortCurrent();
    // True on the loader thread while an abort is set.
    bool ShouldAbort() const;
    bool IsLoaderThread() const;

private:
    void ServiceOne();
    // Takes the now-request, else the front of the queue, as current.
    bool TakeCurrent();
    void FinishCurrent();
    // Called under the queue mutex: one wake-up for every request that went
    // back to the queue while paused or aborting.
    void WakeForRequeued();

    TMutex m_workMutex;
    TMutex m_queueMutex; // guards everything below
    TQxSemaphore m_wake;
    std::atomic<int32_t> m_threadNumber{-1};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_abort{false};
    TAssetRef m_current;
    TAssetRef m_nowRequest;
    std::deque<TAssetRef> m_queue;
    std::list<TAssetRef> m_parked;
    int32_t m_requeuedUnwoken = 0;
};

// True once the loader has been asked to stop; long jobs on the loader thread
// poll it and give up.
bool IsLoaderStopping();

} // namespace KS50
