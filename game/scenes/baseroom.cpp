/*
 * Builds a room's objects from its scene XML and links the room with its layout, owner and
 * effects. ReadObjects creates objects recursively through CreateSceneObject. ListenToObjects then
 * makes the room the listener of the top two levels. Saving and loading state both visit the
 * top-level objects in list order, so both must see the same objects.
 */
#include "baseroom.h"

#include <tinyxml.h>

#include "game/layout/layout.h"
#include "game/objects/object.h"
#include "game/presentation/drawobject.h"
#include "game/presentation/soundsystem.h"
#include "game/scenes/commonactions.h"
#include "game/scenes/objectfactory.h"
#include "game/scenes/roomowner.h"
#include "game/support/xmlhelpers.h"

TBaseRoom::TBaseRoom() {
    hintEffects.owns = removalEffects.owns = otherEffects.owns = true;
    removalEffects.listener = this;
}

// The effect lists go before the objects their effects may point into.
TBaseRoom::~TBaseRoom() {
    bonusEffect.reset();
    // Detaching the listener first means nothing the removal list does while clearing can reach
    // the room being destroyed.
    removalEffects.listener = nullptr;
    hintEffects.Clear();
    removalEffects.Clear();
    otherEffects.Clear();
}

void TBaseRoom::LoadObjectsState(TBaseBuffer& buffer) {
    for (const auto& object : objects)
        object->LoadState(buffer);
}

void TBaseRoom::ReadObjects(TiXmlElement* element, TObject* parent) {
    if (element) ReadObjectTree(element, parent);
}

void TBaseRoom::ReadObjectTree(TiXmlElement* element, TObject* parent) {
    for (TiXmlElement* child = element->FirstChildElement("object"); child;
         child = child->NextSiblingElement("object")) {
        const std::string type = GetXmlString(child, "type", std::string());
        std::unique_ptr<TObject> object = CreateSceneObject(type);
        if (!object) continue;
        // `space` and `type` are set before LoadFromXml, so reading can rely on them.
        object->space = this;
        object->type = type;
        object->LoadFromXml(child, folder);
        // The raw pointer is taken before the move empties `object`, and it becomes the parent of
        // the nested objects.
        TObject* added = object.get();
        (parent ? parent->children : objects).push_back(std::move(object));
        ReadObjectTree(child, added);
    }
}

void TBaseRoom::ListenToObjects() {
    for (const auto& object : objects) {
        object->listener = this;
        for (const auto& child : object->children)
            child->listener = this;
    }
}

void TBaseRoom::SaveObjectsState(TBaseBuffer& buffer) {
    for (const auto& object : objects)
        object->SaveState(buffer);
}

void TBaseRoom::ApplyDirections(const NameRow& row) {
    // Names match by position: "left" sets `directions[0]`, "top" index 1 and "right" index 2;
    // other names set nothing.
    static const char* const kNames[] = {"left", "top", "right"};
    for (const std::string& text : row)
        for (size_t i = 0; i < directions.size(); ++i)
            if (text == kNames[i]) directions[i] = true;
    if (owner) owner->OnDirections(row);
}

void TBaseRoom::RunCommonActions() {
    // The cast picks TObjectListener among the room's several bases, so RunFirstRows works on the
    // room itself.
    RunFirstRows(commonActions, *static_cast<TObjectListener*>(this));
}

void TBaseRoom::OnLevelComplete(Layout_t* layout) {
    if (levelDone) return;
    levelDone = true;
    if (layout) {
        layout->active = false;
        layout->done = true;
    }
    if (owner) {
        owner->OnLevelComplete(layout);
        RunFirstRows(commonActions, *owner);
    }
    PlayGameSound("LevelComplete");
}

// The search stops at the first object of kind 3, so if that object is not a Layout_t the
// dynamic_cast makes the result null.
Layout_t* TBaseRoom::GetLayout() {
    for (const auto& object : objects)
        if (object->GetKind() == 3) return dynamic_cast<Layout_t*>(object.get());
    return nullptr;
}

void TBaseRoom::SelectList(int32_t index) {
    currentListIndex = index;
    // For example, index -1 or `lists.size()` leaves `currentList` null while `currentListIndex`
    // keeps the index.
    const bool inside = index >= 0 && static_cast<size_t>(index) < lists.size();
    currentList = inside ? lists[static_cast<size_t>(index)].get() : nullptr;
}
