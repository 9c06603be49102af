#pragma once
// The level-name banner shown before a level. For now it keeps what it
// would show and answers on its first update.

#include <cstdint>
#include <string>

#include "game/ui/flywindow.h"
#include "game/ui/windowids.h"

class TLevelNameWindow : public TFlyWindow {
public:
    explicit TLevelNameWindow(TFlyWindowListener* listener)
        : TFlyWindow(true, "ui/levelname.xml", listener) {
        m_windowId = WindowId::LevelName;
    }

    void SetLevel(int32_t stage, int32_t level, const std::string& gameTypeKey) {
        m_stage = stage;
        m_level = level;
        m_gameTypeKey = gameTypeKey;
    }
    bool Update(float dt) override {
        if (m_state != FlyingOut) SetResult(0);
        return TFlyWindow::Update(dt);
    }

    int32_t m_stage = 0, m_level = 0;
    std::string m_gameTypeKey;
};
