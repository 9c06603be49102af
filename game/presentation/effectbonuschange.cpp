/*
 * Places the change bonus's flashes at tile positions taken from the layout, advances them
 * together, and reports to the listener once every flash has ended.
 */
#include "effectbonuschange.h"

#include "game/layout/layout.h"
#include "game/support/numbers.h"
#include "game/objects/staticimage.h"

namespace {

const char* const kFlashFiles[] = {"particles/flashfxred.ini", "particles/flashfxblue.ini",
                                   "particles/flashfxgreen.ini", "particles/flashfxyellow.ini"};

} // namespace

EffectBonusChange::EffectBonusChange(const std::vector<int32_t>& tiles, const Layout_t& layout,
                                     int32_t newId, BonusChangeListener* newListener)
    : id(newId), listener(newListener) {
    for (int32_t index : tiles) {
        // Indices outside the layout's tile range are skipped and never read.
        if (index < 0 || index >= Layout_t::kMaxTiles) continue;
        const TileCell& tile = layout.Tile(index);
        // A tile with a picture uses the picture's position; a tile without one uses its cell
        // centre.
        const float x = tile.image ? tile.image->x : tile.centreX;
        const float y = tile.image ? tile.image->y : tile.centreY;
        for (int flash = 0; flash < 2; ++flash)
            flashes.push_back(std::make_unique<EffectParticle>(
                TruncateSaturated(x), TruncateSaturated(y), kFlashFiles[RandomInt(0, 3)]));
    }
}

bool EffectBonusChange::Update(float dt) {
    if (finished) return true;
    // With no valid tiles the loop leaves all true, so the first update finishes and notifies at
    // once.
    bool all = true;
    for (const auto& flash : flashes)
        all = flash->Update(dt) && all;
    if (!all) return false;
    finished = true;
    // The listener may end the level; nothing of this effect is touched after it.
    if (listener) listener->OnBonusChangeDone(id);
    return true;
}

void EffectBonusChange::Draw() {
    for (const auto& flash : flashes)
        flash->Draw();
}
