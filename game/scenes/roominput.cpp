// A room's mouse input, cursor and hints.

#include "engine/app/platform.h"
#include "game/layout/layout.h"
#include "game/objects/object.h"
#include "game/presentation/effecthint.h"
#include "game/presentation/mahjonghinteffect.h"
#include "game/presentation/soundsystem.h"
#include "game/scenes/itemslist.h"
#include "game/scenes/pocket.h"
#include "game/scenes/room.h"
#include "game/scenes/roommessage.h"
#include "game/scenes/tool.h"
#include "game/layout/tilecell.h"
#include "game/ui/gamecursors.h"

namespace {

// Offset from a tile image's centre to its hint marker: a centre of (100, 200) puts the marker at
// (105, 195).
constexpr int32_t kMarkerDx = 5, kMarkerDy = -5;
// Delays in milliseconds for closepocket: 100 after a press outside the open pocket, 500 after a
// release the pocket did not take.
constexpr int32_t kCloseOnPress = 100, kCloseOnRelease = 500;

// A non-zero delay queues the message; a repeat while one already waits is dropped.
void PostClosePocket(int32_t delay) {
    PostRoomMessage(RoomMessage("closepocket", delay));
}

} // namespace

// Walks from the end of the list and stops at the first object that still has clicks and accepts
// the press; clickedObject stays null when none does.
bool TBaseRoom::OnMouseDown(int32_t px, int32_t py, TTool* tool) {
    clickedObject = nullptr;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        TObject* object = it->get();
        if (object->ClicksExhausted() || !object->OnMouseDown(px, py, tool)) continue;
        clickedObject = object;
        return true;
    }
    return false;
}

bool TBaseRoom::OnMouseMove(int32_t px, int32_t py, TTool* tool) {
    // Kept for CursorPoint, which adds this tool's hotspot.
    toolInHand = tool;
    bool taken = false;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->OnHover(px, py, tool, taken)) return true;
    return false;
}

bool TBaseRoom::OnMouseUp(int32_t px, int32_t py, TTool* tool) {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->OnClick(px, py, tool)) return true;
    return false;
}

TObject* TBaseRoom::GetHoveredObject() {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->hovered) return it->get();
    return nullptr;
}

// Mouse at (300, 200) with a tool whose hotspot is (10, -4) gives (310, 196).
void TBaseRoom::CursorPoint(int32_t& px, int32_t& py) const {
    const TGameCursors* cursors = TGameCursors::Instance();
    px = cursors->GetMouseX();
    py = cursors->GetMouseY();
    if (toolInHand) {
        px += toolInHand->hotSpotX;
        py += toolInHand->hotSpotY;
    }
}

TObject* TBaseRoom::TopmostHit(bool respectLock) {
    int32_t px = 0, py = 0;
    CursorPoint(px, py);
    // Stops before index 0, so the first object, which loading locks, is never tested: three
    // objects test 2 then 1, and a single object yields null.
    for (size_t i = objects.size(); i-- > 1;)
        if (objects[i]->HitTest(px, py, respectLock)) return objects[i].get();
    return nullptr;
}

TObject* TBaseRoom::GetObjectUnderCursor() {
    return TopmostHit(true);
}

TObject* TBaseRoom::GetClickTarget() {
    return TopmostHit(false);
}

void TBaseRoom::UpdateCursor() {
    TObject* object = GetObjectUnderCursor();
    TGameCursors* cursors = TGameCursors::Instance();
    // The object's cursor shows only if it names one and is visible and unlocked; anything else,
    // including no object, gets the default.
    if (object && !object->cursor.empty() && object->visible && !object->locked)
        cursors->SetCursor(object->cursor);
    else
        cursors->SetDefault();
}

void TBaseRoom::AddMarker(const TileCell& tile) {
    if (!tile.image) return;
    hintEffects.Add(new MahjongHintEffect(float(tile.image->GetCenterX() + kMarkerDx),
                                          float(tile.image->GetCenterY() + kMarkerDy)),
                    0);
}

bool TBaseRoom::ShowLayoutHint(Layout_t& layout) {
    // False only when the layout can't take a hint, so ShowHint falls back to objects; a layout
    // with no next hint still returns true and consumes the request silently.
    if (!layout.visible || layout.locked || layout.done) return false;
    if (!layout.NextHint()) return true;
    const int32_t partner = layout.HintPartner();
    // The first hint after a tile selection marks just the partner; after that, hintShown makes
    // later hints mark both hint tiles until OnTileSelected clears it.
    if (partner >= 0 && !hintShown) {
        AddMarker(layout.Tile(partner));
        hintShown = true;
    } else {
        for (bool second : {false, true}) {
            const int32_t tile = layout.HintTile(second);
            if (tile >= 0) AddMarker(layout.Tile(tile));
        }
    }
    PlayGameSound("hint");
    return true;
}

