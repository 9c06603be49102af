/*
 * Loads, animates and draws a single cursor. Update steps the frame index once speed seconds have
 * passed and wraps it at frames. ShowFrame then asks FrameRect for that frame's source rectangle
 * and sets it on the image. Draw offsets the picture so that the hotspot, measured from the
 * picture's top-left corner, lands on the mouse point.
 */
#include "game/ui/gamecursor.h"

#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/render/texture.h"

using namespace KS50;

namespace {

int32_t TextureWidth(const StaticImage& image) {
    return image.texture ? image.texture->GetWidth() : 0;
}

int32_t TextureHeight(const StaticImage& image) {
    return image.texture ? image.texture->GetHeight() : 0;
}

} // namespace

// Frames are cut in rows of texture width / rect width; a cursor where that
// is no whole frame would divide by zero, so it is kept still and undrawn.
void TGameCursor::LoadImage() {
    image.Load(fileName);
    const int32_t width = TextureWidth(image);
    // A single-frame cursor is usable whatever its rect, since FrameRect then uses the given rect
    // or the whole picture.
    m_usable = frames == 1 || (rect[2] > 0 && width >= rect[2]);
    if (!m_usable)
        WriteLog(KString::Printf("Cursor \"%s\": %d frames of width %d on a picture %d wide; "
                                 "it is not drawn",
                                 name.c_str(), frames, rect[2], width));
}

void TGameCursor::Update(float dt) {
    if (!m_usable) return;
    frameTime += dt;
    // With speed 0 the frame advances on every update.
    if (speed > frameTime) return;
    frame += 1;
    frameTime = 0.0f;
    if (frame >= frames) frame = 0;
    ShowFrame();
}

void TGameCursor::Activate() {
    frameTime = 0.0f;
    frame = 0;
    if (m_usable) ShowFrame();
}

void TGameCursor::Draw(int32_t x, int32_t y) {
    if (!m_usable) return;
    const int32_t w = image.GetWidth(), h = image.GetHeight();
    // SetPosition centres the image here, so half the size is added: a 32 by 32 picture with
    // hotspot 4, 4 at mouse position 100, 100 is centred on 112, 112.
    image.SetPosition(x + w / 2 - hotspotX, y + h / 2 - hotspotY, true);
    image.Draw(1.0f);
}

TRect TGameCursor::FrameRect(int32_t n) const {
    TRect result;
    if (frames != 1) {
        const int32_t perRow = rect[2] > 0 ? TextureWidth(image) / rect[2] : 0;
        if (perRow <= 0) return result;
        // For example, frame 5 of 32-wide frames on a 128-wide picture (4 per row) is at column 1,
        // row 1, so its left edge is 32 and its top is one frame height down.
        result.Set(n % perRow * rect[2], n / perRow * rect[3], rect[2], rect[3]);
    } else if (rect[2] <= 0) {
        // With no rect, the whole texture is the frame.
        result.Set(0, 0, TextureWidth(image), TextureHeight(image));
    } else {
        result.Set(rect[0], rect[1], rect[2], rect[3]);
    }
    return result;
}

void TGameCursor::ShowFrame() {
    const TRect source = FrameRect(frame);
    image.SetSourceRect(source.left, source.top, source.right, source.bottom);
}

void TSystemGameCursor::Activate() {
    // Without a platform nothing is shown. The texture is fetched by file name rather than taken
    // from the loaded image.
    if (TPlatform* platform = TPlatform::Instance())
        platform->SetCursor(TTexture::Get(KString(fileName.c_str())), hotspotX, hotspotY);
}
