#pragma once
// A small sub-scene that its room shows over itself: its own objects, state
// and scene space under the room's, always placed at (279, 209). So far only
// what the room's reader and state need.

#include <string>

#include "game/scenes/room.h"

class TPocket : public TRoom {
public:
    explicit TPocket(const std::string& pocketName);

    // A pocket's objects take no mouse input.
    bool OnMouseDown(int32_t, int32_t, TTool*) override { return false; }
    bool OnMouseMove(int32_t, int32_t, TTool*) override { return false; }
    bool OnMouseUp(int32_t, int32_t, TTool*) override { return false; }
    // Once its close flag has been shown.
    bool ShouldClose() override;

    bool onceOpened = false;
};
