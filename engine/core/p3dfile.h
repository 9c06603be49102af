#pragma once
// The container of a ".p3d" file. For now it reads nothing: its load fails.

#include "engine/core/containerfileimpl.h"

namespace KS50 {

class TP3dFile : public TContainerFileImpl {
public:
    // The name is the file's virtual path, options included.
    explicit TP3dFile(const KString& name) : m_name(name) {}

    static TClassId ClassId();
    const char* GetClassName() const override { return "TP3dFile"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TContainerFileImpl::IsA(id); }

    KString GetName() const override { return m_name; }
    bool DoLoad() override;

private:
    KString m_name;
};

} // namespace KS50
