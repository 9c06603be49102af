#pragma once
// A small sub-scene that its room shows over itself, framed and clipped:
// its own objects, state and scene space under the room's, always placed at
// (279, 209), with a back picture and the close button drawn over it.

#include <cstdint>
#include <string>

#include "game/scenes/room.h"
#include "game/objects/staticimage.h"

class TMyButton;

class TPocket : public TRoom {
public:
    static constexpr int32_t kBackX = -22, kBackY = -20;

    // Loads the back picture; the first pocket makes the close button.
    explicit TPocket(const std::string& pocketName);

    // The objects clipped to the pocket's rectangle, the back picture, then
    // the close button.
    void Draw() override;
    // A pocket's objects take no mouse input.
    bool OnMouseDown(int32_t, int32_t, TTool*) override { return false; }
    bool OnMouseMove(int32_t, int32_t, TTool*) override { return false; }
    bool OnMouseUp(int32_t, int32_t, TTool*) override { return false; }
    // Once its close flag has been shown.
    bool ShouldClose() override;
    void MoveBy(int32_t dx, int32_t dy) override;
    // Moves the close button by the back offset plus the pocket's position.
    void PlaceExtras(TiXmlElement* root) override;

    // The one close button of every pocket, null before the first pocket or
    // without its interface record; freed at exit.
    static TMyButton* CloseButton();
    static void FreeCloseButton();

    StaticImage back;
    int32_t backX = kBackX, backY = kBackY;
    bool onceOpened = false;
};
