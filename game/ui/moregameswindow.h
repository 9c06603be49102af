#pragma once
// The more-games screen: two buttons that open the links of the screen
// file's "wgp" and "wgc" elements in the browser, and one back to the main
// menu. Opening a link stays on the screen.

#include <cstdint>
#include <string>

#include "game/ui/classicwindow.h"

class TMoreGamesWindow : public TClassicWindow {
public:
    static constexpr int32_t kBackId = 1, kFirstLinkId = 10, kSecondLinkId = 11;

    // Loads "ui/moregames.xml" and reads the links; a missing element logs
    // one line and leaves its link empty, so that its button does nothing.
    TMoreGamesWindow();

    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;

    std::string m_links[2];

private:
    void ReadLink(int index, const char* element);
};
