/*
 * Implements a slider window whose value in 0..1 positions a thumb image, a child window, along a
 * rail drawn from up to three textures. Init reads the style once, then sets the rail and thumb
 * images, and ComputeSize fixes the thickness across the rail while keeping the length. Mouse
 * handlers drag the thumb or page on clicks beside it, and each change goes to the parent as a
 * message through the window manager. Rail images are always measured as vertical strips: their
 * width is the thickness, and their height is the cap length. A horizontal slider simply swaps the
 * x and y of every vertex.
 */
#include "slider.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/effect.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex.h"
#include "engine/render/vertexarray.h"
#include "engine/script/image.h"
#include "engine/script/message.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

namespace {

// Handed to DrawVertices together with six vertices, which form two triangles for each rail piece.
constexpr int32_t kTriangleList = 4;
// The z of every rail vertex.
constexpr float kRailDepth = 0.1f;

// An empty name gives an empty reference, which ComputeSize, Draw and DrawPiece treat as an absent
// piece.
TTextureRef TextureOrNone(const KString& name) {
    return name.IsEmpty() ? TTextureRef() : TTexture::Get(name);
}

float Clamped(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

TSlider::TSlider() : m_thumb(new TImage(true)) {}

TSlider::~TSlider() {
    // A thumb that never became a child is not deleted with the children.
    if (!m_thumb->GetParent()) delete m_thumb;
}

TWindow* TSlider::ClassId() {
    return new TSlider();
}

// When "hslider" reads as a number of zero or more, its boolean value decides the direction.
// Otherwise the shape decides: w 200 and h 20 give h < w, so the slider is horizontal. The value
// is set silently before any images are known, and UpdateThumbPosition repeats the placement once
// the sizes exist.
void TSlider::Init(TWindowStyle& style) {
    TWindow::Init(style);
    if (m_initialised) return;
    m_initialised = true;
    const int32_t w = style.GetInt("w", 0), h = style.GetInt("h", 0);
    m_horizontal =
        style.GetNumber("hslider", -1.0) >= 0.0 ? style.GetBool("hslider", false) : h < w;
    const KString railTop = style.GetString("railtop", ""),
                  railMiddle = style.GetString("railmid", ""),
                  railBottom = style.GetString("railbot", "");
    const KString thumb = style.GetString("sliderimage", ""),
                  rollover = style.GetString("sliderrollimage", "");
    SetName(style.GetString("name", ""));
    m_scale = static_cast<float>(style.GetNumber("scale", 1.0));
    m_thumbOffset = style.GetInt("yoffset", 0);
    SetValue(static_cast<float>(style.GetNumber("value", 0.0)), true);
    m_thumbNormal = TextureOrNone(thumb);
    m_thumbRollover = TextureOrNone(rollover);
    SetRail(TextureOrNone(railTop), TextureOrNone(railMiddle), TextureOrNone(railBottom));
    SetThumbImages(m_thumbNormal, m_thumbRollover);
    UpdateThumbPosition();
    if (!m_thumb->GetParent()) {
        AddChild(m_thumb, false);
        ComputeSize();
    }
}

void TSlider::SetRail(const TTextureRef& top, const TTextureRef& middle,
                      const TTextureRef& bottom) {
    m_railTop = top;
    m_railMiddle = middle;
    m_railBottom = bottom;
    ComputeSize();
}

void TSlider::SetThumbImages(const TTextureRef& normal, const TTextureRef& rollover) {
    m_thumbNormal = normal;
    m_thumbRollover = rollover;
    ShowThumb(normal);
    AdoptThumb();
    ComputeSize();
}

void TSlider::AdoptThumb() {
    if (!m_thumb->GetParent()) AddChild(m_thumb, false);
}

void TSlider::ShowThumb(const TTextureRef& image) {
    m_thumb->SetImage(image, m_scale);
}

// The thickness is the largest scaled rail width, truncated, or |offset| plus the thumb's extent
// across the rail, whichever is larger. For example, rails 16 wide at scale 1.5 give 24, and a
// horizontal thumb 20 high with offset -3 gives 23, so the thickness is 24.
void TSlider::ComputeSize() {
    int32_t thickness = 0;
    for (const TTextureRef* rail : {&m_railTop, &m_railMiddle, &m_railBottom})
        if (*rail)
            thickness = std::max(
                thickness, static_cast<int32_t>(m_scale * static_cast<float>((*rail)->GetWidth())));
    const int32_t across = m_horizontal ? m_thumb->GetHeight() : m_thumb->GetWidth();
    thickness = std::max(thickness, std::abs(m_thumbOffset) + across);
    m_thickness = thickness;
    if (m_horizontal)
        SetSize(GetWidth(), thickness);
    else
        SetSize(thickness, GetHeight());
}

// The position along the rail is the value times the free length, which is the rail length less
// the thumb length, so a value of 1 sets the thumb flush with the far end. With width 200, a thumb
// 20 wide and value 0.5, x is 90. Across the rail the thumb sits at the offset.
void TSlider::UpdateThumbPosition() {
    if (m_horizontal)
        m_thumb->MoveTo(
            static_cast<int32_t>(m_value * static_cast<float>(GetWidth() - m_thumb->GetWidth())),
            m_thumbOffset);
    else
        m_thumb->MoveTo(
            m_thumbOffset,
            static_cast<int32_t>(m_value * static_cast<float>(GetHeight() - m_thumb->GetHeight())));
}

// Out-of-range input is clamped first, so 1.7 is stored as 1. A non-silent call sends a
// value-changed message after the thumb moves.
void TSlider::SetValue(float value, bool silent) {
    m_value = Clamped(value);
    if (!m_thumb) return;
    UpdateThumbPosition();
    if (!silent) Deliver(kSliderValChanged);
}

// Without a window manager or a parent, the message is not sent.
void TSlider::Deliver(int32_t type) {
    TWindowManager* manager = TWindowManager::Instance();
    if (!manager || !GetParent()) return;
    manager->DispatchMessage(new TMessage(type, GetName(), GetParent()));
}

// Right and bottom edges are excluded.
bool TSlider::IsOnThumb(const TPoint& point) const {
    const TRect thumb = m_thumb->GetRect();
    return point.x >= thumb.left && point.x < thumb.right && point.y >= thumb.top &&
           point.y < thumb.bottom;
}

bool TSlider::IsOnSlider(const TPoint& point) const {
    return point.x >= 0 && point.x < GetWidth() && point.y >= 0 && point.y < GetHeight();
}

// A press on the thumb records the grab point in the thumb's own coordinates, so a drag keeps the
// pointer at the same spot on the thumb. A press anywhere else pages up when it lies before the
// thumb's leading edge and pages down otherwise. Every press is reported as handled.
bool TSlider::OnMouseDown(const TPoint& point) {
    if (IsOnThumb(point)) {
        m_grab = m_thumb->ParentToLocal(point);
        TrackMouse(true);
        m_dragging = true;
        return true;
    }
    const bool before =
        m_horizontal ? point.x < m_thumb->GetRect().left : point.y < m_thumb->GetRect().top;
    Deliver(before ? kSliderPageUp : kSliderPageDown);
    return true;
}

// The thumb shows its rollover image while hovered or dragged, and tracking continues outside the
// slider during a drag. The dragged value is the thumb's new leading edge over the free length.
// With grab.x 5, point.x 95, width 200 and a thumb 20 wide, that is 90 / 180 = 0.5, and a message
// is sent on each move.
bool TSlider::OnMouseMove(const TPoint& point) {
    ShowThumb(IsOnThumb(point) || m_dragging ? m_thumbRollover : m_thumbNormal);
    if (IsOnSlider(point) || m_dragging) {
        TrackMouse(true);
    } else {
        TrackMouse(false);
        ShowThumb(m_thumbNormal);
    }
    if (!m_dragging) return false;
    const int32_t divisor =
        m_horizontal ? GetWidth() - m_thumb->GetWidth() : GetHeight() - m_thumb->GetHeight();
    // A thumb as long as the rail has nowhere to go.
    if (divisor <= 0) return true;
    const int32_t moved = m_horizontal ? point.x - m_grab.x : point.y - m_grab.y;
    SetValue(Clamped(static_cast<float>(moved) / static_cast<float>(divisor)), false);
    return true;
}

// The release is only handled after a drag. It restores the thumb image, stops tracking only when
// the pointer is off the slider, sends the mouse-up message and clears the grab point.
bool TSlider::OnMouseUp(const TPoint& point) {
    if (!m_dragging) return false;
    m_dragging = false;
    ShowThumb(IsOnThumb(point) ? m_thumbRollover : m_thumbNormal);
    if (!IsOnSlider(point)) {
        TrackMouse(false);
        ShowThumb(m_thumbNormal);
    }
    Deliver(kSliderMouseUp);
    m_grab = TPoint();
    return true;
}

// During a drag, leaving keeps both the rollover image and mouse tracking.
bool TSlider::OnMouseLeave() {
    if (m_dragging) return true;
    ShowThumb(m_thumbNormal);
    TrackMouse(false);
    return true;
}

// The renderer's 2D mode is entered only if it is not already active, and only a mode begun here
// is ended here. The top cap is drawn at its own height, the middle piece is stretched over the
// length less both caps, and the bottom cap follows. For example, length 200 with caps 10 and 12
// puts the middle at 10 with length 178 and the bottom at 188. An absent piece adds 0 to the
// offset.
void TSlider::Draw() {
    TRenderer* renderer = TRenderer::Existing();
    if (!renderer) return;
    const bool opened = !renderer->IsIn2d() && renderer->Begin2d();
    const int32_t length = m_horizontal ? GetWidth() : GetHeight();
    const int32_t capLength =
        (m_railTop ? m_railTop->GetHeight() : 0) + (m_railBottom ? m_railBottom->GetHeight() : 0);
    int32_t offset = DrawPiece(m_railTop, 0, m_railTop ? m_railTop->GetHeight() : 0);
    offset += DrawPiece(m_railMiddle, offset, length - capLength);
    DrawPiece(m_railBottom, offset, m_railBottom ? m_railBottom->GetHeight() : 0);
    if (opened) renderer->End2d();
}

// The piece is centred across the rail with integer halving, so thickness 24 and width 15 give 4.
// Texture u runs across the rail and v runs along it, so a horizontal rail lays each image's
// height along x. Draw has already checked that a renderer exists.
int32_t TSlider::DrawPiece(const TTextureRef& image, int32_t offset, int32_t length) {
    if (!image) return 0;
    const float across = static_cast<float>((m_thickness - image->GetWidth()) / 2);
    const float along = static_cast<float>(offset), width = static_cast<float>(image->GetWidth());
    const float end = along + static_cast<float>(length);
    // Corners in rail terms (across, along) with their texture coordinates.
    const float corners[6][4] = {{across, along, 0, 0},       {across + width, along, 1, 0},
                                 {across, end, 0, 1},         {across + width, along, 1, 0},
                                 {across + width, end, 1, 1}, {across, end, 0, 1}};
    T2dVertex vertices[6];
    const TColor32 color(TColor(1.0f, 1.0f, 1.0f, m_railAlpha));
    for (int i = 0; i < 6; ++i) {
        vertices[i].x = m_horizontal ? corners[i][1] : corners[i][0];
        vertices[i].y = m_horizontal ? corners[i][0] : corners[i][1];
        vertices[i].z = kRailDepth;
        vertices[i].color = color;
        vertices[i].u = corners[i][2];
        vertices[i].v = corners[i][3];
    }
    TRenderer* renderer = TRenderer::Existing();
    const T2dEffectRef effect = renderer->GetDefault2dEffect();
    effect->SetTexture(image);
    effect->SetBlendMode(kBlendNormal);
    renderer->DrawVertices(kTriangleList, TVertexArray(vertices, 6));
    return length;
}

} // namespace KS50
