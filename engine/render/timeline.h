#pragma once
// Timelines of animated textures: read from the "timeline" elements of an
// animation's XML description, or made for an animation that has none.

#include <cstdint>

#include "engine/render/keyframedanimation.h"

class TiXmlElement;

namespace KS50 {

// The frame time of the default timeline, in milliseconds.
constexpr int32_t kDefaultFrameTime = 50;

// One "timeline" element as a new, finalized timeline; frames are numbered
// from 1 in the file and from 0 in the key frames.
TKeyFramedAnimationRef ReadTimeline(const TiXmlElement& element);
// The timeline "main" that shows each of the frames in order for the default
// frame time, finalized. The animated texture stores it and sets itself as
// its texture.
TKeyFramedAnimationRef BuildDefaultTimeline(int32_t frameCount);

} // namespace KS50
