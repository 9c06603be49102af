#pragma once
// Stand-in for the options dialog until it lands: the dialog of
// "ui/options.xml" (id 0, the dialog default), closed by any button.

#include "game/ui/flywindow.h"

class TOptionsWindow : public TFlyWindow {
public:
    explicit TOptionsWindow(TFlyWindowListener* listener)
        : TFlyWindow(true, "ui/options.xml", listener) {}
};
