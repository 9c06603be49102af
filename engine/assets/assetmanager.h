#pragma once
// The asset cache and the one entry point for loading an asset by name. The
// cache holds weak references only: it never keeps an asset alive (Keep
// does, apart from the cache). One
// process-wide mutex guards the cache of every manager. The manager owns the
// background loader.

#include <map>
#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TLoader;

class TAssetManagerBase {
public:
    // Restore, or release, every live asset around a device reset.
    virtual void RestoreAll() = 0;
    virtual void ReleaseAll() = 0;
    // Hands the asset to the loader.
    virtual void QueueLoad(const TAssetRef& asset, bool now) = 0;
    // Hands a reference to the loader, to be dropped later off the loader thread.
    virtual void DeferRelease(const TAssetRef& asset) = 0;
    virtual ~TAssetManagerBase() = default;
};

class TAssetManager : public TAssetManagerBase {
public:
    // The first manager made becomes Instance until it is destroyed.
    TAssetManager();
    // Releases every asset, then deletes the loader (stopped before by the shutdown).
    ~TAssetManager() override;
    TAssetManager(const TAssetManager&) = delete;
    TAssetManager& operator=(const TAssetManager&) = delete;

    // The platform's manager, or null while there is none.
    static TAssetManager* Instance();

    // The live asset under the exact key; empty when absent or gone.
    TAssetRef Find(const KString& name);
    // Stores a weak reference under the name, and with shortNames also under
    // the name without its options and, unless it ends in "]", without its
    // extension.
    void Add(const KString& name, const TAssetRef& asset, bool shortNames);
    void Remove(const KString& name);
    // Holds the asset under the name for as long as the manager lives (in
    // place of what it held under that name), for assets made once per name
    // that would otherwise die with their last user: compiled scripts.
    void Keep(const KString& name, const TAssetRef& asset);
    // The cached asset for the name, or one made by its file's extension and
    // cached; now loads it before returning; quiet keeps a missing name out of
    // the log. A member part from "<" on returns that member of a container.
    TAssetRef LoadAsset(const KString& name, bool now, bool quiet);
    // The name when the file exists, else the name with the first standard
    // extension that exists; empty when none does.
    static KString ResolveAssetFileName(const KString& name);
    // Starts the loader when there is none, then drops its parked references.
    void ServiceLoader();

    void RestoreAll() override;
    void ReleaseAll() override;
    void QueueLoad(const TAssetRef& asset, bool now) override;
    void DeferRelease(const TAssetRef& asset) override;

private:
    TLoader* Loader();

    std::map<KString, std::weak_ptr<TAsset>> m_cache;
    std::map<KString, TAssetRef> m_kept;
    std::unique_ptr<TLoader> m_loader;
};

} // namespace KS50
