#pragma once
// The level-name banner shown before a level: the stage and level numbers
// and the game type. It flies in, stays for its description's time, flies
// out by itself and then answers its listener.

#include <cstdint>
#include <string>

#include "game/ui/flywindow.h"

class TSimpleTextImage;

class TLevelNameWindow : public TFlyWindow {
public:
    explicit TLevelNameWindow(TFlyWindowListener* listener);

    // The caption "<Stage> s-<Level> l" in the text table's words, and the
    // game type's text key.
    void SetLevel(int32_t stage, int32_t level, const std::string& gameTypeKey);

    TSimpleTextImage* m_caption = nullptr;
    TSimpleTextImage* m_gameType = nullptr;
};
