#pragma once
// The abstract 3D animation: tells where a bone, named by its id, stands at a
// given time.

#include <memory>

#include "engine/assets/animation.h"
#include "engine/base/kstring.h"
#include "engine/base/vector.h"

namespace KS50 {

class T3dAnimation : public TAnimation {
public:
    explicit T3dAnimation(const KString& name) : TAnimation(name) {}

    static TClassId ClassId();
    // Its own identity, otherwise as TAnimation answers.
    bool IsA(TClassId id) const override { return id == ClassId() || TAnimation::IsA(id); }

    // Samples the channel named `name` at `time`; false (outputs untouched)
    // when no channel has that name.
    virtual bool Evaluate(const KString& name, float time, TVec4& rotation, TVec3& translation,
                          TVec3& scale) const = 0;
    // Keys per second, one rate for the whole animation.
    virtual float GetKeyRate() const = 0;
};

using T3dAnimationRef = std::shared_ptr<T3dAnimation>;

} // namespace KS50
