#pragma once
// Stand-in for the player-name dialog until the screens land: it keeps the
// listener it reports to.

#include "game/ui/flywindowlistener.h"
#include "game/ui/mywindow.h"

class TUserNameWindow : public TMyWindow {
public:
    explicit TUserNameWindow(TFlyWindowListener* listener) : m_listener(listener) {}

    TFlyWindowListener* m_listener;
};
