#pragma once
// The pause dialog: nothing on it reacts; a mouse-up anywhere on it, the
// space bar or Escape closes it with 0.

#include "game/ui/flywindow.h"

class TPauseWindow : public TFlyWindow {
public:
    // Loads "ui/pause.xml", id 304, and disables every descendant.
    explicit TPauseWindow(TFlyWindowListener* listener);

    void OnMouseUp(int x, int y, int button) override;
    void OnChar(int character) override;

private:
    void CloseOnce();
};
