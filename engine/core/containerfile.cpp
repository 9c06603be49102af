/*
 * Loads, finds and publishes 3D containers. Load returns a cached container and refuses any other
 * kind of asset cached under the name; otherwise Create picks the class from the name, and the
 * result is cached and then loaded. Loaders pass their filled lists to RegisterMembers, which
 * caches each member under a composite name, while the Find methods scan the container's own lists
 * by exact bytes.
 */
#include "containerfile.h"

#include <cstring>

#include "engine/assets/assetmanager.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/core/daefile.h"
#include "engine/core/p3dfile.h"

namespace KS50 {

namespace {

// Byte for byte, whatever the collation says.
bool SameBytes(const KString& a, const KString& b) {
    // Comparing lengths first keeps memcmp inside both strings; "Hull" and "hull" differ.
    return a.ByteLength() == b.ByteLength() &&
           std::memcmp(a.CStr(), b.CStr(), static_cast<size_t>(a.ByteLength())) == 0;
}

template <typename T>
std::shared_ptr<T> FindByName(TQxList<std::shared_ptr<T>>& list, const KString& name) {
    // A linear scan in which the first match wins, so a later member with the same name is never
    // returned.
    for (auto it = list.Begin(); it != list.End(); ++it)
        if (SameBytes((*it)->GetName(), name)) return *it;
    return nullptr;
}

TContainerFileRef AsContainer(const TAssetRef& asset) {
    if (!asset || !asset->IsA(TContainerFile::ClassId())) return nullptr;
    return std::static_pointer_cast<TContainerFile>(asset);
}

// A new container by the name's contents, or what the asset manager makes of
// the name when that is a container.
TContainerFileRef Create(TAssetManager& manager, const KString& name, bool now) {
    // The suffix may appear anywhere in the name, and ".p3d" is tested first: "ship.dae?x.p3d"
    // becomes a TP3dFile.
    if (name.Find(".p3d") >= 0) return std::make_shared<TP3dFile>(name);
    if (name.Find(".dae") >= 0) return std::make_shared<TDaeFile>(name);
    return AsContainer(manager.LoadAsset(name, now, false));
}

// Drops the suffix when the name ends with it, case-sensitively.
void DropSuffix(KString& name, const char* suffix) {
    const KString tail(suffix);
    // Negative when the suffix is longer than the name, which then stays unchanged.
    const int32_t at = name.Length() - tail.Length();
    if (at >= 0 && SameBytes(name.Mid(at), tail)) name = name.Mid(0, at);
}

template <typename T>
void RegisterList(TAssetManager& manager, const KString& base, TQxList<std::shared_ptr<T>>& list) {
    for (auto it = list.Begin(); it != list.End(); ++it)
        manager.Add(base + "<" + (*it)->GetName() + ">", *it, false);
}

} // namespace

TContainerFileRef TContainerFile::Load(const KString& name, bool now) {
    TAssetManager* manager = TAssetManager::Instance();
    if (!manager) {
        WriteLog(Format("TContainerFile::Load: no asset manager for %s", name));
        return nullptr;
    }
    if (TAssetRef cached = manager->Find(name)) {
        TContainerFileRef container = AsContainer(cached);
        if (!container) {
            WriteLog(Format("TContainerFile::Load: %s is cached as a %s, not as a container", name,
                            cached->GetClassName()));
            return nullptr;
        }
        // A cached container is loaded here only while it is still not loaded, and only when now
        // is set; in any other state it is returned as it is.
        if (now && container->GetLoadState() == kAssetNotLoaded) container->LoadNow();
        return container;
    }
    TContainerFileRef container = Create(*manager, name, now);
    if (!container) return nullptr;
    // Because it is cached before the load, a Load of the same name made meanwhile gets this
    // container rather than a second one.
    manager->Add(name, container, false);
    // Only while not loaded: a container the asset manager handed over may be
    // loaded already, and loading it again would add its members twice.
    if (container->GetLoadState() == kAssetNotLoaded) container->TAsset::Load(now);
    return container;
}

TClassId TContainerFile::ClassId() {
    static const char token = 0;
    return &token;
}

TCameraRef TContainerFile::FindCamera(const KString& name) {
    // Goes through the getter, so a search may first load the container.
    return FindByName(GetCameras(), name);
}

TMeshRef TContainerFile::FindMesh(const KString& name) {
    return FindByName(GetMeshes(), name);
}

TModelRef TContainerFile::FindModel(const KString& name) {
    return FindByName(GetModels(), name);
}

TAnimationRef TContainerFile::FindAnimation(const KString& name) {
    return FindByName(GetAnimations(), name);
}

TAssetRef TContainerFile::FindMember(const KString& name) {
    // The asset manager hands over the member part with its brackets.
    KString member = name;
    if (member.At(0) == '<') member = member.Mid(1);
    if (member.At(-1) == '>') member = member.Mid(0, member.Length() - 1);
    // Kinds are tried in this order, so a camera named "hull" hides a mesh named "hull".
    if (TAssetRef found = FindCamera(member)) return found;
    if (TAssetRef found = FindMesh(member)) return found;
    if (TAssetRef found = FindModel(member)) return found;
    return FindAnimation(member);
}

KString TContainerFile::GetMemberBaseName() const {
    KString base = GetName();
    // "models/ship.dae<hull>?x" loses "?x" here, "<hull>" at the next cut and ".dae" below,
    // leaving "models/ship".
    const int32_t question = base.FindChar('?', 0, 0);
    if (question >= 0) base = base.Mid(0, question);
    const int32_t angle = base.FindChar('<', 0, 0);
    if (angle >= 0) base = base.Mid(0, angle);
    // ".dae" is dropped before ".p3d": "a.p3d.dae" loses both, while "a.dae.p3d" keeps ".dae".
    DropSuffix(base, ".dae");
    DropSuffix(base, ".p3d");
    return base;
}

void TContainerFile::RegisterMembers() {
    RegisterMembers(GetCameras(), GetMeshes(), GetModels(), GetAnimations());
}

void TContainerFile::RegisterMembers(TQxList<TCameraRef>& cameras, TQxList<TMeshRef>& meshes,
                                     TQxList<TModelRef>& models,
                                     TQxList<TAnimationRef>& animations) {
    TAssetManager* manager = TAssetManager::Instance();
    // Without an asset manager nothing is registered and nothing is logged.
    if (!manager) return;
    const KString base = GetMemberBaseName();
    RegisterList(*manager, base, cameras);
    RegisterList(*manager, base, meshes);
    RegisterList(*manager, base, models);
    RegisterList(*manager, base, animations);
}

} // namespace KS50
