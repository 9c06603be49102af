#include "assetmanager.h"

#include <vector>

#include "engine/assets/assethooks.h"
#include "engine/assets/loader.h"
#include "engine/assets/nameoptions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/mutex.h"
#include "engine/files/fileregistry.h"

namespace KS50 {

namespace {

TAssetManager* g_manager = nullptr;

// Tried in this order after the bare name.
constexpr const char* kStandardExtensions[] = {".xml", ".anm",  ".jpg", ".jp2", ".png", ".spx",
                                               ".ogg", ".mesh", ".lua", ".p3d", ".dae", ".pvr"};

// Which maker LoadAsset asks for a file's extension (compared case-sensitively).
struct TExtensionMaker {
    const char* extension;
    TAssetHooks::TMaker TAssetHooks::*maker;
};
const TExtensionMaker kMakers[] = {
    {"jpg", &TAssetHooks::texture},         {"png", &TAssetHooks::texture},
    {"jp2", &TAssetHooks::texture},         {"pvr", &TAssetHooks::texture},
    {"xml", &TAssetHooks::animatedTexture}, {"anm", &TAssetHooks::animatedTexture},
    {"ogg", &TAssetHooks::sound},           {"spx", &TAssetHooks::sound},
    {"lua", &TAssetHooks::scriptCode},      {"p3d", &TAssetHooks::containerFile},
    {"dae", &TAssetHooks::containerFile},
};

// One lock for the caches of every manager; made once and kept until the process ends.
TMutex& AssetMutex() {
    static TMutex* const mutex = new TMutex();
    return *mutex;
}

bool Exists(const KString& name) {
    return !name.IsEmpty() && !ResolvePath(name, true).IsEmpty();
}

// A requested name in its parts: the option part from the first "?" on, then
// the member part from the first "<" on in what comes before it.
struct TRequestedName {
    KString path;
    KString options;
    KString member;
};

TRequestedName SplitRequestedName(const KString& name) {
    TRequestedName parts{name, KString(), KString()};
    const int32_t question = parts.path.FindChar('?', 0, 0);
    if (question >= 0) {
        parts.options = parts.path.Mid(question);
        parts.path = parts.path.Mid(0, question);
    }
    const int32_t angle = parts.path.FindChar('<', 0, 0);
    if (angle >= 0) {
        parts.member = parts.path.Mid(angle);
        parts.path = parts.path.Mid(0, angle);
    }
    return parts;
}

// The text after the last "."; empty when there is none.
KString ExtensionOf(const KString& fileName) {
    const int32_t dot = fileName.FindChar('.', KStringFlags::Backwards);
    return dot < 0 ? KString() : fileName.Mid(dot + 1);
}

TAssetRef MakeByExtension(const KString& extension, const KString& name) {
    for (const TExtensionMaker& entry : kMakers) {
        if (extension != KString(entry.extension)) continue;
        const TAssetHooks::TMaker& maker = GetAssetHooks().*entry.maker;
        return maker ? maker(name) : TAssetRef();
    }
    return TAssetRef();
}

} // namespace

TAssetManager::TAssetManager() {
    AssetMutex();
    if (!g_manager) g_manager = this;
}

TAssetManager::~TAssetManager() {
    ReleaseAll();
    // Queued assets may die here and still look themselves up in the cache.
    m_loader.reset();
    if (g_manager == this) g_manager = nullptr;
}

TAssetManager* TAssetManager::Instance() {
    return g_manager;
}

// ---- the cache

TAssetRef TAssetManager::Find(const KString& name) {
    TMutexLock lock(&AssetMutex());
    auto found = m_cache.find(name);
    return found == m_cache.end() ? TAssetRef() : found->second.lock();
}

void TAssetManager::Add(const KString& name, const TAssetRef& asset, bool shortNames) {
    if (const auto& adding = GetAssetHooks().adding) adding(name, asset);
    const std::weak_ptr<TAsset> entry = asset;
    TMutexLock lock(&AssetMutex());
    m_cache[name] = entry;
    if (!shortNames) return;
    const KString withoutOptions = StripNameOptions(name);
    if (withoutOptions != name) m_cache[withoutOptions] = entry;
    // Animation frame names such as "a.anm[3]" keep their extension.
    if (withoutOptions.At(-1) == ']') return;
    const int32_t dot = withoutOptions.FindChar('.', KStringFlags::Backwards);
    m_cache[dot < 0 ? withoutOptions : withoutOptions.Mid(0, dot)] = entry;
}

void TAssetManager::Remove(const KString& name) {
    TMutexLock lock(&AssetMutex());
    m_cache.erase(name);
}

void TAssetManager::Keep(const KString& name, const TAssetRef& asset) {
    TMutexLock lock(&AssetMutex());
    m_kept[name] = asset;
}

// ---- loading by name

TAssetRef TAssetManager::LoadAsset(const KString& name, bool now, bool quiet) {
    const TRequestedName parts = SplitRequestedName(name);
    TAssetRef asset = Find(name);
    if (!asset) {
        const KString fileName = ResolveAssetFileName(parts.path);
        if (fileName.IsEmpty()) {
            if (!quiet)
                WriteLog(Format("TAssetManager::LoadAsset: Failed to find assetName %s with any "
                                "standard extension (jpg/jp2/png/anm/xml/ogg/mod/p3d/dae)",
                                name));
            return TAssetRef();
        }
        asset = MakeByExtension(ExtensionOf(fileName), fileName + parts.options);
        if (!asset) return TAssetRef();
        // Cached before a now-load, so that other threads find it while it loads.
        Add(name, asset, true);
    }
    // The state is 0 already: setting it again could undo a load that has just ended.
    if (now && asset->GetLoadState() == kAssetNotLoaded) QueueLoad(asset, true);
    if (parts.member.IsEmpty()) return asset;
    const auto& findMember = GetAssetHooks().findMember;
    return findMember ? findMember(asset, parts.member) : TAssetRef();
}

KString TAssetManager::ResolveAssetFileName(const KString& name) {
    if (Exists(name)) return name;
    for (const char* extension : kStandardExtensions) {
        const KString candidate = name + KString(extension);
        if (Exists(candidate)) return candidate;
    }
    return KString();
}

void TAssetManager::ServiceLoader() {
    Loader()->ReleaseParked();
}

// ---- device events and the loader

void TAssetManager::RestoreAll() {
    std::vector<std::weak_ptr<TAsset>> entries;
    {
        TMutexLock lock(&AssetMutex());
        for (const auto& [name, entry] : m_cache)
            entries.push_back(entry);
    }
    // Outside the lock, so that assets may use the cache while they restore.
    for (const std::weak_ptr<TAsset>& entry : entries)
        if (TAssetRef asset = entry.lock()) asset->Restore();
}

void TAssetManager::ReleaseAll() {
    // Kept until the lock is gone: a last reference dropped in the walk would
    // let a dying asset change the cache under the walk.
    std::vector<TAssetRef> held;
    TMutexLock lock(&AssetMutex());
    for (auto entry = m_cache.begin(); entry != m_cache.end();) {
        TAssetRef asset = entry->second.lock();
        if (!asset) {
            entry = m_cache.erase(entry);
            continue;
        }
        asset->Release();
        held.push_back(std::move(asset));
        ++entry;
    }
}

void TAssetManager::QueueLoad(const TAssetRef& asset, bool now) {
    Loader()->Load(asset, now);
}

void TAssetManager::DeferRelease(const TAssetRef& asset) {
    if (asset) Loader()->DeferRelease(asset);
}

TLoader* TAssetManager::Loader() {
    TMutexLock lock(&AssetMutex());
    if (!m_loader) m_loader = std::make_unique<TLoader>();
    return m_loader.get();
}

} // namespace KS50
