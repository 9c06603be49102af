#pragma once
// A game window: for now an id and the operations the window manager calls,
// all empty.

#include "engine/app/platformevent.h"

class TMyWindow {
public:
    explicit TMyWindow(int windowId = 0) : m_windowId(windowId) {}
    virtual ~TMyWindow() = default;

    virtual void OnEvent(const KS50::TPlatformEvent&) {}
    virtual void OnKeyUp(int /*keyCode*/) {}
    virtual void Update(float /*dt*/) {}
    virtual void Draw() {}

    int m_windowId;
};
