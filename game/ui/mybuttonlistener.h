#pragma once
// Hears what a button does. Every operation is empty by default.

class TMyButton;

class TMyButtonListener {
public:
    virtual ~TMyButtonListener() = default;
    virtual int GetKind() { return 0; }
    virtual bool CanClick(TMyButton*) { return true; }
    virtual void OnClick(TMyButtonListener*, TMyButton*) {}
    virtual void OnDisabledClick(TMyButton*) {}
    virtual void OnDown(TMyButton*) {}
    virtual void OnEnter(TMyButton*) {}
    virtual void OnLeave(TMyButton*) {}
    virtual void OnMoveEnd(TMyButton*) {}
    virtual void OnMoveStart(TMyButton*) {}
};
