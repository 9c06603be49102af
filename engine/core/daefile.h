#pragma once
// The container of a COLLADA ".dae" file: the document parsed and imported
// once, its meshes, models and animations published as members.

#include "engine/core/containerfileimpl.h"

namespace KS50 {

class TDaeFile : public TContainerFileImpl {
public:
    // The name is the file's virtual path, options included.
    explicit TDaeFile(const KString& name) : m_name(name) {}

    static TClassId ClassId();
    const char* GetClassName() const override { return "TDaeFile"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TContainerFileImpl::IsA(id); }

    KString GetName() const override { return m_name; }
    // Parses and imports the file once. A file that does not open fails
    // silently; a document without a "COLLADA" root fails with one log line;
    // an import with failed parts keeps what it built and ends in state 2.
    bool DoLoad() override;

private:
    KString m_name;
};

} // namespace KS50
