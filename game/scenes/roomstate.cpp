// A room's state, as an XML description and in the bit buffer.

#include <tinyxml.h>

#include "game/support/basebuffer.h"
#include "game/objects/object.h"
#include "game/scenes/pocket.h"
#include "game/scenes/room.h"
#include "game/support/xmlhelpers.h"

namespace {

// The top-level object of that id, else a direct child of one; null when none.
TObject* FindObject(const TRoom& room, const std::string& id) {
    // Top-level objects are searched first, so one of them wins over a child with the same id.
    for (const auto& object : room.objects)
        if (object->id == id) return object.get();
    for (const auto& object : room.objects)
        for (const auto& child : object->children)
            if (child->id == id) return child.get();
    return nullptr;
}

// The short form its reader takes, so that the state comes back.
void WriteShortAttributes(const TObject& object, TiXmlElement& element) {
    // Flags are written as "1" or "0", and the counters as integers.
    element.SetAttribute("id", object.id);
    element.SetAttribute("v", object.visible ? "1" : "0");
    element.SetAttribute("l", object.locked ? "1" : "0");
    element.SetAttribute("f", object.clickCounter);
    element.SetAttribute("fwt", object.toolCounter);
}

} // namespace

void TRoom::SaveXmlState(TiXmlElement* element) {
    if (!element) return;
    // Cleared first so that saving into the same element twice does not stack duplicate children.
    element->Clear();
    element->SetAttribute("enc", visits);
    element->SetAttribute("li", currentListIndex);
    for (const auto& object : objects) {
        TiXmlElement child("o");
        WriteShortAttributes(*object, child);
        element->InsertEndChild(child);
    }
    // The pockets wrapper appears only when the room has pockets.
    if (pockets.empty()) return;
    TiXmlElement list("pockets");
    for (const auto& pocket : pockets) {
        TiXmlElement child("pocket");
        pocket->SaveXmlState(&child);
        // LoadXmlState matches pockets by this name.
        child.SetAttribute("name", pocket->name);
        list.InsertEndChild(child);
    }
    element->InsertEndChild(list);
}

void TRoom::LoadXmlState(TiXmlElement* element) {
    if (!element) return;
    // A missing enc or li keeps the current value; states with an empty or unknown id are skipped.
    visits = GetXmlInt(element, "enc", visits);
    SelectList(GetXmlInt(element, "li", currentListIndex));
    std::vector<TiXmlElement*> states;
    XmlChildren(element, "o", states);
    for (TiXmlElement* state : states) {
        const std::string id = GetXmlString(state, "id", std::string());
        if (TObject* object = id.empty() ? nullptr : FindObject(*this, id))
            object->ReadShortAttributes(state);
    }
    std::vector<TiXmlElement*> pocketStates;
    XmlChildren(XmlFirstChild(element, "pockets"), "pocket", pocketStates);
    // Pockets with unknown names are skipped.
    for (TiXmlElement* state : pocketStates)
        if (TPocket* pocket = FindPocket(GetXmlString(state, "name", std::string())))
            pocket->LoadXmlState(state);
}

void TRoom::SaveBufferState(TBaseBuffer& buffer) {
    // The fields carry no tags, so LoadBufferState must read them in this order, with the same
    // pockets in the same order.
    buffer.WriteInt(visits);
    buffer.WriteInt(currentListIndex);
    SaveObjectsState(buffer);
    for (const auto& pocket : pockets)
        pocket->SaveBufferState(buffer);
}

void TRoom::LoadBufferState(TBaseBuffer& buffer) {
    visits = buffer.ReadInt();
    // The list index goes through SelectList, as on load from XML.
    SelectList(buffer.ReadInt());
    LoadObjectsState(buffer);
    for (const auto& pocket : pockets)
        pocket->LoadBufferState(buffer);
}
