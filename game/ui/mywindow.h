#pragma once
// Stand-in for the game's window until the widget toolkit lands: a window id
// and a per-frame update.

#include <cstdint>

class TMyWindow {
public:
    virtual ~TMyWindow() = default;
    virtual void Update(float) {}

    int32_t m_windowId = 0;
};
