#pragma once
// Hears what a button does. Every operation is empty by default and every
// click is allowed. "parentId" is the id of the button's parent, -1 without one.

class TMyButton;
class TMyWindow;

class TMyButtonListener {
public:
    virtual ~TMyButtonListener() = default;
    // Only listeners of kind 1 hear that a recharging button is ready again.
    virtual int GetKind() { return 0; }
    // Asked before a click; `allow` starts true, and false cancels the click.
    virtual void CanClick(int /*parentId*/, TMyWindow* /*parent*/, int /*id*/, TMyButton*,
                          bool* allow) {
        *allow = true;
    }
    virtual void OnClick(int /*parentId*/, TMyWindow* /*parent*/, int /*id*/, TMyButton*) {}
    virtual void OnDisabledClick(int /*parentId*/, TMyWindow* /*parent*/, int /*id*/, TMyButton*) {}
    virtual void OnDown(int /*parentId*/, TMyWindow* /*parent*/, int /*id*/, TMyButton*) {}
    virtual void OnEnter(int /*parentId*/, TMyWindow* /*parent*/, int /*id*/, TMyButton*) {}
    virtual void OnLeave(int /*parentId*/, TMyWindow* /*parent*/, int /*id*/, TMyButton*) {}
    virtual void OnMoveEnd(TMyButton*) {}
    virtual void OnMoveStart(TMyButton*) {}
};

// A button listener that also hears when a recharging button is ready again.
class TStandartRegenerateButtonListener : public TMyButtonListener {
public:
    int GetKind() override { return 1; }
    virtual void OnRecharged(int /*parentId*/, TMyWindow* /*parent*/, int /*id*/, TMyButton*) {}
};

// Implemented by the recharging button; nothing calls it.
class TButtonBackListener {
public:
    virtual ~TButtonBackListener() = default;
    virtual void Reserved1() {}
    virtual void Reserved2() {}
};
