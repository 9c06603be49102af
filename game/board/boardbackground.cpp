/*
 * Shows two background slots and their hero pictures. SetPictures loads each new pair into the
 * other slot, and Update runs CrossFade once armed. Update also fades the shown slot's hero in
 * around blinkTime and out after blinkHold.
 */
#include "game/board/boardbackground.h"

#include <cmath>

namespace {
constexpr float kBlinkWindow = 0.5f; // seconds either side of the blink time
} // namespace

void TBoardBackground::Reset() {
    crossFadeTime = blinkFadeTime = 10.0f;
    blink = true;
    slotTimer = heroTimer = 0.0f;
    loadIndex = -1;
    state = kNoPair;
    crossFadeArmed = false;
}

void TBoardBackground::SetPictures(const std::string& back, const std::string& hero) {
    if (loadIndex == -1) {
        backA.SetAlpha(1.0f);
        for (AlphaStaticImage* picture : {&backB, &heroA, &heroB})
            picture->SetAlpha(0.0f);
        loadIndex = 0;
    }
    (loadIndex == 0 ? backA : backB).Load(back);
    (loadIndex == 0 ? heroA : heroB).Load(hero);
    // Alternates slots: the first pair goes to A, the next to B, then A again.
    loadIndex = (loadIndex + 1) % 2;
    for (AlphaStaticImage* picture : {&backA, &backB, &heroA, &heroB})
        picture->SetPosition(0, 0, false);
    if (state == kNoPair) state = kSlotA;
    slotTimer = heroTimer = 0.0f;
}

void TBoardBackground::Update(float dt) {
    slotTimer += dt;
    heroTimer += dt;
    if (state == kSlotA || state == kSlotB) {
        UpdateHero(state == kSlotA ? heroA : heroB);
        if (crossFadeArmed) CrossFade();
    }
    for (AlphaStaticImage* picture : {&backA, &backB, &heroA, &heroB})
        picture->Update(dt);
}

void TBoardBackground::UpdateHero(AlphaStaticImage& hero) {
    // Fires only while the hero is fully transparent, within half a second of blinkTime.
    if (blink && std::fabs(blinkTime - slotTimer) <= kBlinkWindow && hero.alpha == 0.0f) {
        hero.Fade(0.0f, 1.0f, blinkFadeTime);
        heroTimer = 0.0f;
    }
    if (hero.alpha >= 1.0f && heroTimer >= blinkHold) hero.Fade(1.0f, 0.0f, blinkFadeTime);
}

void TBoardBackground::CrossFade() {
    crossFadeArmed = false;
    const bool toB = state == kSlotA;
    backB.Fade(toB ? 0.0f : 1.0f, toB ? 1.0f : 0.0f, crossFadeTime);
    backA.Fade(toB ? 1.0f : 0.0f, toB ? 0.0f : 1.0f, crossFadeTime);
    state = toB ? kSlotB : kSlotA;
    // Timers start at minus the fade time, so with a 10 s cross fade and a blinkTime of 60 the
    // hero appears about 70 s after the fade begins.
    slotTimer = heroTimer = -crossFadeTime;
}

void TBoardBackground::Draw() {
    backA.Draw(1.0f);
    backB.Draw(1.0f);
    // With blink off only the backgrounds are drawn.
    if (!blink) return;
    heroA.Draw(1.0f);
    heroB.Draw(1.0f);
}
