#pragma once
// A texture that shows one frame of a frame animation at a time; its frames
// are proxy textures of one sheet. For now only the frame list and the
// current frame: loading animations, timelines and drawing come with
// animated textures.

#include <vector>

#include "engine/render/texture.h"

namespace KS50 {

class TAnimatedTexture : public TTexture {
public:
    int32_t GetFrameCount() const { return static_cast<int32_t>(m_frames.size()); }
    // -1 shows nothing; values outside -1 to the frame count are ignored.
    void SetCurrentFrame(int32_t index);
    // Empty when the current frame is out of range.
    TTextureRef GetCurrentFrameTexture() const;

protected:
    std::vector<TTextureRef> m_frames;
    int32_t m_currentFrame = 0;
};

} // namespace KS50
