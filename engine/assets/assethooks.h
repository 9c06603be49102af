#pragma once
// What the asset cache and the loader need from the libraries above them,
// which start-up connects once before the first load: the makers LoadAsset
// picks by extension, a container's member getter, and the renderer's frame
// mutex and device state for a caller that waits for a load. A maker left
// empty makes nothing; without the renderer's hooks a waiter releases no
// frame mutex and waits as long as the load takes.

#include <functional>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TMutex;

struct TAssetHooks {
    // Makes (or finds) the asset for a name with its options; empty on failure.
    using TMaker = std::function<TAssetRef(const KString& name)>;

    TMaker texture;         // "jpg", "png", "jp2", "pvr"
    TMaker animatedTexture; // "xml", "anm"
    TMaker sound;           // "ogg", "spx"
    TMaker scriptCode;      // "lua"
    TMaker containerFile;   // "p3d", "dae"
    // The member of a container for a member part that begins with "<"; empty
    // when the asset is no container or has no such member.
    std::function<TAssetRef(const TAssetRef& container, const KString& member)> findMember;

    // The renderer's frame mutex, or null when there is no renderer.
    std::function<TMutex*()> frameMutex;
    // True when the renderer has no device or is shutting down.
    std::function<bool()> noDevice;

    // Told of each name the cache is about to take, on the adding thread and
    // outside the cache's lock: lets tests watch what a load publishes when.
    std::function<void(const KString& name, const TAssetRef& asset)> adding;
};

// Not guarded: set them while no other thread loads.
void SetAssetHooks(TAssetHooks hooks);
const TAssetHooks& GetAssetHooks();

} // namespace KS50
