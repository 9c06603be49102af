/*
 * Moves the banner through three phases: fade-in and hold, a wait until one second of total
 * elapsed time, then grow and fade-out until the alpha tween ends.
 */
#include "game/presentation/effectgo.h"

namespace {
constexpr float kFadeInTime = 0.4f;
constexpr float kWaitUntil = 1.0f; // phase 1 ends at this elapsed time
} // namespace

EffectGo::EffectGo(const std::string& textureName, int32_t atX, int32_t atY, float hold,
                   EffectGoListener* goListener, int32_t goId, float fadeOut)
    : x(float(atX)), y(float(atY)), holdTime(hold), fadeOutTime(fadeOut), id(goId),
      listener(goListener) {
    image.Load(textureName);
    image.SetPosition(atX, atY, true);
    alphaTween.Start(0.0f, 1.0f, kFadeInTime, true);
    scaleTween.Set(1.0f);
}

bool EffectGo::Update(float dt) {
    if (finished) return true;
    if (phase == 0) {
        elapsed += dt;
        alphaTween.Advance(dt);
        // The hold counts from construction, so the 0.4 s fade-in is part of it; a hold under 0.4
        // s ends as soon as the fade-in does.
        if (alphaTween.finished && holdTime <= elapsed) {
            alphaTween.Start(1.0f, 0.0f, fadeOutTime, true);
            scaleTween.Start(1.0f, growTarget, growTime, true);
            phase = 1;
        }
    } else if (phase == 1) {
        elapsed += dt;
        // elapsed keeps counting from phase 0, so with a hold of 1 s or more phase 1 lasts a
        // single update.
        if (elapsed >= kWaitUntil) phase = 2;
    } else {
        scaleTween.Advance(dt);
        finished = alphaTween.Advance(dt);
        if (finished && listener) listener->OnEffectGoFinished(this);
    }
    return finished;
}

void EffectGo::Draw() {
    image.SetScale(scaleTween.value);
    image.Draw(alphaTween.value);
}
