#pragma once
// The base of the game's dialogs: a classic window that flies in from a start
// point to its rest point, stays, flies out to an end point (fading when
// asked), and then reports its result to its listener. Every button that is
// not a check box closes the dialog with its id. The motion comes from the
// description's "window" record of type "flywindow"; a dialog without one
// rests on the screen's centre until it is closed. A dialog whose description
// cannot be read has nothing to show or press: it closes at once with result 0,
// as a dialog closed without a button does.

#include <cstdint>
#include <string>

#include "game/ui/classicwindow.h"
#include "game/ui/tween.h"

class TFlyWindowListener;
class TUIFlyWindow;

class TFlyWindow : public TClassicWindow {
public:
    enum State : int32_t { FlyingIn = 0, Shown = 1, FlyingOut = 2 };

    // Id 0, deleted on close; with `loadNow` the file is loaded and the
    // flight prepared at once.
    TFlyWindow(bool loadNow, const std::string& path, TFlyWindowListener* listener);

    // Kind 6, for the widget base and for the button listener alike.
    int GetKind() override { return 6; }
    // The flight, between two classic updates; with "fade" the dialog counts
    // as closed only once the fade is at 0.
    bool Update(float dt) override;
    void OnShow() override;
    void OnHide() override;
    // Loads the file when asked, then prepares the flight.
    void Load(const std::string& path, bool alsoLoadFile = true) override;
    // Stores the result and starts the fly-out.
    void SetResult(int32_t result) override;
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;

    // Starts the fly-out from where the dialog is.
    virtual void Close();
    // Hooks for dialogs, each called before the listener hears the same.
    virtual void HookShown(TFlyWindow*, int /*id*/) {}
    virtual void HookFlyingOut(TFlyWindow*, int /*id*/, int /*result*/) {}
    virtual void HookButton(int /*parentId*/, TMyWindow* /*parent*/, int /*buttonId*/, TMyButton*) {
    }
    virtual void HookLoaded(TFlyWindow*, int /*id*/) {}
    virtual void HookClosing(TFlyWindow*, int /*id*/) {}

    TFlyWindowListener* m_flyListener;
    TTween m_flyX, m_flyY;
    const TUIFlyWindow* m_flyRecord = nullptr;
    int32_t m_state = FlyingIn;

private:
    void PrepareFlight(const std::string& path);
    // Horizontal first: y moves only once x has arrived. True when both have.
    bool AdvanceFlight(float dt);
    // The dialog and its background centred on the flight's point.
    void Place();
};
