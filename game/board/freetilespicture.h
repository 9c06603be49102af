#pragma once
// The "show free tiles" picture of the board: it fades in, stays five
// seconds and fades out again.

#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

class FreeTilesPicture {
public:
    static constexpr int kFadingIn = 0, kFadingOut = 1, kStill = 2;
    static constexpr float kHoldTime = 5.0f;

    FreeTilesPicture() { tween.Set(0.0f); }

    // Fades to 1 at one unit a second; nothing when already at 1.
    void Show();
    // Fades to 0 at one unit a second; nothing when already at 0.
    void Hide();
    void Update(float dt);
    void Draw() { image.Draw(Alpha()); }
    float Alpha() const { return tween.value; }

    TTween tween;
    StaticImage image;
    int state = kStill;
    float holdTimer = 0.0f;
};
