#pragma once
// The tiles of a new level appearing. For now it draws the layout as it is
// and reports the tiles appeared on its first update.

#include <cstdint>

class Layout_t;

class BoardAppearEffect2Listener {
public:
    // Every tile has appeared; the owner deletes the effect here.
    virtual void OnAppearFinished() {}

protected:
    ~BoardAppearEffect2Listener() = default;
};

class BoardAppearEffect2 {
public:
    BoardAppearEffect2(Layout_t& layout, BoardAppearEffect2Listener* listener);

    // Tells the listener on every update; it may delete the effect meanwhile.
    void Update(float dt);
    void Draw();

    Layout_t& layout;
    BoardAppearEffect2Listener* listener;
};
