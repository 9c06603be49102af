#pragma once
// Lists of things to find in a room. An item names one or more scene objects
// by id, shows a name that changes with how many are still missing, and may
// award a tool once all of them are collected. A list plays at most "count"
// of its items: the fixed ones, filled up with shuffled random ones.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/kstring.h"
#include "game/objects/objectrecords.h"

class TObject;
class TiXmlElement;

// Hears a list's events; no list sends any, and rooms keep the empty one.
class TItemsListListener {
public:
    virtual void OnListEvent(int32_t event) { (void)event; }

protected:
    ~TItemsListListener() = default;
};

class TItemsListItem {
public:
    // "ids", "locids" (each a text-table key), "tool" and "rand".
    void LoadFromXml(TiXmlElement* element);
    // Each id to the last of the objects with exactly that id. An id that
    // names none is logged and left out, so that it never counts as needed.
    void Bind(const std::vector<std::unique_ptr<TObject>>& objects);
    // Counts the collected objects and picks the name shown: the first
    // "locids" text while one is missing (or none), the second while two
    // are, and so on; the first id when there is no text for the count.
    // True when every bound object is collected.
    bool Update();

    std::vector<TObject*> objects; // bound, borrowed
    std::vector<KS50::KString> names;
    std::vector<std::string> ids;
    std::string idsText;
    KS50::KString displayName;
    int32_t found = 0;
    int32_t needed = 0;
    bool random = true;
    std::string tool; // given once when the item is complete
    bool toolGiven = false;
};

class TItemsList {
public:
    static constexpr int32_t kDefaultCount = 12;
    static constexpr const char* kFindTool = "findtool";
    static constexpr int32_t kFindToolDelay = 500;

    // Reads the element "list" and draws the items in play: the fixed ones
    // in file order, then "count" random ones from the shuffled pool (fewer
    // when the pool is smaller); then the items in play are shuffled.
    void Load(TiXmlElement* element);
    void Bind(const std::vector<std::unique_ptr<TObject>>& objects);
    // Updates every item in play; a newly complete item with a tool hands
    // the tool out once and posts "findtool".
    void Check();
    // Check, then whether every item in play is complete (true without items).
    bool IsComplete();
    bool Contains(const TObject* object) const;
    void Clear();

    std::vector<std::unique_ptr<TItemsListItem>> items;     // in play, in play order
    std::vector<std::unique_ptr<TItemsListItem>> templates; // every item read, in file order
    TItemsListListener* listener = nullptr;
    std::string tool;
    // Run by the room on entry once the list is complete.
    struct Actions {
        ObjectActionTable unlock, lock, activate, visible, hide;
    } actions;
    NameTable directions;
};

// After binding: an object that any list holds and that has a click limit of
// its own may be clicked once; one without keeps no limit.
void LimitListedClicks(const std::vector<std::unique_ptr<TItemsList>>& lists,
                       const std::vector<std::unique_ptr<TObject>>& objects);
