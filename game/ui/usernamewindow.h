#pragma once
// The player-name dialog: one edit field that takes up to ten ASCII letters
// and digits. OK closes it with 1 only with a name typed; any other button
// closes it with its id. The listener reads the name when it hears the result.

#include <cstdint>

#include "engine/base/kstring.h"
#include "game/ui/flywindow.h"

class TMyEditWindow;

class TUserNameWindow : public TFlyWindow {
public:
    static constexpr int32_t kWindowId = 101;
    static constexpr int32_t kOkButton = 1;
    static constexpr int32_t kMaxNameLength = 10;

    explicit TUserNameWindow(TFlyWindowListener* listener);

    // Only A-Z, a-z and 0-9.
    bool AcceptChar(int id, int character) override;
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;

    // The typed name in the text table's code page; empty without a field.
    KS50::KString GetTypedName() const;

    TMyEditWindow* m_edit = nullptr;
};
