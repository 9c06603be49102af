#pragma once
// What an animated texture knows about its animation: the sheet image, the
// frames as rectangles of it, their registration points, transforms and
// alphas, one texture per frame and the timelines.

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/render/keyframedanimation.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace KS50 {

// A frame transform whose first number is this is no transform.
constexpr float kNoFrameTransform = -10000000.0f;

// A named point of a frame; only stored.
struct TAnimationAnchor {
    KString name;
    int32_t x = 0, y = 0;
};

// A frame's numbers come from its file as they are: an edge past the integer
// range stops at its end.
inline int32_t FarEdge(int32_t start, int32_t extent) {
    const int64_t edge = static_cast<int64_t>(start) + extent;
    return static_cast<int32_t>(std::clamp<int64_t>(edge, INT32_MIN, INT32_MAX));
}

struct TAnimationFrame {
    KString name;
    int32_t x = 0, y = 0, width = 0, height = 0; // the rectangle in the sheet
    int32_t regX = 0, regY = 0;                  // placed at the draw position
    std::vector<TAnimationAnchor> anchors;
    float transform[6] = {kNoFrameTransform, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}; // a to f
    float alpha = 1.0f;

    TRect Rect() const { return {x, y, FarEdge(x, width), FarEdge(y, height)}; }
    bool HasTransform() const { return transform[0] != kNoFrameTransform; }
};

struct TAnimatedTextureData {
    KString sequenceName; // kept, not used further
    KString source;       // kept, not used further
    KString assetName;    // options included
    KString imageName;
    KString maskName;
    KString folder; // of the asset name, with its trailing separator
    KString script; // the old script text; kept, not used further
    int32_t largestWidth = 0, largestHeight = 0;
    int32_t currentFrame = 0;                                              // -1 shows nothing
    int32_t sheetRegX = 0, sheetRegY = 0, sheetWidth = 0, sheetHeight = 0; // kept only
    std::vector<TAnimationFrame> frames;
    std::vector<TTextureRef> frameTextures;
    bool hasAlpha = false;
    bool noRotate = false;
    bool keepSurface = false;
    TTextureRef sheet;
    std::map<KString, TKeyFramedAnimationRef> timelines;

    int32_t FrameCount() const { return static_cast<int32_t>(frames.size()); }
    bool IsFrame(int32_t index) const { return index >= 0 && index < FrameCount(); }
    // Replaces the frames by `count` new ones and resets the largest size.
    void ResetFrames(int32_t count);
    // Largest width and height over the frames.
    void UpdateLargestSize();
    // Both replace the frame textures, so a second load keeps one per frame.
    // One proxy of the sheet per frame, named "<asset name>[<index>]" without
    // the options "slow" and "proxyload".
    void MakeFrameProxies();
    // The frame textures from the cache, by "<name without options>[<index>]";
    // a missing one stays empty.
    void FindFrameProxies();
};

// "%s[%d]" of the name and a frame index.
KString FrameTextureName(const KString& name, int32_t index);

} // namespace KS50
