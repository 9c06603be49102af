/*
 * Builds one fading picture for each qualifying tile in the layout's draw lists. Each picture
 * waits a random delay and then fades in over kFadeTime. The board calls Update and Draw each
 * frame. Each picture calls OnDelayOver as its delay ends, and Update tells the listener once
 * every alpha tween is finished.
 */
#include "boardappeareffect2.h"

#include "game/layout/layout.h"
#include "game/presentation/drawobject.h"
#include "game/presentation/soundsystem.h"

namespace {
const char* const kAppearSound = "collappear";
} // namespace

BoardAppearEffect2::BoardAppearEffect2(Layout_t& appearing, BoardAppearEffect2Listener* hearer)
    : layout(appearing), listener(hearer) {
    for (const std::vector<int32_t>& list : layout.drawLists) {
        for (int32_t tile : list) {
            // Negative entries in a draw list name no tile and are skipped.
            if (tile < 0) continue;
            const TileCell& cell = layout.Tile(tile);
            if (!cell.present || cell.type != TileType::Ordinary || !cell.image) continue;
            auto image = std::make_unique<AlphaStaticImage>();
            image->SetAlpha(0.0f);
            image->SetTexture(cell.image->GetTexture());
            image->SetPosition(cell.image->GetCenterX(), cell.image->GetCenterY(), true);
            image->Fade(0.0f, 1.0f, kFadeTime);
            image->listener = this;
            // The delay runs up to kMaxDelay seconds: a random 0.4 gives 0.6 s.
            image->delay = RandomFloat(0.0f, 1.0f) * kMaxDelay;
            images.push_back(std::move(image));
        }
    }
}

void BoardAppearEffect2::Update(float dt) {
    // This is checked before updating, so the listener hears one frame after the last fade ends.
    // With no pictures it hears on the very first call.
    if (AllIn()) {
        if (listener) listener->OnAppearFinished();
        return;
    }
    for (const auto& image : images)
        image->Update(dt);
}

void BoardAppearEffect2::Draw() {
    for (const auto& image : images)
        image->Draw(1.0f);
}

void BoardAppearEffect2::OnDelayOver() {
    // The sound is not restarted while it is already playing.
    if (!TSoundSystem::Instance()->IsSoundPlaying(kAppearSound)) PlayGameSound(kAppearSound);
}

bool BoardAppearEffect2::AllIn() const {
    for (const auto& image : images)
        if (!image->alphaTween.finished) return false;
    return true;
}
