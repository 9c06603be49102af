// Layout_t's slot list: the pictures some variants show below the board.
#include "layout.h"

#include "game/layout/tilesets.h"

namespace {

// A face of -1 marks an empty slot.
bool IsFilled(const LayoutSlot& slot) {
    return slot.face != -1;
}

} // namespace

// Every slot starts empty with a fresh image at its screen position.
void Layout_t::CreateSlots(const std::vector<std::pair<int32_t, int32_t>>& positions) {
    slots.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        LayoutSlot& slot = slots[i];
        slot.face = -1;
        slot.image = std::make_unique<StaticImage>();
        slot.image->SetPosition(positions[i].first, positions[i].second, true);
    }
}

// entry is a 0-based tileset index. An out-of-range entry leaves no entry and an empty texture,
// and each call restarts the slot's fade from 0 to 1.
void Layout_t::ShowSlot(LayoutSlot& slot, int32_t face, int32_t entry) {
    slot.face = face;
    std::vector<TileInfo>* entries = GetTileInfos();
    const bool known = entries && entry >= 0 && static_cast<size_t>(entry) < entries->size();
    slot.entry = known ? &(*entries)[static_cast<size_t>(entry)] : nullptr;
    if (slot.image) {
        if (known)
            slot.image->CopyFrom(slot.entry->picture, true);
        else
            slot.image->SetTexture(KS50::TTextureRef());
    }
    slot.tween.Start(0.0f, 1.0f, kSlotFadeIn, true);
}

void Layout_t::UpdateFilledSlots(float seconds) {
    for (LayoutSlot& slot : slots)
        if (IsFilled(slot)) slot.tween.Advance(seconds);
}

void Layout_t::DrawFilledSlots() {
    for (LayoutSlot& slot : slots) {
        if (!IsFilled(slot) || !slot.image) continue;
        // A slot fades with both the layout and its own tween.
        slot.image->alpha = layoutAlpha * slot.tween.value;
        slot.image->Draw(1.0f);
    }
}
