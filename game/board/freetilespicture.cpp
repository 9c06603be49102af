/*
 * Drives the picture's fades. Show and Hide start a tween from the current alpha, passing the
 * distance left to cover, and Update advances it. A finished fade-in arms a hold timer that calls
 * Hide when it runs out.
 */
#include "game/board/freetilespicture.h"

void FreeTilesPicture::Show() {
    if (tween.value == 1.0f) return;
    tween.Start(tween.value, 1.0f, 1.0f - tween.value, true);
    state = kFadingIn;
}

void FreeTilesPicture::Hide() {
    if (tween.value == 0.0f) return;
    tween.Start(tween.value, 0.0f, tween.value, true);
    state = kFadingOut;
}

void FreeTilesPicture::Update(float dt) {
    // A finished fade-out just goes still; only a finished fade-in arms the hold.
    if (state == kFadingOut && tween.Advance(dt)) state = kStill;
    if (state == kFadingIn && tween.Advance(dt)) {
        state = kStill;
        holdTimer = kHoldTime;
    }
    if (holdTimer > 0.0f) {
        holdTimer -= dt;
        if (holdTimer <= 0.0f) {
            holdTimer = 0.0f;
            Hide();
        }
    }
}
