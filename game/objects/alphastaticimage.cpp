/*
 * Drives the image's alpha with a tween. Update first runs the start delay down, then advances the
 * tween and copies its value into alpha. In back-and-forth mode, a finished fade restarts from its
 * end back toward its start.
 */
#include "alphastaticimage.h"

AlphaStaticImage::AlphaStaticImage() {
    alphaTween.Set(0.0f);
}

void AlphaStaticImage::SetAlpha(float a) {
    mode = kModeOnce;
    alphaTween.Set(a);
    alpha = a;
}

void AlphaStaticImage::Fade(float from, float to, float seconds) {
    alphaTween.Start(from, to, seconds, true);
    alpha = from;
}

bool AlphaStaticImage::Update(float dt) {
    if (alphaTween.finished) return true;
    if (delay > 0.0f) {
        delay -= dt;
        // The update that ends the delay neither advances the tween nor carries over the leftover
        // time.
        if (delay <= 0.0f && listener) listener->OnDelayOver();
        return false;
    }
    if (alphaTween.running) {
        alphaTween.Advance(dt);
        alpha = alphaTween.value;
        if (mode == kModeBackAndForth && alphaTween.finished)
            alphaTween.Start(alphaTween.value, alphaTween.start, alphaTween.duration, true);
    }
    return alphaTween.finished;
}
