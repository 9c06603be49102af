#pragma once
// Hears what a fly-in dialog does. Every operation is empty by default.

class TFlyWindow;
class TMyButton;
class TMyWindow;

class TFlyWindowListener {
public:
    virtual ~TFlyWindowListener() = default;
    // The dialog has read its description and starts flying in.
    virtual void OnLoad(TFlyWindow*, int /*id*/) {}
    // The fly-in has arrived.
    virtual void OnShown(TFlyWindow*, int /*id*/) {}
    // The fly-out has finished with the dialog's result.
    virtual void OnResult(TFlyWindow*, int /*id*/, int /*result*/) {}
    // A button of the dialog was clicked, before the dialog closes.
    virtual void OnButton(int /*parentId*/, TMyWindow* /*parent*/, int /*buttonId*/, TMyButton*) {}
    virtual void OnClosing(TFlyWindow*, int /*id*/) {}
    virtual void OnShow(TFlyWindow*, int /*id*/) {}
    virtual void OnHide(TFlyWindow*, int /*id*/) {}
};
