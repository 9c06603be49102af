/*
 * Runs one thread that takes the now-request first, else the front of the FIFO queue, loads it
 * through DoLoad and parks the reference for another thread to drop. Load with now moves the asset
 * into the now-request slot and polls with the frame mutex released. Pause and abort make a
 * finished load return to the queue with its state reset to 0. Those requeued entries are counted,
 * and the next Load or Resume posts one wake for each. Every queue field changes only under
 * m_queueMutex.
 */
#include "loader.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/assets/assethooks.h"
#include "engine/assets/assetmanager.h"
#include "engine/base/scopedunlock.h"

namespace KS50 {

namespace {

// A now-load waiter checks the load state every 5 ms.
constexpr auto kNowPoll = std::chrono::milliseconds(5);

TLoader* g_loader = nullptr;

// False when the hook is absent, so the waiter keeps polling.
bool NoDevice() {
    const TAssetHooks& hooks = GetAssetHooks();
    return hooks.noDevice && hooks.noDevice();
}

// Null without the hook; Load then releases no lock while it waits.
TMutex* FrameMutex() {
    const TAssetHooks& hooks = GetAssetHooks();
    return hooks.frameMutex ? hooks.frameMutex() : nullptr;
}

} // namespace

TLoader::TLoader() {
    g_loader = this;
    Start(TThreadPriority::BelowNormal);
}

TLoader::~TLoader() {
    Stop();
    if (g_loader == this) g_loader = nullptr;
}

TLoader* TLoader::Instance() {
    return g_loader;
}

// ---- the loader thread

void TLoader::Run(const std::atomic<bool>* stopFlag) {
    // Until this runs, m_threadNumber is -1, so IsLoaderThread is false on every thread.
    m_threadNumber = GetThreadNumber();
    while (!stopFlag->load()) {
        // The semaphore holds one count for each request or requeue wake, plus one from
        // RequestStop. A count taken with nothing to serve makes ServiceOne return early.
        m_wake.Acquire();
        if (stopFlag->load()) break;
        TMutexLock work(&m_workMutex);
        if (!m_running) {
            // A pause is taking the work lock: the request waits for the resume.
            m_wake.Release();
            continue;
        }
        ServiceOne();
    }
}

void TLoader::RequestStop() {
    TThread::RequestStop();
    m_wake.Release();
}

// An asset queued twice is loaded once; on the second pass it is already loaded and only gets
// parked. Any state other than 0 or loaded, or a DoLoad that fails, ends as failed.
void TLoader::ServiceOne() {
    if (!TakeCurrent()) return;
    TAsset& asset = *m_current;
    if (asset.GetLoadState() == kAssetNotLoaded && asset.DoLoad())
        asset.SetLoadState(kAssetLoaded);
    else if (asset.GetLoadState() != kAssetLoaded)
        asset.SetLoadState(kAssetFailed);
    FinishCurrent();
}

bool TLoader::TakeCurrent() {
    TMutexLock lock(&m_queueMutex);
    if (m_nowRequest) {
        m_current = std::move(m_nowRequest);
        m_nowRequest.reset();
    } else if (!m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
    }
    return m_current != nullptr;
}

void TLoader::FinishCurrent() {
    // Every move happens under the lock, so this thread never holds the last reference.
    TMutexLock lock(&m_queueMutex);
    // The state is reset to 0 so that a later pass loads the asset again. It goes back to the
    // queue without a wake; WakeForRequeued posts that wake later.
    if (m_abort || !m_running) {
        m_current->SetLoadState(kAssetNotLoaded);
        m_queue.push_back(std::move(m_current));
        ++m_requeuedUnwoken;
    } else {
        m_parked.push_back(std::move(m_current));
    }
    m_current.reset();
}

// ---- requests from other threads

void TLoader::Load(const TAssetRef& asset, bool now) {
    if (!asset) return;
    // A plain request clears an abort and goes to the back of the queue with one wake.
    if (!now) {
        TMutexLock lock(&m_queueMutex);
        m_abort = false;
        WakeForRequeued();
        m_queue.push_back(asset);
        m_wake.Release();
        return;
    }
    // The loader thread cannot wait on itself, so it returns at once.
    if (IsLoaderThread()) return;
    {
        TMutexLock lock(&m_queueMutex);
        m_abort = false;
        WakeForRequeued();
        // When the asset is already loading, only a wake is posted and the caller just polls.
        if (m_current != asset) {
            // A waiter on another thread keeps its place at the head of the queue.
            if (m_nowRequest && m_nowRequest != asset) m_queue.push_front(m_nowRequest);
            m_nowRequest = asset;
            // Removes the asset's first queued copy so that it is not served again at once.
            auto queued = std::find(m_queue.begin(), m_queue.end(), asset);
            if (queued != m_queue.end()) m_queue.erase(queued);
        }
        m_wake.Release();
    }
    // The loader's texture work takes the frame mutex: a caller inside a frame lets it go.
    std::optional<TScopedUnlock> unlock;
    if (TMutex* frame = FrameMutex()) unlock.emplace(*frame);
    // Between checks, the parked references are dropped on this thread.
    while (asset->GetLoadState() == kAssetNotLoaded && !NoDevice()) {
        if (TAssetManager* manager = TAssetManager::Instance())
            manager->ServiceLoader();
        else
            ReleaseParked();
        if (asset->GetLoadState() != kAssetNotLoaded) break;
        std::this_thread::sleep_for(kNowPoll);
    }
}

void TLoader::DeferRelease(const TAssetRef& asset) {
    TMutexLock lock(&m_queueMutex);
    m_parked.push_back(asset);
}

void TLoader::ReleaseParked() {
    if (IsLoaderThread()) return;
    std::list<TAssetRef> dropped;
    {
        TMutexLock lock(&m_queueMutex);
        dropped.swap(m_parked);
    }
    // Dropped outside the lock: a dying asset may queue or park others.
}

void TLoader::WakeForRequeued() {
    for (; m_requeuedUnwoken > 0; --m_requeuedUnwoken)
        m_wake.Release();
}

// ---- pause and abort

void TLoader::Pause() {
    // m_running is cleared under the queue lock so FinishCurrent sees it. Taking the work mutex
    // then waits for any load under way to finish.
    if (!m_running) return;
    {
        TMutexLock lock(&m_queueMutex);
        m_running.exchange(false);
    }
    m_workMutex.Lock();
}

void TLoader::Resume() {
    if (m_running) return;
    {
        TMutexLock lock(&m_queueMutex);
        m_running = true;
        // Wakes are posted before the work mutex is let go, so the thread finds its requeued
        // loads.
        WakeForRequeued();
    }
    m_workMutex.Unlock();
}

void TLoader::AbortCurrent() {
    TMutexLock lock(&m_queueMutex);
    m_abort = true;
}

bool TLoader::ShouldAbort() const {
    return m_abort && IsLoaderThread();
}

bool TLoader::IsLoaderThread() const {
    return GetThreadNumber() == m_threadNumber.load();
}

bool IsLoaderStopping() {
    TLoader* loader = TLoader::Instance();
    return loader && loader->ShouldStop();
}

} // namespace KS50
