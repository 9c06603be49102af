#pragma once
// The container of a ".p3d" file: one P3dFile message read whole, whose
// entries become animations, cameras, meshes, skin meshes and models.

#include "engine/core/containerfileimpl.h"

namespace KsProtoBuf {
class P3dFile;
} // namespace KsProtoBuf

namespace KS50 {

class TP3dFile : public TContainerFileImpl {
public:
    // The name is the file's virtual path, options included.
    explicit TP3dFile(const KString& name) : m_name(name) {}

    static TClassId ClassId();
    const char* GetClassName() const override { return "TP3dFile"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TContainerFileImpl::IsA(id); }

    KString GetName() const override { return m_name; }
    // Reads and builds the members once; a member that cannot be built is
    // left out and the load still succeeds. A file that cannot be read, is
    // larger than 64 MiB or is not one whole message fails with one log line.
    bool DoLoad() override;

private:
    bool ReadMessage(KsProtoBuf::P3dFile& message) const;
    void BuildMembers(const KsProtoBuf::P3dFile& message);

    KString m_name;
};

} // namespace KS50
