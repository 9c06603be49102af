/*
 * Runs a three-state fade: FadeIn and FadeOut start the tween, and Update advances it and switches
 * state when alpha reaches its end.
 */
#include "game/presentation/shadow.h"

#include "game/ui/classicwindow.h"

TShadow::TShadow() {
    image.Load("textures/gui/sh1");
}

bool TShadow::Update(float dt) {
    if (state == kFadingIn) {
        // The target test comes before the tween advance, so the state changes one update after
        // alpha arrives; without hold, the fade-out starts on that same update.
        if (alpha >= targetAlpha) {
            alpha = targetAlpha;
            state = hold ? kResting : kFadingOut;
            if (!hold) alphaTween.Start(alpha, 0.0f, fadeTime, true);
            return false;
        }
        alphaTween.Advance(dt);
        alpha = alphaTween.value;
        return false;
    }
    if (state == kFadingOut) {
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            state = kResting;
            finished = true;
            return true;
        }
        alphaTween.Advance(dt);
        alpha = alphaTween.value;
        return false;
    }
    // While resting, the tween still advances, so alpha keeps following whichever tween ran last.
    alphaTween.Advance(dt);
    alpha = alphaTween.value;
    return false;
}

// The picture may be smaller than the screen: it is stretched over it.
void TShadow::Draw() {
    image.StretchTo(TClassicWindow::kScreenWidth, TClassicWindow::kScreenHeight);
    image.Draw(alpha);
}

void TShadow::FadeOut() {
    state = kFadingOut;
    alphaTween.Start(alpha, 0.0f, fadeTime, true);
}

void TShadow::FadeIn(float target) {
    targetAlpha = target;
    // With hold set, a fade-in that reaches its target rests there until FadeOut is called.
    hold = true;
    alphaTween.Start(0.0f, targetAlpha, fadeTime, true);
}
