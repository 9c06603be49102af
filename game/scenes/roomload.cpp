// Reading a room from its scene file.

#include <tinyxml.h>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/objects/object.h"
#include "game/objects/objecttables.h"
#include "game/scenes/clouds.h"
#include "game/scenes/effector.h"
#include "game/scenes/itemslist.h"
#include "game/scenes/pocket.h"
#include "game/scenes/room.h"
#include "game/scenes/tool.h"
#include "game/support/xmlhelpers.h"

namespace {

// A missing attribute reads as an empty string.
std::string Text(const TiXmlElement* element, const char* attribute) {
    return GetXmlString(element, attribute, std::string());
}

void ReadActions(TiXmlElement* element, const char* attribute, ObjectActionTable& table) {
    ParseActionTable(table, Text(element, attribute), std::string());
}

void ReadRows(TiXmlElement* element, const char* attribute, NameTable& table) {
    ParseNameTable(Text(element, attribute), table);
}

// Looks at top-level objects and their direct children only; deeper descendants are not searched.
bool HoldsObject(const TRoom& room, const std::string& id) {
    for (const auto& object : room.objects) {
        if (object->id == id) return true;
        for (const auto& child : object->children)
            if (child->id == id) return true;
    }
    return false;
}

} // namespace

void TRoom::LoadFromFile(const std::string& path) {
    TiXmlDocument* document = nullptr;
    // The document is freed whether or not a root was found; an empty room is only logged, not
    // rejected.
    if (TiXmlElement* root = LoadXmlFile(path, document)) {
        LoadRoot(root);
        if (objects.empty())
            KS50::WriteLog(KS50::Format("Cannot read %s: it holds no object", path.c_str()));
    }
    DeleteXmlDocument(document);
}

void TRoom::LoadRoot(TiXmlElement* root) {
    // Reset before ReadLists, which selects this index, so a fresh load starts on the first list.
    currentListIndex = 0;
    // Common goes first because ReadPockets copies its folder and MoveBy uses its x and y.
    ReadCommon(XmlFirstChild(root, "Common"));
    ReadObjects(XmlFirstChild(root, "Objects"), nullptr);
    ListenToObjects();
    ReadLists(root);
    ReadClouds(root);
    // Pockets must exist before CompleteActionTargets, which looks up their objects by id.
    ReadPockets(root);
    // The first object is locked, and TopmostHit never tests index 0.
    if (!objects.empty()) objects.front()->Lock();
    BindLists();
    CompleteActionTargets();
    LoadTools(root);
    // Called after objects and tools are loaded and before the extras, sound and effectors.
    MoveBy(x, y);
    PlaceExtras(root);
    LoadSound(root);
    LoadEffector(root);
    // Each object is linked only once the effectors are loaded.
    for (const auto& object : objects)
        LinkEffector(*object, effectors);
    LoadFinished();
}

void TRoom::ReadCommon(TiXmlElement* common) {
    name = Text(common, "name");
    closeFlag = Text(common, "CloseFlag");
    tool = Text(common, "tool");
    folder = Text(common, "folder");
    duplicatedCursor = GetXmlBool(common, "duplicatedcursor", false);
    LoadMusic(common);
    ReadActions(common, "unlock", commonActions.unlock);
    ReadActions(common, "activate", commonActions.activate);
    ReadActions(common, "visible", commonActions.visible);
    ReadActions(common, "hide", commonActions.hide);
    ReadActions(common, "lock", commonActions.lock);
    ReadRows(common, "tasksshow", tasksShow);
    ReadRows(common, "tasks", tasks);
    ReadRows(common, "tasksr", tasksR);
    ReadRows(common, "directions", directionRows);
    // Kept in left, top, right order, matching directionRooms below.
    directions = {GetXmlBool(common, "left", false), GetXmlBool(common, "top", false),
                  GetXmlBool(common, "right", false)};
    directionRooms = {Text(common, "leftroom"), Text(common, "toproom"), Text(common, "rightroom")};
    // Missing x and y keep their current values, unlike the other fields, which fall back to empty
    // or false.
    x = GetXmlInt(common, "x", x);
    y = GetXmlInt(common, "y", y);
}

void TRoom::ReadLists(TiXmlElement* root) {
    std::vector<TiXmlElement*> elements;
    XmlChildren(XmlFirstChild(root, "lists"), "list", elements);
    for (TiXmlElement* element : elements) {
        lists.push_back(std::make_unique<TItemsList>());
        lists.back()->Load(element);
    }
    SelectList(currentListIndex);
}

void TRoom::ReadClouds(TiXmlElement* root) {
    std::vector<TiXmlElement*> elements;
    // Clouds are direct children of the root, while lists and pockets sit under wrapper elements.
    XmlChildren(root, "Clouds", elements);
    for (TiXmlElement* element : elements) {
        clouds.push_back(std::make_unique<TClouds>());
        clouds.back()->Load(element);
    }
}

void TRoom::BindLists() {
    for (const auto& list : lists) {
        list->Bind(objects);
        list->listener = this;
    }
    hasLists = !lists.empty();
    // Click limits are applied only when the room has at least one list.
    if (hasLists) LimitListedClicks(lists, objects);
}

void TRoom::ReadPockets(TiXmlElement* root) {
    std::vector<TiXmlElement*> elements;
    XmlChildren(XmlFirstChild(root, "pockets"), "pocket", elements);
    for (TiXmlElement* element : elements) {
        std::unique_ptr<TPocket> pocket(CreatePocket(Text(element, "name")));
        pocket->parent = this;
        pocket->closeFlag = Text(element, "closeflag");
        // Every pocket is placed at the same fixed spot; the back-image offsets keep the pocket's
        // defaults when the attributes are absent.
        pocket->x = kPocketX;
        pocket->y = kPocketY;
        pocket->backX = GetXmlInt(element, "backimagex", pocket->backX);
        pocket->backY = GetXmlInt(element, "backimagey", pocket->backY);
        // The folder was set by ReadCommon, which LoadRoot runs before this.
        pocket->folder = folder;
        pocket->owner = owner;
        pocket->ReadObjects(element, nullptr);
        pocket->ListenToObjects();
        if (!pocket->objects.empty()) pocket->objects.front()->Lock();
        pockets.push_back(std::move(pocket));
    }
}

// An entry naming only an object gets this room and, when a pocket holds an
// object of that id, the first such pocket.
void TRoom::CompleteTargets(TObject& object) {
    for (ObjectActionTable& table : object.actionTables)
        for (ObjectActionRow& row : table)
            for (ObjectActionEntry& entry : row) {
                // Only entries that name just an object are filled. In room hall, an entry ("",
                // "", "key") becomes ("hall", "box", "key") if pocket box holds key, else ("hall",
                // "", "key").
                if (!entry.first.empty() || !entry.middle.empty() || entry.last.empty()) continue;
                entry.first = name;
                for (const auto& pocket : pockets)
                    if (HoldsObject(*pocket, entry.last)) {
                        entry.middle = pocket->name;
                        break;
                    }
            }
}

void TRoom::CompleteActionTargets() {
    for (const auto& object : objects) {
        CompleteTargets(*object);
        for (const auto& child : object->children)
            CompleteTargets(*child);
    }
    // Pocket objects are covered but their children are not, and their entries also get this
    // room's name.
    for (const auto& pocket : pockets)
        for (const auto& object : pocket->objects)
            CompleteTargets(*object);
}
