// TObject's image, drawing, per-frame update and moves.
#include "object.h"

#include <algorithm>

#include "game/presentation/drawobject.h"
#include "game/scenes/effector.h"
#include "game/scenes/executer.h"
#include "game/objects/staticimage.h"

// Loads the picture and places it centred when drawType is 0. It sets the hit bounds from the full
// texture size, or 0 without a texture, and then clips the picture to the current frame. It
// recurses so every descendant also gets a sprite.
void TObject::CreateSprite() {
    image = std::make_unique<StaticImage>();
    image->Load(imageName);
    image->SetPosition(x, y, drawType == 0);
    const KS50::TTextureRef texture = image->GetTexture();
    boundLeft = x;
    boundTop = y;
    // These bounds cover the whole texture. SyncImage later resets them from GetWidth, which gives
    // the frame size once a source rectangle is set.
    boundWidth = texture ? texture->GetWidth() : 0;
    boundHeight = texture ? texture->GetHeight() : 0;
    if (const KS50::TRect* frame = CurrentFrame())
        image->SetSourceRect(frame->left, frame->top, frame->right, frame->bottom);
    for (const auto& child : children)
        child->CreateSprite();
}

// Releases the picture of this object and all its descendants; DrawSelf and SyncImage skip objects
// that have no picture.
void TObject::FreeSprite() {
    image.reset();
    for (const auto& child : children)
        child->FreeSprite();
}

// Returns null when there is no animation or the index is out of range, so callers keep the source
// rectangle they already had.
const KS50::TRect* TObject::CurrentFrame() const {
    if (animMode == kAnimNone || currentFrame < 0 ||
        static_cast<size_t>(currentFrame) >= frames.size())
        return nullptr;
    return &frames[static_cast<size_t>(currentFrame)];
}

// Copies the object's state into its picture on every call. The position is always uncentred here,
// unlike in CreateSprite.
void TObject::SyncImage() {
    if (dummy || !image) return;
    image->SetPosition(x, y, false);
    boundLeft = x;
    boundTop = y;
    boundWidth = image->GetWidth();
    boundHeight = image->GetHeight();
    // A zero pivot leaves any pivot set earlier unchanged.
    if (pivotX != 0.0f || pivotY != 0.0f)
        image->SetPivot(static_cast<int32_t>(pivotX), static_cast<int32_t>(pivotY));
    image->draw.blendMode = blendMode;
    image->alpha = alpha;
    image->SetAngle(angle);
    if (const KS50::TRect* frame = CurrentFrame())
        image->SetSourceRect(frame->left, frame->top, frame->right, frame->bottom);
}

// Syncs and hints the parent before its children; the pictures themselves are drawn by DrawSelf.
void TObject::DrawTree() {
    SyncImage();
    if (CanHint()) DrawHint();
    for (const auto& child : children)
        child->DrawTree();
}

void TObject::DrawSelf() {
    // An invisible object hides its children too.
    if (!visible) return;
    // A factor of 1 leaves the object's own alpha, copied in SyncImage, as the only fade.
    if (!dummy && image) image->Draw(1.0f);
    if (effect) effect->Draw();
    for (const auto& child : children)
        child->DrawSelf();
}

void TObject::Update(float seconds) {
    if (clickFreeze > 0.0f) clickFreeze -= seconds;
    // The effect is dropped as soon as its Update returns true.
    if (effect && effect->Update(seconds)) effect.reset();
    // Children are updated before this object's executer, effector, frame step and sync.
    for (const auto& child : children)
        child->Update(seconds);
    if (executer) executer->OnObjectUpdate(this, seconds);
    if (effector) effector->Update(seconds);
    AdvanceFrame(seconds);
    SyncImage();
}

// Returns the highest speed among this object's effector and all its descendants' effectors, or 0
// when there are none.
float TObject::GetPixelsPerSecond() const {
    float fastest = effector ? effector->GetPixelsPerSecond() : 0.0f;
    for (const auto& child : children)
        fastest = std::max(fastest, child->GetPixelsPerSecond());
    return fastest;
}

// For example, with 3 frames and a delay of 0.1 s, each 0.1 s that builds up steps the frame
// 0→1→2. Reaching 3 wraps to 0 in loop mode and stays at 2 otherwise. The timer restarts at 0, so
// one call steps at most one frame.
void TObject::AdvanceFrame(float seconds) {
    if (animMode == kAnimNone || frames.empty()) return;
    frameTimer += seconds;
    if (frameTimer < frameDelay) return;
    ++currentFrame;
    frameTimer = 0.0f;
    if (currentFrame != static_cast<int32_t>(frames.size())) return;
    currentFrame = animMode == kAnimLoop ? 0 : currentFrame - 1;
}

// Also moves the start position to the new place. It shifts the bounds instead of recomputing
// them, and it moves the children by the same amount so their offset stays the same.
void TObject::MoveBy(int32_t dx, int32_t dy) {
    x += dx;
    y += dy;
    startX = x;
    startY = y;
    boundLeft += dx;
    boundTop += dy;
    if (image) image->SetPosition(x, y, false);
    for (const auto& child : children)
        child->MoveBy(dx, dy);
}
