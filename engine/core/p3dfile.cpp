/*
 * Loads a P3D container once. DoLoad reads the whole file into memory and parses it as one P3dFile
 * message. It then builds each kind of member into the container's lists and sets the load state
 * to loaded or failed. Each member is built by its kind's CreateFromMessage under the container's
 * member base name. A builder that returns empty drops that entry but does not fail the load.
 */
#include "p3dfile.h"

#include <vector>

#include "engine/assets/nameoptions.h"
#include "engine/base/log.h"
#include "engine/core/camera.h"
#include "engine/core/messageparse.h"
#include "engine/core/p3dfile.pb.h"
#include "engine/core/skeletalanimation.h"
#include "engine/core/skinmesh.h"
#include "engine/core/skinnedmodel.h"
#include "engine/files/file.h"

namespace KS50 {

namespace {

// The message runtime's limit on the bytes of one parse.
constexpr int32_t kMaxFileSize = 64 * 1024 * 1024;

// Builds every entry with the builder and appends what it gives.
template <class Entries, class List, class Builder>
void BuildEach(const Entries& entries, List& list, const KString& baseName, Builder build) {
    // Each entry is built in message order, and an empty result is skipped instead of being
    // appended.
    for (const auto& entry : entries)
        if (auto member = build(baseName, entry)) list.PushBack(member);
}

} // namespace

TClassId TP3dFile::ClassId() {
    static const char token = 0;
    return &token;
}

bool TP3dFile::DoLoad() {
    // A repeated call returns the earlier outcome without opening the file again.
    if (GetLoadState() != kAssetNotLoaded) return GetLoadState() == kAssetLoaded;
    KsProtoBuf::P3dFile message;
    if (!ReadMessage(message)) {
        SetLoadState(kAssetFailed);
        return false;
    }
    // Building cannot fail as a whole, so the state becomes loaded even when some members were
    // dropped.
    BuildMembers(message);
    SetLoadState(kAssetLoaded);
    return true;
}

// Options after "?" name no file, so the file is opened without them.
bool TP3dFile::ReadMessage(KsProtoBuf::P3dFile& message) const {
    const KString path = StripNameOptions(m_name);
    TFile file;
    if (!file.Open(path, kFileRead)) {
        WriteLog(KString::Printf("TP3dFile: can't open %s", path.CStr()));
        return false;
    }
    const int32_t size = file.Size();
    // The size is checked before allocating, so the buffer below never exceeds kMaxFileSize bytes.
    if (size < 0 || size > kMaxFileSize) {
        WriteLog(KString::Printf("TP3dFile: %s has %d bytes, more than %d", path.CStr(), size,
                                 kMaxFileSize));
        return false;
    }
    std::vector<uint8_t> bytes(size);
    // A short read fails the load, because a truncated message would not parse.
    if (file.Read(bytes.data(), size) != size) {
        WriteLog(KString::Printf("TP3dFile: can't read the %d bytes of %s", size, path.CStr()));
        return false;
    }
    // The bytes are in memory now, so the file is closed before parsing.
    file.Close();
    // ParseMessage has already logged its own reason; this line adds the path.
    if (ParseMessage(bytes.data(), bytes.size(), message)) return true;
    WriteLog(KString::Printf("TP3dFile: %s is not a P3D file", path.CStr()));
    return false;
}

// Meshes and skins are cached before the models that look them up.
void TP3dFile::BuildMembers(const KsProtoBuf::P3dFile& message) {
    // Animations and cameras are built first; they do not depend on other members.
    BuildEach(message.animations(), m_animations, GetMemberBaseName(),
              TSkeletalAnimation::CreateFromMessage);
    BuildEach(message.cameras(), m_cameras, GetMemberBaseName(), TCameraImpl::CreateFromMessage);
    BuildEach(message.meshes(), m_meshes, GetMemberBaseName(), TMeshImpl::CreateFromMessage);
    // Skin meshes go into the same list as plain meshes, so a model can find either kind by name.
    BuildEach(message.skins(), m_meshes, GetMemberBaseName(), TSkinMesh::CreateFromMessage);
    BuildEach(message.models(), m_models, GetMemberBaseName(),
              [](const KString& baseName, const KsProtoBuf::Model& model) -> TModelRef {
                  // A model without a skeleton becomes a plain model; one with a skeleton becomes
                  // a skinned model.
                  if (!model.has_skeleton()) return CreateEmptyModel(baseName, model);
                  return TSkinnedModel::CreateFromMessage(baseName, model);
              });
}

} // namespace KS50
