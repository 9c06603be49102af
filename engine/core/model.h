#pragma once
// Meshes drawn together with their effects, posed by an optional skeleton. For
// now its name and identity only: entries, drawing and its message come with
// the models.

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TModel : public TAsset {
public:
    static TClassId ClassId();
    const char* GetClassName() const override { return "TModel"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }

    // The member's own name, which container finders compare.
    const KString& GetName() const { return m_name; }

protected:
    explicit TModel(const KString& name) : m_name(name) {}

private:
    KString m_name;
};

using TModelRef = std::shared_ptr<TModel>;

} // namespace KS50
