#pragma once
// The darkening picture that an owner fades over the screen behind a
// dialog, stretched over the screen. The owner drives it directly and
// deletes it once it is finished.

#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

class TShadow {
public:
    static constexpr int kFadingIn = 0, kFadingOut = 1, kResting = 2;

    TShadow();
    virtual ~TShadow() = default;
    // True on the update on which a fade-out reaches 0.
    virtual bool Update(float dt);
    virtual void Draw();
    // From any state: fades from the current alpha to 0 over the fade time.
    void FadeOut();
    // Sets the target and the hold flag and fades in from 0 over the fade time.
    void FadeIn(float target);

    StaticImage image;
    float alpha = 0.0f;
    float targetAlpha = 1.0f;
    float fadeTime = 1.0f;
    int state = kFadingIn;
    bool finished = false;
    bool hold = false;
    TTween alphaTween;
};
