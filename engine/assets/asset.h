#pragma once
// The base of every named, shared, cached and loadable resource. An asset is
// always owned through a TAssetRef; the asset cache keeps weak references only,
// so an asset lives exactly as long as somebody holds a reference to it.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/base/classid.h"

namespace KS50 {

class TAsset;
using TAssetRef = std::shared_ptr<TAsset>;

// Load states; the loader, the cache and the texture code compare with them.
constexpr int32_t kAssetNotLoaded = 0; // not loaded, or a load is requested
constexpr int32_t kAssetLoaded = 1;
constexpr int32_t kAssetFailed = 2;

class TAsset : public std::enable_shared_from_this<TAsset> {
public:
    TAsset() = default;
    virtual ~TAsset() = default;
    TAsset(const TAsset&) = delete;
    TAsset& operator=(const TAsset&) = delete;

    static TClassId ClassId();
    virtual const char* GetClassName() const { return "TAsset"; }
    // True for this class's identity and for those of its bases.
    virtual bool IsA(TClassId id) const { return id == ClassId(); }
    virtual bool IsKindOf(TClassId id) const { return IsA(id); }
    // Frees device resources before a device reset, and rebuilds them after it.
    virtual void Release() {}
    virtual void Restore() {}
    // Loads the asset's data on the loader thread; true on success.
    virtual bool DoLoad() { return false; }

    // Sets the state to not loaded and hands the asset to the loader. Queued
    // when now is false; with now true it returns once the load has ended (at
    // once on the loader thread itself, or when there is no device). The asset
    // must be owned by a TAssetRef: one that is not is logged and not loaded.
    void Load(bool now);
    void LoadNow() { Load(true); }

    int32_t GetLoadState() const { return m_loadState.load(); }
    void SetLoadState(int32_t state) { m_loadState.store(state); }

private:
    // Written by the loader thread, polled by a waiter: atomic, never locked.
    std::atomic<int32_t> m_loadState{kAssetNotLoaded};
};

} // namespace KS50
