#pragma once
// The asset manager: the cache of assets by name. For now it only exists, so
// that the platform can own it and hand it out; caching and loading come with
// assets.

namespace KS50 {

class TAssetManager {
public:
    TAssetManager() = default;
    TAssetManager(const TAssetManager&) = delete;
    TAssetManager& operator=(const TAssetManager&) = delete;
};

} // namespace KS50
