#pragma once
// Stand-in for the tip window until the screens land: it keeps its text key,
// tip number, sound choice, the point it was placed at and the seconds it has
// been shown, and draws nothing.

#include <cstdint>
#include <string>

#include "game/ui/mywindow.h"

class TipWindow : public TMyWindow {
public:
    static constexpr int32_t kWindowId = 1024;

    explicit TipWindow(const std::string& textKey);
    bool Update(float dt) override {
        m_shownSeconds += dt;
        return TMyWindow::Update(dt);
    }
    // The point the tip is about.
    void PlaceAt(int32_t x, int32_t y);

    std::string m_textKey;
    int32_t m_tip = 0;
    bool m_sound = true;
    float m_shownSeconds = 0.0f;
    int32_t m_placeX = 0, m_placeY = 0;
};

// The text key of a tip number; empty for a number without a tip.
std::string GetTipKey(int32_t tip);
