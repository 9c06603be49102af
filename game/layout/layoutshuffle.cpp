// Layout_t's per-frame step: time bonus, fade and clock, the shuffle's
// effects, attached objects, the first animation object.
#include "layout.h"

#include "game/presentation/effectshuffle.h"

// Clears every cell's effect pointer before the owned effects are destroyed, so no cell is left
// pointing at a freed effect. effectKind 1 tells Update that a shuffle is running.
void Layout_t::StartShuffle() {
    midpointReached = false;
    effectKind = 1;
    for (int32_t tile = 0; tile < kMaxTiles; ++tile)
        Tile(tile).effect = nullptr;
    shuffleEffects.clear();
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        TileCell& first = Tile(tile);
        if (!first.present || first.type != TileType::Ordinary || !IsShuffleVisible(tile)) continue;
        // Only present, ordinary, at least partly visible tiles get an effect, placed 5 px right
        // of and 5 px above the tile centre.
        auto effect = std::make_unique<EffectShuffle>(first.centreX + 5.0f, first.centreY - 5.0f);
        first.effect = effect.get();
        shuffleEffects.push_back(std::move(effect));
    }
}

// Unlike IsUncovered, one empty cell above is enough. Tiles on the top two layers always count as
// visible.
bool Layout_t::IsShuffleVisible(int32_t tile) const {
    const TileCell& t = Tile(tile);
    if (t.layer + 1 >= layerCount - 1) return true;
    return grid.At(t.layer + 1, t.row, t.column) == -1 ||
           grid.At(t.layer + 1, t.row, t.column + 1) == -1 ||
           grid.At(t.layer + 1, t.row + 1, t.column) == -1 ||
           grid.At(t.layer + 1, t.row + 1, t.column + 1) == -1;
}

// Order per frame: time bonus, fade, then shuffle or leftover effects, then attached objects
// (deleted once their Update returns true), then the first animation object.
void Layout_t::Update(float seconds) {
    UpdateTimeBonus(seconds);
    UpdateFade(seconds);
    if (effectKind == 1)
        UpdateShuffle(seconds);
    else if (!shuffleEffects.empty())
        UpdateLeftoverEffects(seconds);
    for (int32_t tile = 0; tile < kMaxTiles; ++tile) {
        std::unique_ptr<DrawObject>& attached = Tile(tile).attached;
        if (attached && attached->Update(seconds)) attached.reset();
    }
    animObjects[0].StepFrame();
}

void Layout_t::UpdateTimeBonus(float dt) {
    // Returns early when no bonus time is left, unless a bonus was given and a combo is still
    // counting.
    if (timeBonus <= 0.0f && !(timeBonusGiven && comboCounter != 0)) return;
    timeBonus -= dt;
    // A period whose time has run out ends, so that combos count again.
    if (timeBonus <= 0.0f) {
        timeBonus = 0.0f;
        comboCounter = 0;
    }
    if (comboCounter == 0) timeBonusGiven = false;
}

// Fades move by a fixed step per call, not scaled by dt. The clock runs only while neither fade is
// active, and both fades end in kShown.
void Layout_t::UpdateFade(float dt) {
    if (fadeState == kFadeIn) {
        layoutAlpha += fadeStep;
        if (layoutAlpha >= 1.0f) {
            layoutAlpha = 1.0f;
            fadeState = kShown;
        }
    } else if (fadeState == kFadeOut) {
        layoutAlpha -= fadeStep;
        if (layoutAlpha <= 0.0f) {
            layoutAlpha = 0.0f;
            fadeState = kShown;
        }
    } else {
        clock += dt;
    }
}

void Layout_t::UpdateShuffle(float dt) {
    bool allFinished = true;
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        TileCell& first = Tile(tile);
        auto* effect = dynamic_cast<EffectShuffle*>(first.effect);
        if (!first.present || !effect) continue;
        // The first effect to report its midpoint triggers a single redeal and listener call per
        // shuffle. Its elapsed time jumps to twice halfTime.
        if (!midpointReached && effect->midpoint) {
            effect->midpoint = false;
            effect->elapsed = 2.0f * effect->halfTime;
            midpointReached = true;
            Deal(true);
            if (layoutListener) layoutListener->OnShuffleMiddle();
        }
        // Finished effects are only unlinked from their cell here; shuffleEffects still owns them.
        if (effect->Update(dt))
            first.effect = nullptr;
        else
            allFinished = false;
    }
    // With no eligible tiles the first call ends the shuffle without any deal.
    if (!allFinished) return;
    effectKind = 0;
    if (layoutListener) layoutListener->OnShuffleFinished();
}

void Layout_t::UpdateLeftoverEffects(float dt) {
    bool running = false;
    for (int32_t tile = 0; tile < kMaxTiles; ++tile) {
        TileCell& first = Tile(tile);
        if (!first.effect) continue;
        if (first.effect->Update(dt))
            first.effect = nullptr;
        else
            running = true;
    }
    // The owned effects are freed only once no cell still runs one.
    if (!running) shuffleEffects.clear();
}
