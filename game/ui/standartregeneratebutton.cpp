/*
 * A button that stays disabled until its recharge tween reaches 1. Update advances the tween,
 * tells the listener once, and recomputes the disabled flag; DrawSelf draws the recharge as a
 * partial normal frame.
 */
#include "game/ui/standartregeneratebutton.h"

namespace {

constexpr float kDefaultRechargeTime = 10.0f;

} // namespace

TStandartRegenerateButton::TStandartRegenerateButton(TMyWindowContainer* parent)
    : TMyButton(parent) {
    m_recharge.Start(0.0f, 1.0f, kDefaultRechargeTime, false);
    m_disabled = true;
}

TStandartRegenerateButton* TStandartRegenerateButton::Create(const TUIMyButton& record,
                                                             TMyWindowContainer* parent) {
    auto* button = new TStandartRegenerateButton(parent);
    button->Setup(record);
    // The tween sits at 0 without running, so a new button starts disabled.
    button->m_disabled = button->m_recharge.value != 1.0f;
    return button;
}

bool TStandartRegenerateButton::Update(float dt) {
    if (!m_visible) return false;
    // Advance keeps returning true once finished, so the pending flag limits the call to one per
    // recharge.
    if (m_recharge.Advance(dt) && m_pending) {
        m_pending = false;
        auto* listener = dynamic_cast<TStandartRegenerateButtonListener*>(m_buttonListener);
        if (listener && listener->GetKind() == 1)
            listener->OnRecharged(ParentId(), Parent(), m_windowId, this);
    }
    m_disabled = m_recharge.value != 1.0f;
    return false;
}

void TStandartRegenerateButton::DrawSelf() {
    if (!m_visible) return;
    DrawState(GetState(), 0);
    // A cut of 0 is no cut, so at 0 the whole normal frame shows.
    if (m_disabled)
        DrawState(kNormal, static_cast<int>(static_cast<float>(m_stateRects[kNormal].width) *
                                            m_recharge.value));
    // Over the strip, so that the label stays readable while it grows.
    DrawCaption();
}

void TStandartRegenerateButton::SetReady() {
    m_recharge.Set(1.0f);
    m_pending = false;
}
