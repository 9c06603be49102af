#pragma once
// The description holder of the player-selection dialog: it knows the
// element and style type "textselectuser" besides the usual ones.

#include "game/ui/uiinfoholder.h"

class TUIInfoHolderSelectUser : public TUIInfoHolder {
public:
    std::unique_ptr<TUIBaseBox> CreateElement(const std::string& type) override;
    std::unique_ptr<TUIStyle> CreateStyle(const std::string& type) override;
};
