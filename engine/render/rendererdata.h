#pragma once
// The renderer front end's state record: frame statistics, the overlay, the
// textures in use, the stacks, the screen size, the frame state bytes, a
// device state, the draw cache, the frame mutex and the effects.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/mutex.h"
#include "engine/render/devicestate.h"
#include "engine/render/drawcache.h"
#include "engine/render/effect.h"
#include "engine/render/rect.h"
#include "engine/render/textgraphic.h"
#include "engine/render/texture.h"

namespace KS50 {

struct TRendererData {
    static constexpr uint32_t kStatFrames = 60;

    TRendererData();
    ~TRendererData();
    TRendererData(const TRendererData&) = delete;
    TRendererData& operator=(const TRendererData&) = delete;

    // The record of the renderer; null when there is none. Texture work on any
    // thread reaches the frame mutex through it.
    static TRendererData* Instance();

    TEffectRef GetEffect() const { return effect; }
    // Makes a texture current and answers the one made current: a slow
    // texture counts as none and an animated one as its current frame. The
    // batch is flushed only when the texture holding the pixels changes, so
    // proxies of one atlas draw together.
    TTextureRef SetTexture(TTextureRef texture);

    uint32_t frameThrash[kStatFrames] = {};
    uint32_t statIndex = 0;
    float framesPerSecond = 0.0f;
    float averageThrash = 0.0f;
    uint32_t maxThrash = 0;
    uint32_t lastFrameMs = 0;
    uint32_t frameEnds[kStatFrames] = {}; // GetTimer at each of the last frame ends

    bool overlayOn = false;
    std::unique_ptr<TTextGraphic> overlayText;

    TTextureRef texture;      // last made current
    TTextureRef boundTexture; // whose pixels the device holds
    TTextureRef captureTexture;

    std::vector<TRect> clipRects;
    std::vector<TRect> viewports;

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;

    bool in2d = false;
    bool in3d = false;
    bool inFrame = false;
    bool inRenderTarget = false;
    bool logFrameRate = true;
    bool viewIdentity = false;
    bool worldIdentity = false;
    bool projection2dSet = false;
    bool preparedFor2d = false;

    TDeviceState deviceState;
    std::unique_ptr<TDrawCache> drawCache;
    TMutex frameMutex;
    TEffectRef effect;
    T2dEffectRef default2dEffect;
};

} // namespace KS50
