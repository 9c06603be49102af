#pragma once
// A named camera transform. For now its name and identity only: the transform
// and its message come with the cameras.

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TCamera : public TAsset {
public:
    static TClassId ClassId();
    const char* GetClassName() const override { return "TCamera"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }

    // The member's own name, which container finders compare.
    const KString& GetName() const { return m_name; }

protected:
    explicit TCamera(const KString& name) : m_name(name) {}

private:
    KString m_name;
};

using TCameraRef = std::shared_ptr<TCamera>;

} // namespace KS50
