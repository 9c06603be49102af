/*
 * Builds a find list from XML. Each item names one or more room objects by id, and it counts as
 * found once all of them have used up their clicks; at that point it may hand out a tool and post
 * a room message. Load parses the list's action tables and items, keeps a template copy of each
 * item, and picks the playing items: every fixed item plus up to "count" shuffled random ones,
 * with the playing order shuffled again at the end. Bind has to run after the room's objects
 * exist, because items keep raw pointers to them. Check and IsComplete then count the found
 * objects.
 */
#include "itemslist.h"

#include <algorithm>
#include <utility>

#include <tinyxml.h>

#include "engine/base/log.h"
#include "game/objects/object.h"
#include "game/objects/objecttables.h"
#include "game/scenes/roommessage.h"
#include "game/support/shuffle.h"
#include "game/support/stringhelpers.h"
#include "game/support/termins.h"
#include "game/support/xmlhelpers.h"

namespace {

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    SplitString(text.c_str(), ',', pieces);
    return pieces;
}

std::string Text(const TiXmlElement* element, const char* name) {
    return GetXmlString(element, name, std::string());
}

// The last of the objects with exactly that id, or null.
TObject* FindLast(const std::vector<std::unique_ptr<TObject>>& objects, const std::string& id) {
    // The search runs from the back, so when ids repeat, the later object wins.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->id == id) return it->get();
    return nullptr;
}

} // namespace

void TItemsListItem::LoadFromXml(TiXmlElement* element) {
    idsText = Text(element, "ids");
    ids = SplitAtCommas(idsText);
    names.clear();
    for (const std::string& key : SplitAtCommas(Text(element, "locids")))
        names.push_back(TTermins::Instance()->Get(key));
    tool = Text(element, "tool");
    // Items are random unless "rand" says otherwise.
    random = GetXmlBool(element, "rand", true);
}

void TItemsListItem::Bind(const std::vector<std::unique_ptr<TObject>>& roomObjects) {
    objects.clear();
    for (const std::string& id : ids) {
        // A missing id is logged and dropped, which lowers the needed count. An item whose ids all
        // miss needs 0 and counts as found at once, since 0 equals 0.
        if (TObject* object = FindLast(roomObjects, id))
            objects.push_back(object);
        else
            KS50::WriteLog(
                KS50::KString::Printf("Warning: find-list item \"%s\" names no object \"%s\"",
                                      idsText.c_str(), id.c_str()));
    }
    needed = static_cast<int32_t>(objects.size());
}

bool TItemsListItem::Update() {
    found = static_cast<int32_t>(std::count_if(objects.begin(), objects.end(),
                                               [](TObject* o) { return o->ClicksExhausted(); }));
    // The name shown depends on how many are still missing beyond the next one. With needed 3 and
    // found 1, missing is 1 and names[1] is shown. Once everything is found, the value is clamped
    // from -1 to 0. When missing goes past the last name, the first id is shown instead.
    const int32_t missing = std::max(needed - found - 1, 0);
    if (!names.empty() && missing <= static_cast<int32_t>(names.size()) - 1)
        displayName = names[static_cast<size_t>(missing)];
    else if (!ids.empty())
        displayName = KS50::KString(ids.front().c_str());
    return found == needed;
}

void TItemsList::Load(TiXmlElement* element) {
    Clear();
    tool = Text(element, "tool");
    ParseActionTable(actions.unlock, Text(element, "unlock"), std::string());
    ParseActionTable(actions.activate, Text(element, "activate"), std::string());
    ParseActionTable(actions.visible, Text(element, "visible"), std::string());
    ParseActionTable(actions.hide, Text(element, "hide"), std::string());
    ParseActionTable(actions.lock, Text(element, "lock"), std::string());
    directions.clear();
    ParseNameTable(Text(element, "directions"), directions);
    // A negative count is treated as 0.
    const size_t count =
        static_cast<size_t>(std::max(GetXmlInt(element, "count", kDefaultCount), 0));

    std::vector<std::unique_ptr<TItemsListItem>> pool;
    std::vector<TiXmlElement*> elements;
    XmlChildren(element, "item", elements);
    for (TiXmlElement* itemElement : elements) {
        auto item = std::make_unique<TItemsListItem>();
        item->LoadFromXml(itemElement);
        // The template is copied before the item moves away, while its object list is still empty.
        templates.push_back(std::make_unique<TItemsListItem>(*item));
        (item->random ? pool : items).push_back(std::move(item));
    }
    StandardShuffle(pool);
    // The count is of random items: the fixed ones play besides them.
    for (size_t drawn = 0; drawn < count && !pool.empty(); ++drawn) {
        // Items are drawn from the back of the shuffled pool until the count is met or the pool
        // runs out.
        items.push_back(std::move(pool.back()));
        pool.pop_back();
    }
    StandardShuffle(items);
}

void TItemsList::Bind(const std::vector<std::unique_ptr<TObject>>& objects) {
    for (const auto& item : items)
        item->Bind(objects);
}

void TItemsList::Check() {
    for (const auto& item : items) {
        // toolGiven makes each item hand out its tool once; an item with no tool hands out
        // nothing.
        if (!item->Update() || item->toolGiven || item->tool.empty()) continue;
        item->toolGiven = true;
        GivenToolNames().push_back(item->tool);
        PostRoomMessage(RoomMessage(kFindTool, kFindToolDelay));
    }
}

bool TItemsList::IsComplete() {
    // Check runs first, so asking whether the list is complete can also hand out tools and post
    // messages.
    Check();
    return std::all_of(items.begin(), items.end(),
                       [](const auto& item) { return item->found == item->needed; });
}

bool TItemsList::Contains(const TObject* object) const {
    return std::any_of(items.begin(), items.end(), [object](const auto& item) {
        return std::find(item->objects.begin(), item->objects.end(), object) != item->objects.end();
    });
}

void TItemsList::Clear() {
    items.clear();
}

void LimitListedClicks(const std::vector<std::unique_ptr<TItemsList>>& lists,
                       const std::vector<std::unique_ptr<TObject>>& objects) {
    for (const auto& object : objects) {
        const bool listed = std::any_of(lists.begin(), lists.end(), [&object](const auto& list) {
            return list->Contains(object.get());
        });
        // Objects with no click limit stay unlimited; every other listed object is capped at one
        // click, so a single click uses it up.
        if (listed && object->maxClicks != TObject::kNoLimit) object->maxClicks = 1;
    }
}
