#pragma once
// A button that is disabled while it recharges and shows the recharge as a
// strip of its normal frame growing from the left over the disabled frame,
// under its caption.
// Its owner starts a recharge: the tween from 0 to 1 over the recharge time,
// and the pending flag set.

#include "game/ui/mybutton.h"
#include "game/ui/mybuttonlistener.h"
#include "game/ui/tween.h"

class TStandartRegenerateButton : public TMyButton, public TButtonBackListener {
public:
    // Disabled, with the recharge prepared from 0 to 1 over 10 s but not started.
    explicit TStandartRegenerateButton(TMyWindowContainer* parent = nullptr);
    // A recharging button set up from a button record.
    static TStandartRegenerateButton* Create(const TUIMyButton& record, TMyWindowContainer* parent);

    // Advances the recharge while visible; its end is told only to a listener
    // of kind 1. The button is enabled exactly while the recharge is at 1.
    bool Update(float dt) override;
    void DrawSelf() override;
    // Ends a recharge at once.
    void SetReady();

    TTween m_recharge;
    float m_rechargeTime = 10.0f;
    // A recharge runs whose end has not been told yet.
    bool m_pending = false;
};
