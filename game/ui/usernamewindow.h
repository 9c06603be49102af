#pragma once
// Stand-in for the player-name dialog until the players' screens land: the
// dialog of "ui/username.xml"; OK closes it with 1 only with a name typed,
// any other button with its id.

#include <cstdint>

#include "engine/base/kstring.h"
#include "game/termins.h"
#include "game/ui/flywindow.h"
#include "game/ui/myeditwindow.h"

class TUserNameWindow : public TFlyWindow {
public:
    static constexpr int32_t kWindowId = 101;
    static constexpr int32_t kOkId = 1;

    explicit TUserNameWindow(TFlyWindowListener* listener)
        : TFlyWindow(true, "ui/username.xml", listener) {
        m_windowId = kWindowId;
    }

    // The typed name in the text table's code page; empty without a field.
    KS50::KString GetTypedName() const {
        const auto* edit = dynamic_cast<TMyEditWindow*>(FindChild("edit"));
        return edit ? TTermins::ToEngineString(edit->GetText()) : KS50::KString();
    }
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override {
        if (id != kOkId || !GetTypedName().IsEmpty())
            TFlyWindow::OnClick(parentId, parent, id, button);
    }
};
