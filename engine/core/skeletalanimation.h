#pragma once
// Keyed rotations, translations and scales per bone, sampled at one fixed rate
// for the whole animation. Created complete by a loader and never changed.

#include <memory>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/base/vector.h"
#include "engine/core/3danimation.h"

namespace KsProtoBuf {
class SkeletalAnimation;
} // namespace KsProtoBuf

namespace KS50 {

class TSkeletalAnimation;
using TSkeletalAnimationRef = std::shared_ptr<TSkeletalAnimation>;

// The keys of one bone; key k is (rotations[k], translations[k], scales[k]),
// and the rotation count is the key count.
struct TAnimationChannel {
    KString name;
    std::vector<TVec4> rotations;
    std::vector<TVec3> translations;
    std::vector<TVec3> scales;
};

class TSkeletalAnimation : public T3dAnimation {
public:
    TSkeletalAnimation(const KString& name, const std::vector<TAnimationChannel>& channels,
                       float length);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TSkeletalAnimation"; }
    bool IsA(TClassId id) const override { return id == ClassId() || T3dAnimation::IsA(id); }
    bool IsKindOf(TClassId id) const override { return IsA(id); }
    bool DoLoad() override { return GetLoadState() == kAssetLoaded; }

    float GetLength() const override { return m_length; }
    void SaveToMessage(KsProtoBuf::SkeletalAnimation& message) const override;
    bool Evaluate(const KString& name, float time, TVec4& rotation, TVec3& translation,
                  TVec3& scale) const override;
    // The first channel with two keys or more gives the key count; 0 when
    // none has two, or when the length is not a positive finite number.
    float GetKeyRate() const override;

    const std::vector<TAnimationChannel>& GetChannels() const { return m_channels; }

    // Builds the animation and caches it under baseName + "<" + name + ">".
    // A channel without keys, or with fewer translations or scales than
    // rotations, is dropped with one log line.
    static TSkeletalAnimationRef CreateFromMessage(const KString& baseName,
                                                   const KsProtoBuf::SkeletalAnimation& message);

private:
    const TAnimationChannel* FindChannel(const KString& name) const;

    std::vector<TAnimationChannel> m_channels;
    float m_length;
};

} // namespace KS50
