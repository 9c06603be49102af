#pragma once
// The base of every screen and dialog: a window built from a UI description
// with a background picture, a fade in and out, the widgets of the
// description's records as its children, and a result. It listens to its own
// buttons, sliders and edit fields; screens override what they need.

#include <cstdint>
#include <memory>
#include <string>

#include "game/objects/staticimage.h"
#include "game/ui/basesliderlistener.h"
#include "game/ui/mybuttonlistener.h"
#include "game/ui/myeditlistener.h"
#include "game/ui/mywindow.h"
#include "game/ui/tween.h"

class TUIBaseBox;
class TUIClassicWindow;
class TUIInfoHolder;

class TClassicWindow : public TMyWindow,
                       public TMyButtonListener,
                       public TBaseSliderListener,
                       public TMyEditListener {
public:
    static constexpr int32_t kScreenWidth = 1024, kScreenHeight = 768;

    // From the record of that name in InterfaceInfo (none is allowed): sized
    // from it (else the whole screen) and centred on its x, y. Not deleted on close.
    TClassicWindow(const std::string& recordName, int32_t id);
    // For a description file of its own, loaded now when asked (otherwise the
    // screen loads it); deleted on close.
    TClassicWindow(const std::string& path, bool loadNow);
    ~TClassicWindow() override;

    // Kind 2, for the widget base and for the button listener alike.
    int GetKind() override { return 2; }
    // Children, then the fade into the alpha; answers the closed flag.
    bool Update(float dt) override;
    void DrawSelf() override;
    // Fades in over "alphatime" (at once without it) and resets the cursor.
    void OnShow() override;
    // Fades out from the current alpha v over "alphatime" x v.
    void OnHide() override;
    // The background's size wins over the one given; placed centred on the
    // description's x, y, or at 0, 0 without one.
    void SetSize(int w, int h) override;
    // Centres the window and its background on the point.
    void MoveTo(int x, int y) override;

    // Loads the file into a holder of its own, makes a widget of every record
    // and sizes the window from its "window" record. The flag is read only by
    // fly-in dialogs.
    virtual void Load(const std::string& path, bool alsoLoadFile = true);
    // The widget for a record (added to this window as a child), or null for
    // a record it makes nothing of.
    virtual TMyWindow* CreateChild(const TUIBaseBox* record);
    // A new empty holder for this window's description.
    virtual std::unique_ptr<TUIInfoHolder> NewHolder();
    virtual void ApplyWindowDesc(const TUIClassicWindow* record);
    // Gives every button among the direct children the listener.
    virtual void SetButtonsListener(TMyButtonListener* listener);
    // Stores the result and closes the window.
    virtual void SetResult(int32_t result);

    TTween m_fade;
    const TUIClassicWindow* m_windowDesc = nullptr;
    float m_stayTime = 0.0f;
    StaticImage m_background;
    int32_t m_result = -1;
    std::unique_ptr<TUIInfoHolder> m_ownHolder;
    // The own description file could not be read (its reader said why).
    bool m_unreadable = false;

protected:
    // The background's size, or the fallback where it has none.
    int BackgroundWidthOr(int fallback) const;
    int BackgroundHeightOr(int fallback) const;
};
