/*
 * Builds a scene object from its element's exact, case-sensitive "type": a plain TObject for an
 * empty type, one of four named kinds, or null for any other string.
 */
#include "objectfactory.h"

#include "game/objects/object.h"
#include "game/scenes/cloudsobject.h"
#include "game/scenes/hiddenobject.h"
#include "game/scenes/switcherobject.h"
#include "game/scenes/timerobject.h"

std::unique_ptr<TObject> CreateSceneObject(const std::string& type) {
    if (type.empty()) return std::make_unique<TObject>();
    if (type == "switcher") return std::make_unique<TSwitcherObject>();
    if (type == "hidden") return std::make_unique<THiddenObject>();
    if (type == "timer") return std::make_unique<TTimerObject>();
    if (type == "cloud") return std::make_unique<TCloudsObject>();
    return nullptr;
}
