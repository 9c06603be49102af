#include "animatedtexture.h"

namespace KS50 {

TClassId TAnimatedTexture::ClassId() {
    static const char token = 0;
    return &token;
}

void TAnimatedTexture::SetCurrentFrame(int32_t index) {
    if (index >= -1 && index < GetFrameCount()) m_currentFrame = index;
}

TTextureRef TAnimatedTexture::GetCurrentFrameTexture() const {
    if (m_currentFrame < 0 || m_currentFrame >= GetFrameCount()) return TTextureRef();
    return m_frames[static_cast<size_t>(m_currentFrame)];
}

void TAnimatedTexture::Draw(const TDrawParams& params) {
    if (const TTextureRef frame = GetCurrentFrameTexture()) frame->Draw(params);
}

int32_t TAnimatedTexture::GetWidth() const {
    const TTextureRef frame = GetCurrentFrameTexture();
    return frame ? frame->GetWidth() : 0;
}

int32_t TAnimatedTexture::GetHeight() const {
    const TTextureRef frame = GetCurrentFrameTexture();
    return frame ? frame->GetHeight() : 0;
}

bool TAnimatedTexture::HasAlpha() const {
    const TTextureRef frame = GetCurrentFrameTexture();
    return frame && frame->HasAlpha();
}

} // namespace KS50
