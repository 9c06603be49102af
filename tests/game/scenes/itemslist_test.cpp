/*
 * Tests how TItemsList loads a list from XML, binds its item ids to room objects, names and
 * completes items, and limits clicks on listed objects. Fixed items always play, and items drawn
 * from the pool by the seeded generator fill up to the count. Binding a list to the fixture's
 * objects decides what each item needs. Collecting objects and then calling Update or Check moves
 * an item's shown name and found count, and completion hands out tools through GivenToolNames and
 * RoomMessages. Those two are shared by all tests, so the fixture empties them before and after
 * each test.
 */
#include "game/scenes/itemslist.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "engine/base/log.h"
#include "game/objects/object.h"
#include "game/scenes/roommessage.h"
#include "tests/support/tempfolder.h"

namespace {

class ItemsListTest : public testing::Test {
protected:
    void SetUp() override {
        // Seed 7 makes the random draw repeat, and the first test reseeds with the same value to
        // check that.
        KS50::SeedRand(7);
        GivenToolNames().clear();
        RoomMessages().waiting.clear();
    }
    void TearDown() override {
        GivenToolNames().clear();
        RoomMessages().waiting.clear();
    }

    // The one document is cleared before each parse and the same list is loaded again, so a test
    // can load several lists in turn; the second load in TheCountDefaultsToTwelve expects only the
    // new list's items in play.
    TItemsList& Load(const char* xml) {
        document.Clear();
        document.Parse(xml);
        list.Load(document.RootElement());
        return list;
    }
    // A room object with that id which takes one click.
    TObject* AddObject(const std::string& id) {
        auto object = std::make_unique<TObject>();
        object->id = id;
        object->maxClicks = 1;
        objects.push_back(std::move(object));
        return objects.back().get();
    }
    // A clickCounter of 0 is what these tests treat as collected; setting -1 instead leaves the
    // object missing.
    static void Collect(TObject* object) { object->clickCounter = 0; }
    // Lists items in play in their order, by their ids text.
    static std::vector<std::string> IdsInPlay(const TItemsList& list) {
        std::vector<std::string> ids;
        for (const auto& item : list.items)
            ids.push_back(item->idsText);
        return ids;
    }
    static std::string Shown(const TItemsListItem& item) { return item.displayName.CStr(); }

    TiXmlDocument document;
    TItemsList list;
    std::vector<std::unique_ptr<TObject>> objects;
};

} // namespace

// Worked count: count 2 with one fixed item and three in the pool gives 3 in play, because the
// fixed item is added beside the two drawn. The templates keep all four items in file order.
TEST_F(ItemsListTest, FixedItemsPlayAndRandomOnesFillUpToTheCount) {
    Load(R"(<list count="2" tool="t" unlock="a.b" directions="left;right">
              <item ids="r1"/><item ids="fixed" rand="false"/><item ids="r2"/><item ids="r3"/>
            </list>)");
    std::vector<std::string> inPlay = IdsInPlay(list);
    ASSERT_EQ(inPlay.size(), 3u) << "the fixed one and two drawn from the pool";
    EXPECT_EQ(std::count(inPlay.begin(), inPlay.end(), "fixed"), 1);
    for (const std::string& id : inPlay)
        EXPECT_TRUE(id == "fixed" || id == "r1" || id == "r2" || id == "r3") << id;
    EXPECT_EQ(list.templates.size(), 4u);
    EXPECT_EQ(list.templates[1]->idsText, "fixed");
    EXPECT_EQ(list.tool, "t");
    ASSERT_EQ(list.actions.unlock.size(), 1u);
    // "a.b" is split on the dot, so the unlock path ends in "b".
    EXPECT_EQ(list.actions.unlock[0][0].last, "b");
    EXPECT_EQ(list.directions, (NameTable{{"left"}, {"right"}}));

    // The same seed draws the same items in the same order.
    KS50::SeedRand(7);
    TItemsList again;
    again.Load(document.RootElement());
    EXPECT_EQ(IdsInPlay(again), inPlay);
}

// With no count, 14 pool items give 12 in play. With count -3, nothing is drawn and only the fixed
// "b" plays.
TEST_F(ItemsListTest, TheCountDefaultsToTwelve) {
    std::string xml = "<list>";
    for (int i = 0; i < 14; ++i)
        xml += "<item ids=\"i" + std::to_string(i) + "\"/>";
    Load((xml + "</list>").c_str());
    EXPECT_EQ(list.items.size(), 12u);
    Load(R"(<list count="-3"><item ids="a"/><item ids="b" rand="false"/></list>)");
    EXPECT_EQ(IdsInPlay(list), std::vector<std::string>{"b"});
}

