#pragma once
// The base of every animation asset, 2D key frames and 3D skeletal animation
// alike. For now its name and identity only: the length, the driven asset and
// saving come with the animations.

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TAnimation : public TAsset {
public:
    static TClassId ClassId();
    const char* GetClassName() const override { return "TAnimation"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }

    // The animation's own name, which container finders compare.
    const KString& GetName() const { return m_name; }

protected:
    explicit TAnimation(const KString& name) : m_name(name) {}

private:
    KString m_name;
};

using TAnimationRef = std::shared_ptr<TAnimation>;

} // namespace KS50
