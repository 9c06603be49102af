#pragma once
// The pictures behind the board: two slots of a background and its hero
// picture. A new level loads its pair into the hidden slot; once armed, the
// backgrounds cross-fade to it, and the shown slot's hero fades in once a
// while after the pair was set.

#include <cstdint>
#include <string>

#include "game/objects/alphastaticimage.h"

class TBoardBackground {
public:
    static constexpr int32_t kNoPair = 0, kSlotA = 1, kSlotB = 3;

    TBoardBackground() { Reset(); }

    void Reset();
    // Loads the pair into the slot whose turn it is; the first pair is shown at once.
    void SetPictures(const std::string& back, const std::string& hero);
    void Update(float dt);
    void Draw();

    int32_t state = kNoPair;
    AlphaStaticImage backA, backB, heroA, heroB;
    float blinkHold = 0.0f;
    float blinkTime = 0.0f;
    bool blink = false;
    float crossFadeTime = 0.0f;
    float blinkFadeTime = 0.0f;
    float slotTimer = 0.0f, heroTimer = 0.0f;
    int32_t loadIndex = -1;
    bool crossFadeArmed = false;

private:
    void UpdateHero(AlphaStaticImage& hero);
    void CrossFade();
};
