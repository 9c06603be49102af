#pragma once
// Stand-in for the player-selection dialog until the players' screens land:
// the dialog of "ui/selectuser.xml", closed by any button.

#include <cstdint>

#include "game/ui/flywindow.h"

class TSelectUserWindow : public TFlyWindow {
public:
    static constexpr int32_t kWindowId = 305;

    explicit TSelectUserWindow(TFlyWindowListener* listener)
        : TFlyWindow(true, "ui/selectuser.xml", listener) {
        m_windowId = kWindowId;
    }
};
