/*
 * Fills the frame tables of an animated texture: resets the frame records, finds the largest frame
 * size, and builds one texture per frame, either as proxies cut from the sheet or by name from the
 * cache.
 */
#include "animatedtexturedata.h"

#include <algorithm>

#include "engine/assets/nameoptions.h"
#include "engine/render/proxytexture.h"

namespace KS50 {

void TAnimatedTextureData::ResetFrames(int32_t count) {
    // A negative count gives no frames. The largest size is reset because UpdateLargestSize only
    // grows it.
    frames.assign(static_cast<size_t>(std::max(count, 0)), TAnimationFrame());
    largestWidth = largestHeight = 0;
}

void TAnimatedTextureData::UpdateLargestSize() {
    for (const TAnimationFrame& frame : frames) {
        // Starting from 0, a frame with a negative size never lowers the result below 0.
        largestWidth = std::max(largestWidth, frame.width);
        largestHeight = std::max(largestHeight, frame.height);
    }
}

void TAnimatedTextureData::MakeFrameProxies() {
    // Only "slow" and "proxyload" are removed here, while FindFrameProxies strips every option, so
    // the two name forms can differ.
    const KString base = RemoveNameOptions(assetName, "slow,proxyload");
    frameTextures.clear();
    for (int32_t i = 0; i < FrameCount(); ++i)
        frameTextures.push_back(TProxyTexture::Create(
            FrameTextureName(base, i), frames[static_cast<size_t>(i)].Rect(), sheet, false));
}

void TAnimatedTextureData::FindFrameProxies() {
    const KString base = StripNameOptions(assetName);
    frameTextures.clear();
    for (int32_t i = 0; i < FrameCount(); ++i)
        frameTextures.push_back(FindTexture(FrameTextureName(base, i)));
}

KString FrameTextureName(const KString& name, int32_t index) {
    // Example: "hero.xml" and 3 give "hero.xml[3]".
    return KString::Printf("%s[%d]", name.CStr(), index);
}

} // namespace KS50
