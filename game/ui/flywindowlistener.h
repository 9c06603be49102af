#pragma once
// Hears what a fly-in dialog does. Every operation is empty by default.

class TFlyWindow;

class TFlyWindowListener {
public:
    virtual ~TFlyWindowListener() = default;
    virtual void OnLoad(TFlyWindow*) {}
    virtual void OnShown(TFlyWindow*) {}
    virtual void OnResult(TFlyWindow*, int /*windowId*/, int /*result*/) {}
    virtual void OnButton(TFlyWindow*) {}
    virtual void OnClosing(TFlyWindow*) {}
    virtual void OnShow(TFlyWindow*) {}
    virtual void OnHide(TFlyWindow*) {}
};
