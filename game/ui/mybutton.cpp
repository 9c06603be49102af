/*
 * Create builds a button, and Setup copies one description record into geometry, state frames,
 * flags, sounds and an optional caption. Mouse events set m_hover and m_pressed. On each draw
 * those flags, with m_checked, m_highlighted and m_disabled, choose the frame through GetState.
 * Every event the listener hears carries the parent's id and the parent. A click needs a press
 * over the button and a release while the mouse is still over it. Update drives the line mover and
 * copies its position into the window.
 */
#include "game/ui/mybutton.h"

#include "engine/base/log.h"
#include "engine/script/windowmanager.h"
#include "game/support/formatstring.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybuttonlistener.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/uielements.h"

namespace {

TMyButton::StateRect ToStateRect(const int32_t rect[4]) {
    return {rect[0], rect[1], rect[2], rect[3]};
}

} // namespace

TMyButton::TMyButton(TMyWindowContainer* parent) : TMyWindow(parent) {
    m_windowId = 0;
    m_handCursor = true;
}

TMyButton::~TMyButton() = default;

TMyButton* TMyButton::Create(const TUIMyButton& record, TMyWindowContainer* parent) {
    auto* button = new TMyButton(parent);
    button->Setup(record);
    return button;
}

void TMyButton::Setup(const TUIMyButton& record) {
    SetGeometry(record.x, record.y, record.width, record.height);
    m_frameWidth = record.width;
    m_frameHeight = record.height;
    m_homeX = record.x;
    m_homeY = record.y;
    // Default frames are stacked down one column of the picture: with a 40-pixel-tall button, over
    // starts at y 40, down at 80 and disabled at 120.
    for (int k = kNormal; k <= kDisabled; ++k)
        m_stateRects[k] = {0, k * m_frameHeight, m_frameWidth, m_frameHeight};
    m_mover.SetPosition(m_x, m_y);
    // A nonzero width in the record's normal rect replaces all four default frames with the
    // record's rects.
    if (record.normalRect[2] != 0) {
        m_stateRects[kNormal] = ToStateRect(record.normalRect);
        m_stateRects[kOver] = ToStateRect(record.overRect);
        m_stateRects[kDown] = ToStateRect(record.downRect);
        m_stateRects[kDisabled] = ToStateRect(record.disabledRect);
    }
    m_image.Load(record.image);
    m_disabled = record.disabled;
    m_checkBox = record.checkbox;
    m_windowId = record.id;
    m_name = record.name;
    m_captionAsHint = record.textAsHint;
    m_hintX = record.hintX;
    m_hintY = record.hintY;
    m_captionX = record.captionOffX;
    m_captionY = record.captionOffY;
    m_enterSound = record.enterSound;
    m_leaveSound = record.leaveSound;
    m_downSound = record.downSound;
    m_alphaThreshold = record.minAlpha;
    // Without text there is no caption, and the press shift stays 0.
    if (record.text.empty()) return;
    m_caption = std::make_unique<TSimpleTextImage>();
    m_caption->SetFont(record.font);
    m_caption->SetTextKey(record.text);
    m_caption->SetSize(m_width, m_height);
    m_caption->SetAlign(0);
    m_caption->SetColor(record.color);
    m_pressShift = record.downTextOff;
}

bool TMyButton::Update(float dt) {
    const bool arrived = m_mover.Update(dt);
    // The frame on which the move arrives still applies the final position; only then does the
    // listener hear that the move ended.
    if (m_mover.moving || arrived) ApplyMovePosition();
    if (arrived && m_buttonListener) m_buttonListener->OnMoveEnd(this);
    return false;
}

void TMyButton::UnloadImages() {
    m_image.Unload();
}

void TMyButton::DrawSelf() {
    if (!m_visible) return;
    DrawState(GetState(), 0);
    DrawCaption();
}

void TMyButton::DrawCaption() {
    if (!m_caption) return;
    int x = DrawX(), y = DrawY();
    if (m_captionAsHint) {
        // A hint caption shows only while the button is hovered, at its own offset.
        if (!m_hover) return;
        x += m_hintX;
        y += m_hintY;
    } else {
        // A pressed caption shifts by the same amount on both axes, so captionX 10 with a shift of
        // 2 draws it 12 pixels right.
        const int shift = m_pressed ? m_pressShift : 0;
        x += m_captionX + shift;
        y += m_captionY + shift;
    }
    m_caption->SetPosition(x, y);
    m_caption->SetAlpha(DrawAlpha());
    m_caption->DrawSelf();
}

