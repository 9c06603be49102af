#pragma once
// Stand-in for the player-name dialog until the screens land: it keeps the
// listener it reports to.

#include <cstdint>

#include "game/ui/flywindowlistener.h"
#include "game/ui/mywindow.h"

class TUserNameWindow : public TMyWindow {
public:
    static constexpr int32_t kWindowId = 101;

    explicit TUserNameWindow(TFlyWindowListener* listener) : m_listener(listener) {
        m_windowId = kWindowId;
    }

    TFlyWindowListener* m_listener;
};
