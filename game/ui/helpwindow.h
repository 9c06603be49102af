#pragma once
// The help dialog. For now it keeps its page and single-page flag and shows
// no page; a click answers 0.

#include <cstdint>

#include "game/ui/flywindow.h"
#include "game/ui/windowids.h"

class THelpWindow : public TFlyWindow {
public:
    explicit THelpWindow(TFlyWindowListener* listener) : TFlyWindow(true, "ui/help.xml", listener) {
        m_windowId = WindowId::Help;
    }

    void Advance(int32_t pages) { m_page += pages; }
    void OnMouseUp(int x, int y, int button) override {
        TFlyWindow::OnMouseUp(x, y, button);
        SetResult(0);
    }

    int32_t m_page = 0;
    bool m_singlePage = false;
};
