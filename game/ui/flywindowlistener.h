#pragma once
// Stand-in for the listener of fly-in dialogs until the dialogs land: every
// operation, in slot order, does nothing.

#include <cstdint>

class TMyWindow;

class TFlyWindowListener {
public:
    virtual ~TFlyWindowListener() = default;
    virtual void OnLoad(TMyWindow*) {}
    virtual void OnShown(TMyWindow*) {}
    virtual void OnResult(TMyWindow*, int32_t, int32_t) {}
    virtual void OnButton(TMyWindow*, int32_t) {}
    virtual void OnClosing(TMyWindow*) {}
    virtual void OnShow(TMyWindow*) {}
    virtual void OnHide(TMyWindow*) {}
};
