#pragma once
// A number that fades in, holds, then rises away while fading out: the
// bonus and penalty points shown on the board.

#include <cstdint>
#include <memory>

#include "game/presentation/drawobject.h"
#include "game/ui/tween.h"

class TSimpleTextImage;

class TBonusText : public DrawObject {
public:
    static constexpr int32_t kFadingIn = 0, kHolding = 1, kRising = 2;

    // The value in the font "default", its top left at (x, y).
    TBonusText(int32_t value, int32_t x, int32_t y);
    ~TBonusText() override;

    bool Update(float dt) override;
    void Draw() override;

    std::unique_ptr<TSimpleTextImage> text;
    float x, y;
    int32_t phase = kFadingIn;
    TTween alphaTween;
    TTween holdTween; // only measures the hold
};

// A one-line, left-aligned text widget in the font of that id, as high as the
// font's ascent, showing the value.
std::unique_ptr<TSimpleTextImage> MakeValueText(const char* fontId, int32_t value);
