/*
 * Moves a points label through three phases: fade in over kFadeTime, hold for kHoldTime, then rise
 * while fading out. Update answers true once that last fade ends. Draw copies the current alpha
 * and position into the text widget, which MakeValueText builds.
 */
#include "bonustext.h"

#include "engine/base/format.h"
#include "game/presentation/myfont.h"
#include "game/ui/simpletextimage.h"

namespace {
constexpr float kFadeTime = 0.3f, kHoldTime = 0.7f;
constexpr float kRiseSpeed = 5.0f; // pixels a second
constexpr int kAlignLeft = -1;
} // namespace

std::unique_ptr<TSimpleTextImage> MakeValueText(const char* fontId, int32_t value) {
    auto text = std::make_unique<TSimpleTextImage>();
    text->SetFont(fontId);
    text->SetText(KS50::Format("%d", value));
    text->SetAlign(kAlignLeft);
    // Without a font the height is left as the widget had it.
    if (TMyFont* font = text->GetFont()) text->SetHeight(font->GetAscent());
    return text;
}

TBonusText::TBonusText(int32_t value, int32_t atX, int32_t atY)
    : text(MakeValueText("default", value)), x(float(atX)), y(float(atY)) {
    alphaTween.Start(0.0f, 1.0f, kFadeTime, true);
}

TBonusText::~TBonusText() = default;

bool TBonusText::Update(float dt) {
    if (phase == kFadingIn) {
        // Each phase moves on when Advance reports its tween done. The whole run lasts 0.3 + 0.7 +
        // 0.3 = 1.3 s.
        if (alphaTween.Advance(dt)) {
            phase = kHolding;
            holdTween.Start(1.0f, 0.0f, kHoldTime, true);
        }
    } else if (phase == kHolding) {
        if (holdTween.Advance(dt)) {
            phase = kRising;
            alphaTween.Start(1.0f, 0.0f, kFadeTime, true);
        }
    } else {
        // Over the 0.3 s fade-out the label rises 1.5 pixels.
        y -= kRiseSpeed * dt;
        finished = alphaTween.Advance(dt);
    }
    return finished;
}

void TBonusText::Draw() {
    text->SetAlpha(alphaTween.value);
    // The position is truncated to whole pixels, so the slow rise moves in single-pixel steps.
    text->SetPosition(static_cast<int>(x), static_cast<int>(y));
    text->Draw();
}
