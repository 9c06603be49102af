#pragma once
// The container of a COLLADA ".dae" file. For now it reads nothing: its load
// fails.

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
    bool DoLoad() override;

private:
    KString m_name;
};

} // namespace KS50