// The name shown is picked from locids by the number still missing: 3 gives "three", 2 gives
// "two", 1 gives "one". Update returns true only when the last one is found, and the name then
// stays at "one". Collecting a, c, b out of order shows that only the count matters.
TEST_F(ItemsListTest, TheNameShownFollowsHowManyAreMissing) {
    TObject* a = AddObject("a");
    TObject* b = AddObject("b");
    TObject* c = AddObject("c");
    Load(R"(<list><item ids="a, b,c" locids="one,two,three"/></list>)");
    list.Bind(objects);
    TItemsListItem& item = *list.items[0];
    EXPECT_EQ(item.needed, 3);
    const struct {
        TObject* collect;
        const char* shown;
        int32_t found;
    } steps[] = {{nullptr, "three", 0}, {a, "two", 1}, {c, "one", 2}, {b, "one", 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        if (step.collect) Collect(step.collect);
        EXPECT_EQ(item.Update(), step.found == 3);
        EXPECT_EQ(Shown(item), step.shown);
        EXPECT_EQ(item.found, step.found);
    }

    Load(R"(<list><item ids="b,a"/></list>)");
    list.Bind(objects);
    list.Check();
    EXPECT_EQ(Shown(*list.items[0]), "b") << "without texts, the first id";
    // One text can't name three missing, so the name falls back to the first id.
    Load(R"(<list><item ids="a,b,c" locids="one"/></list>)");
    list.Bind(objects);
    objects[0]->clickCounter = objects[1]->clickCounter = objects[2]->clickCounter = -1;
    list.Check();
    EXPECT_EQ(Shown(*list.items[0]), "a") << "no text for three missing";
}

// With two objects named "a", only the later one is bound. "A" is not matched, so ids are compared
// case by case.
TEST_F(ItemsListTest, AnIdBindsTheLastObjectWithIt) {
    AddObject("a");
    TObject* later = AddObject("a");
    AddObject("A");
    Load(R"(<list><item ids="a"/></list>)");
    list.Bind(objects);
    ASSERT_EQ(list.items[0]->objects.size(), 1u);
    EXPECT_EQ(list.items[0]->objects[0], later);
    EXPECT_TRUE(list.Contains(later));
    EXPECT_FALSE(list.Contains(objects[0].get()));
}

// Only the item with a tool posts anything. Completing it adds "key" to the given tools and queues
// "findtool" with delay 500.
TEST_F(ItemsListTest, ACompleteItemHandsOutItsToolOnce) {
    TObject* a = AddObject("a");
    TObject* b = AddObject("b");
    Load(R"(<list><item ids="a" tool="key"/><item ids="b"/></list>)");
    list.Bind(objects);
    EXPECT_FALSE(list.IsComplete());
    Collect(b);
    list.Check();
    EXPECT_TRUE(RoomMessages().waiting.empty()) << "an item without a tool posts nothing";
    Collect(a);
    EXPECT_TRUE(list.IsComplete());
    list.Check();
    EXPECT_EQ(GivenToolNames(), std::vector<std::string>{"key"});
    ASSERT_EQ(RoomMessages().waiting.size(), 1u);
    EXPECT_EQ(RoomMessages().waiting[0].name, "findtool");
    EXPECT_EQ(RoomMessages().waiting[0].delay, 500);
}

TEST_F(ItemsListTest, AListWithoutItemsIsComplete) {
    Load("<list/>");
    EXPECT_TRUE(list.IsComplete());
    EXPECT_TRUE(list.items.empty());
}

// Ids with no object are logged and dropped: "a,ghost" then needs only a, and the "nobody" and
// empty items need nothing. So collecting a alone completes the list.
TEST_F(ItemsListTest, AnIdWithoutAnObjectIsLoggedAndNeverNeeded) {
    testsupport::TempFolder folder;
    KS50::OpenLog(folder.Path().c_str());
    TObject* a = AddObject("a");
    Load(R"(<list><item ids="a,ghost"/><item ids="nobody"/><item ids=""/></list>)");
    list.Bind(objects);
    const std::string log = folder.Read("logfile.txt");
    KS50::OpenLog(nullptr);
    EXPECT_NE(log.find("names no object \"ghost\""), std::string::npos) << log;
    EXPECT_NE(log.find("names no object \"nobody\""), std::string::npos) << log;
    EXPECT_FALSE(list.IsComplete());
    Collect(a);
    EXPECT_TRUE(list.IsComplete());
    for (const auto& item : list.items)
        EXPECT_EQ(item->found, item->needed);
}

// Every listed object with a click limit drops to one click, across all lists. kNoLimit stays as
// it is, and an object in no list keeps its 3.
TEST_F(ItemsListTest, ListedObjectsWithALimitTakeOneClick) {
    TObject* limited = AddObject("limited");
    limited->maxClicks = 3;
    TObject* unlimited = AddObject("unlimited");
    unlimited->maxClicks = TObject::kNoLimit;
    TObject* elsewhere = AddObject("elsewhere");
    elsewhere->maxClicks = 3;
    std::vector<std::unique_ptr<TItemsList>> lists;
    lists.push_back(std::make_unique<TItemsList>());
    lists.push_back(std::make_unique<TItemsList>());
    TiXmlDocument first, second;
    first.Parse(R"(<list><item ids="limited"/></list>)");
    second.Parse(R"(<list><item ids="unlimited"/></list>)");
    lists[0]->Load(first.RootElement());
    lists[1]->Load(second.RootElement());
    for (const auto& each : lists)
        each->Bind(objects);
    LimitListedClicks(lists, objects);
    EXPECT_EQ(limited->maxClicks, 1);
    EXPECT_EQ(unlimited->maxClicks, TObject::kNoLimit);
    EXPECT_EQ(elsewhere->maxClicks, 3);
}
