/*
 * Gives TAsset its identity token and hands load requests to the asset manager.
 */
#include "asset.h"

#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"

namespace KS50 {

TClassId TAsset::ClassId() {
    static const char token = 0;
    return &token;
}

void TAsset::Load(bool now) {
    // The state is reset even when the request is then not queued.
    SetLoadState(kAssetNotLoaded);
    // weak_from_this is empty unless a shared_ptr owns the asset, which is how an unowned asset is
    // caught.
    TAssetRef self = weak_from_this().lock();
    if (!self) {
        WriteLog(KString::Printf("TAsset::Load: %s is not owned by a reference", GetClassName()));
        return;
    }
    TAssetManager* manager = TAssetManager::Instance();
    if (!manager) {
        WriteLog(KString::Printf("TAsset::Load: no asset manager for %s", GetClassName()));
        return;
    }
    manager->QueueLoad(self, now);
}

} // namespace KS50
