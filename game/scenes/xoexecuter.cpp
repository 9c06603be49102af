/*
 * Handles a click on an item to find. The click is ignored unless the object sits in a room, is in
 * that room's current list and is unlocked; every path returns true.
 */
#include "xoexecuter.h"

#include "game/objects/object.h"
#include "game/presentation/drawobject.h"
#include "game/presentation/soundsystem.h"
#include "game/scenes/itemslist.h"
#include "game/scenes/room.h"
#include "game/scenes/roomowner.h"

bool TXOExecuter::OnObjectClicked(TObject* object, int32_t, int32_t, int32_t) {
    auto* room = dynamic_cast<TRoom*>(object->space);
    if (!room || !room->currentList || !room->currentList->Contains(object) || object->locked)
        return true;
    object->ExhaustClicks();
    // An object whose clicks are not yet used up stays visible and is not reported.
    if (!object->ClicksExhausted()) return true;
    PlayGameSound("item_found");
    object->visible = false;
    object->effect.reset();
    if (room->owner) room->owner->OnItemFound(object, room);
    return true;
}
