#pragma once
// The base of every animation asset, 2D timelines and 3D skeletal animations
// alike: a named asset with a length.

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KsProtoBuf {
class SkeletalAnimation;
}

namespace KS50 {

class TAnimation : public TAsset {
public:
    explicit TAnimation(const KString& name) : m_name(name) {}

    static TClassId ClassId();
    const char* GetClassName() const override { return "TAnimation"; }
    // Its own and the asset identity; otherwise asks the animation's target.
    bool IsA(TClassId id) const override;
    // Its own and the asset identity only.
    bool IsKindOf(TClassId id) const override;
    // The asset the animation moves; empty in every animation class so far.
    virtual TAssetRef DoGetTarget() const { return TAssetRef(); }
    // In seconds.
    virtual float GetLength() const = 0;
    // Writes the animation into a message of the 3D asset format; a 2D
    // animation writes nothing.
    virtual void SaveToMessage(KsProtoBuf::SkeletalAnimation& message) const;

    TAssetRef GetTarget() const { return DoGetTarget(); }
    const KString& GetName() const { return m_name; }

private:
    KString m_name;
};

} // namespace KS50
