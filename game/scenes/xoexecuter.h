#pragma once
// "xo": the object is an item to find. A click on an unlocked object that
// the room's current find list holds collects it.

#include "game/scenes/executer.h"

class TXOExecuter : public TExecuter {
public:
    // Uses up the object's clicks; once it is collected the object plays
    // "item_found", disappears and is reported to the room's owner.
    bool OnObjectClicked(TObject* object, int32_t x, int32_t y, int32_t flag) override;
};