void TMyButton::OnMouseDown(int x, int y, int button) {
    if (!m_visible) return;
    TMyWindow::OnMouseDown(x, y, button);
    // A press is recorded even on a disabled button, and the listener hears it.
    m_pressed = true;
    m_hover = true;
    const char* parentName = m_parent ? m_parent->m_name.c_str() : "NULL";
    KS50::WriteLog(
        FormatString("Button  %s down mParent = %s", m_name.c_str(), parentName).c_str());
    if (m_buttonListener) m_buttonListener->OnDown(ParentId(), Parent(), m_windowId, this);
}

void TMyButton::OnMouseMove(int x, int y) {
    if (!m_visible || m_disabled) return;
    // Entry is detected here, on the first move over the button.
    if (!m_hover) {
        OnMouseEnter();
        m_hover = true;
    }
    TMyWindow::OnMouseMove(x, y);
}

void TMyButton::OnMouseUp(int x, int y, int button) {
    if (!m_visible || !m_pressed) return;
    TMyWindow::OnMouseUp(x, y, button);
    // Releasing after the mouse has left does nothing, because leaving cleared both flags.
    if (!m_hover) return;
    if (m_disabled) {
        if (m_buttonListener)
            m_buttonListener->OnDisabledClick(ParentId(), Parent(), m_windowId, this);
        return;
    }
    bool allow = true;
    if (m_buttonListener)
        m_buttonListener->CanClick(ParentId(), Parent(), m_windowId, this, &allow);
    // Cleared before the click: a listener may close the button's window.
    m_pressed = false;
    if (!allow) return;
    // The check box flips before OnClick, so the listener reads the new state.
    if (m_checkBox) m_checked = !m_checked;
    if (m_buttonListener) m_buttonListener->OnClick(ParentId(), Parent(), m_windowId, this);
}

void TMyButton::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (m_buttonListener) m_buttonListener->OnEnter(ParentId(), Parent(), m_windowId, this);
    TGameCursors::Instance()->SetCursor("handspot");
}

void TMyButton::OnMouseLeave() {
    TGameCursors::Instance()->SetDefault();
    TMyWindow::OnMouseLeave();
    m_pressed = false;
    m_hover = false;
    if (m_buttonListener) m_buttonListener->OnLeave(ParentId(), Parent(), m_windowId, this);
}

bool TMyButton::HitTestLocal(int lx, int ly) {
    if (m_alphaThreshold == 0.0f) return true;
    // A threshold of 0.5 gives 127.5, which is truncated to 127.
    return m_image.HitTestAlpha(lx, ly, static_cast<int32_t>(m_alphaThreshold * 255.0f));
}

void TMyButton::DrawState(int state, int widthOverride) {
    StateRect rect = m_stateRects[state];
    if (widthOverride != 0) rect.width = widthOverride;
    const KS50::TTextureRef texture = m_image.GetTexture();
    // With no texture the height counts as 0, so every state draws the normal frame. Likewise, a
    // 120-pixel picture with 40-pixel frames shows the normal frame for disabled, whose top is at
    // 120.
    if (rect.y >= (texture ? texture->GetHeight() : 0)) rect = m_stateRects[kNormal];
    m_image.SetPosition(DrawX(), DrawY(), false);
    m_image.SetSourceRectXYWH(rect.x, rect.y, rect.width, rect.height);
    m_image.Draw(DrawAlpha());
}

bool TMyButton::IsPressedInside() {
    return m_pressed && m_hover && !m_disabled;
}

void TMyButton::SetHighlight(bool on) {
    if (on == m_highlighted) return;
    m_highlighted = on;
    // Setting the same value again skips the invalidation.
    if (KS50::TWindowManager* manager = KS50::TWindowManager::Instance()) manager->Invalidate();
}

void TMyButton::AnimateTo(int x, int y, float seconds) {
    m_mover.Start(m_x, m_y, x, y, seconds);
    if (m_buttonListener) m_buttonListener->OnMoveStart(this);
}

void TMyButton::AnimateBack(float seconds) {
    // The home position is the record's x and y, copied in Setup.
    m_mover.Start(m_x, m_y, m_homeX, m_homeY, seconds);
}

void TMyButton::ApplyMovePosition() {
    TMyWindow::SetPosition(static_cast<int>(m_mover.x), static_cast<int>(m_mover.y));
}

int TMyButton::GetState() {
    // A checked or highlighted button shows down even when it is disabled.
    if (m_checked || m_highlighted || IsPressedInside()) return kDown;
    if (m_disabled) return kDisabled;
    if (m_hover || m_pressed) return kOver;
    return kNormal;
}

int TMyButton::ParentId() const {
    return m_parent ? m_parent->m_windowId : -1;
}

TMyWindow* TMyButton::Parent() const {
    // Every container is a window.
    return static_cast<TMyWindow*>(m_parent);
}