void TBaseRoom::ShowHint() {
    std::vector<TObject*> candidates;
    // With an active list, candidates are its still clickable objects; otherwise the layout hint
    // comes first, then visible, unlocked, blinking objects without roomXo targets.
    if (currentList) {
        for (const auto& object : objects)
            if (object->visible && !object->locked && !object->dummy &&
                !object->ClicksExhausted() && currentList->Contains(object.get()))
                candidates.push_back(object.get());
    } else {
        Layout_t* layout = GetLayout();
        if (layout && ShowLayoutHint(*layout)) return;
        for (const auto& object : objects)
            if (object->visible && !object->locked && object->blink != 0.0f &&
                object->clickTargets.roomXo.empty())
                candidates.push_back(object.get());
    }
    // Three candidates call RandRange(0, 2); the empty case returns before a range ending at -1
    // could be asked for.
    if (candidates.empty()) return;
    TObject* chosen = candidates[size_t(KS50::RandRange(0, int32_t(candidates.size()) - 1))];
    PlayGameSound("hint");
    hintEffects.Add(new EffectHint(chosen->GetCenterX(), chosen->GetCenterY(), chosen), 0);
}

// ---- with pockets

void TRoom::TakeHintText(int32_t px, int32_t py, TTool* tool) {
    // Keeps the old hintText when nothing is under the cursor; the last argument is 1 with a tool
    // in hand, else 0.
    if (TObject* target = GetClickTarget()) hintText = target->GetHintText(px, py, tool ? 1 : 0);
}

bool TRoom::OnMouseDown(int32_t px, int32_t py, TTool* tool) {
    hintText.clear();
    if (openPocket) {
        const TPocket& pocket = *openPocket;
        // Half-open bounds: pocketX 100 with width 50 takes x from 100 to 149; a press outside
        // reaches no object and only schedules the close.
        const bool inside = px >= pocket.pocketX && px < pocket.pocketX + pocket.pocketWidth &&
                            py >= pocket.pocketY && py < pocket.pocketY + pocket.pocketHeight;
        if (!inside) {
            PostClosePocket(kCloseOnPress);
            return false;
        }
        const bool taken = openPocket->OnMouseDown(px, py, tool);
        hintText = openPocket->hintText;
        return taken;
    }
    // Looked up before the press is dispatched, so the hint text comes from the object under the
    // cursor at that moment.
    TObject* target = GetClickTarget();
    const bool taken = TBaseRoom::OnMouseDown(px, py, tool);
    if (target) hintText = target->GetHintText(px, py, tool ? 1 : 0);
    return taken;
}

bool TRoom::OnMouseMove(int32_t px, int32_t py, TTool* tool) {
    if (openPocket) {
        const bool taken = openPocket->OnMouseMove(px, py, tool);
        // An open pocket alone gets the moves and sets the cursor; the cursor changes only with no
        // tool in hand.
        if (!tool) openPocket->UpdateCursor();
        return taken;
    }
    const bool taken = TBaseRoom::OnMouseMove(px, py, tool);
    if (!tool) UpdateCursor();
    return taken;
}

bool TRoom::OnMouseUp(int32_t px, int32_t py, TTool* tool) {
    bool taken = false;
    if (openPocket && openPocket->OnMouseUp(px, py, tool)) {
        taken = true;
    } else {
        // A release the pocket doesn't take schedules its close and then goes on to the room's
        // objects.
        if (openPocket) PostClosePocket(kCloseOnRelease);
        taken = TBaseRoom::OnMouseUp(px, py, tool);
    }
    TakeHintText(px, py, tool);
    return taken;
}

TObject* TRoom::GetHoveredObject() {
    return openPocket ? openPocket->GetHoveredObject() : TBaseRoom::GetHoveredObject();
}

TObject* TRoom::GetObjectUnderCursor() {
    return openPocket ? openPocket->GetObjectUnderCursor() : TBaseRoom::GetObjectUnderCursor();
}

TObject* TRoom::GetClickTarget() {
    return openPocket ? openPocket->GetClickTarget() : TBaseRoom::GetClickTarget();
}
