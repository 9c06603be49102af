#include "animatedtexture.h"

namespace KS50 {

void TAnimatedTexture::SetCurrentFrame(int32_t index) {
    if (index >= -1 && index < GetFrameCount()) m_currentFrame = index;
}

TTextureRef TAnimatedTexture::GetCurrentFrameTexture() const {
    if (m_currentFrame < 0 || m_currentFrame >= GetFrameCount()) return TTextureRef();
    return m_frames[static_cast<size_t>(m_currentFrame)];
}

} // namespace KS50
