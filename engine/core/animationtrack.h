#pragma once
// What posing a skeleton needs of one playing animation. The engine has no
// track of its own: whoever draws a skinned model supplies the tracks.

#include <memory>

#include "engine/assets/animation.h"

namespace KS50 {

class TAnimationTrack {
public:
    virtual ~TAnimationTrack() = default;

    // Once per pose, before any bone is evaluated, on every track that has an
    // animation and a weight that is not 0.
    virtual void BeginPose() = 0;
    // The track's current time in its animation, asked once per bone.
    virtual float GetTime() = 0;

    std::shared_ptr<TAnimation> GetAnimation() const { return animation; }

    std::shared_ptr<TAnimation> animation;
    // The blend weight; 0 leaves the track out.
    float weight = 0.0f;
};

using TAnimationTrackRef = std::shared_ptr<TAnimationTrack>;

} // namespace KS50
