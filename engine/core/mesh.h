#pragma once
// A named mesh, plain or skinned. For now its name and identity only: the
// vertices, indices, drawing and its message come with the meshes.

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TMesh : public TAsset {
public:
    static TClassId ClassId();
    const char* GetClassName() const override { return "TMesh"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }

    // The member's own name, which container finders compare.
    const KString& GetName() const { return m_name; }

protected:
    explicit TMesh(const KString& name) : m_name(name) {}

private:
    KString m_name;
};

using TMeshRef = std::shared_ptr<TMesh>;

} // namespace KS50
