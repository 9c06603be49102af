/*
 * Tests of executers, the click handlers an object gets by name from FindExecuter. FindExecuter
 * returns the same instance on every call for one name. ExecuterTest loads a TObject whose
 * attributes choose the executer, makes it hittable over 100 by 100 with alpha threshold 0, and
 * routes its listener to a RecordingListener that appends each call to log. GivenToolNames is
 * process-wide, so it is cleared in SetUp and TearDown to keep tests apart. XoExecuterTest builds
 * a TRoom with one bound find list to follow the "xo" executer's collection path: hiding the
 * object, the sound, the owner call and list completion.
 */
#include "game/scenes/executer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/scenes/itemslist.h"
#include "game/scenes/room.h"
#include "game/scenes/xoexecuter.h"
#include "game/scenes/tool.h"
#include "tests/game/objects/objectrecorder.h"
#include "tests/game/scenes/roomtestsupport.h"

namespace {

using testsupport::CallLog;
using testsupport::RecordingListener;

// An object read from the element, 100 by 100 at the origin and hit by its
// bounds, whose room logs what it hears.
class ExecuterTest : public testing::Test {
protected:
    void SetUp() override { GivenToolNames().clear(); }
    void TearDown() override { GivenToolNames().clear(); }

    // Bounds and threshold are set after LoadFromXml, so a click at (5, 5) hits whatever the
    // element holds.
    TObject& Load(const char* xml) {
        document.Parse(xml);
        object.LoadFromXml(document.RootElement(), "");
        object.boundWidth = object.boundHeight = 100;
        object.alphaThreshold = 0;
        object.listener = &room;
        return object;
    }
    std::vector<std::string> Given() const {
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.rfind("given", 0) == 0) lines.push_back(line);
        return lines;
    }

    TiXmlDocument document;
    TObject object;
    CallLog log;
    RecordingListener room{log};
};

} // namespace

// Names match exactly: case, a trailing space and the empty name find nothing. "tool" and
// "tooltool" are different instances of different types.
TEST(ExecuterRegistryTest, FourNamesAreRegistered) {
    const char* names[] = {"xo", "tool", "toolaftertool", "tooltool"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_NE(FindExecuter(name), nullptr);
        EXPECT_EQ(FindExecuter(name), FindExecuter(name)) << "shared";
    }
    EXPECT_NE(FindExecuter("tool"), FindExecuter("tooltool"));
    EXPECT_NE(dynamic_cast<TGiveTool*>(FindExecuter("tool")), nullptr);
    EXPECT_NE(dynamic_cast<TGiveToolAfterTool*>(FindExecuter("toolaftertool")), nullptr);
    EXPECT_NE(dynamic_cast<TToolToolExecuter*>(FindExecuter("tooltool")), nullptr);
    for (const char* unknown : {"", "Tool", "timer", "tool "})
        EXPECT_EQ(FindExecuter(unknown), nullptr) << "'" << unknown << "'";
}

// An unknown exe leaves no executer, yet the click is still handled by the object's own lac table,
// which logs "lock r0" and "used"; the tools list hands out nothing.
TEST_F(ExecuterTest, AnUnknownNameLeavesOnlyTheObjectsOwnTables) {
    TObject& o = Load(R"(<o exe="magic" lac="r0;r1" tools="key,true"/>)");
    EXPECT_EQ(o.executer, nullptr);
    EXPECT_TRUE(o.OnMouseDown(5, 5, nullptr));
    EXPECT_EQ(log, (CallLog{"lock r0", "used"}));
    EXPECT_TRUE(GivenToolNames().empty());
}

// A tools list alone selects "tool". Each click hands out the next row. The row's flag decides
// whether the listener hears "given", but both names reach GivenToolNames. Once the last row is
// handed out, the object hides.
TEST_F(ExecuterTest, ClicksHandOutTheirToolsAndTheLastOneHidesTheObject) {
    TObject& o = Load(R"(<o tools="key,true;rope,false"/>)");
    ASSERT_EQ(o.executer, FindExecuter("tool"));
    o.OnMouseDown(5, 5, nullptr);
    EXPECT_EQ(Given(), std::vector<std::string>{"given key"});
    EXPECT_TRUE(o.visible);
    o.OnMouseDown(5, 5, nullptr);
    EXPECT_EQ(Given(), std::vector<std::string>{"given key"}) << "rope does not notify";
    EXPECT_EQ(GivenToolNames(), (std::vector<std::string>{"key", "rope"}));
    EXPECT_FALSE(o.visible) << "its clicks are used up";
}

// A tool attribute selects "toolaftertool": a plain click returns true and gives nothing, while
// using the matching tool gives the row and hides the object.
TEST_F(ExecuterTest, AToolUseHandsOutItsToolAndHidesTheObject) {
    TObject& o = Load(R"(<o tool="saw" tools="plank,true"/>)");
    ASSERT_EQ(o.executer, FindExecuter("toolaftertool"));
    TTool saw;
    saw.id = "saw";
    EXPECT_TRUE(o.OnMouseDown(5, 5, nullptr));
    EXPECT_TRUE(GivenToolNames().empty()) << "a click gives nothing";
    EXPECT_TRUE(o.OnMouseDown(5, 5, &saw));
    EXPECT_EQ(Given(), std::vector<std::string>{"given plank"});
    EXPECT_FALSE(o.visible);
}

// Three actions, tool, plain click, tool, hand out a, a, b, and the object stays visible. A click
// counter of 5 points past both rows, so the executer returns false.
TEST_F(ExecuterTest, ToolToolHandsOutByEitherCount) {
    TObject& o = Load(R"(<o exe="tooltool" tool="saw" maxclickstool="2" tools="a,true;b,true"/>)");
    TTool saw;
    saw.id = "saw";
    o.OnMouseDown(5, 5, &saw);
    o.OnMouseDown(5, 5, nullptr);
    o.OnMouseDown(5, 5, &saw);
    EXPECT_EQ(Given(), (std::vector<std::string>{"given a", "given a", "given b"}));
    EXPECT_TRUE(o.visible);
    auto* executer = FindExecuter("tooltool");
    o.clickCounter = 5;
    EXPECT_FALSE(executer->OnObjectClicked(&o, 0, 0, 0)) << "no such row";
}

// The tool hint is used only while the object has accepted tools and none has been used. It even
// takes the place of an empty locked text. A locked object with neither a locked text nor a tool
// list shows an empty hint rather than "h".
TEST_F(ExecuterTest, TheBaseHintNeedsAToolListForTheToolHint) {
    struct Case {
        const char* what;
        bool locked, takesTools, toolUsed;
        const char *hintLocked, *hintTool;
        const char* text;
    };
    const Case cases[] = {
        {"plain", false, false, false, "", "", "h"},
        {"locked with its text", true, true, false, "hl", "ht", "hl"},
        {"locked without", true, false, false, "", "ht", ""},
        {"a tool hint without a tool list", false, false, false, "", "ht", "h"},
        {"a tool hint before a tool was used", false, true, false, "", "ht", "ht"},
        {"a tool hint after", false, true, true, "", "ht", "h"},
        {"locked, tool hint", true, true, false, "", "ht", "ht"},
    };
    TExecuter base;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TObject o;
        o.executer = &base;
        o.hint = "h";
        o.hintLocked = c.hintLocked;
        o.hintTool = c.hintTool;
        o.locked = c.locked;
        o.toolUsed = c.toolUsed;
        if (c.takesTools) o.acceptedTools = {"key"};
        EXPECT_EQ(o.GetHintText(0, 0, 1), c.text);
    }
    TObject wrong;
    wrong.executer = &base;
    wrong.wrongTool = true;
    // The wrong-tool text is one of two choices, and reading it clears the flag, so it is shown
    // once per wrong use.
    const std::string text = wrong.GetHintText(0, 0, 0);
    EXPECT_TRUE(text == "WrongTool1" || text == "WrongTool2") << text;
    EXPECT_FALSE(wrong.wrongTool);
}

namespace {

// A room whose current find list holds "apple", with the object "apple" in
// it; the object names the "xo" executer.
class XoExecuterTest : public testing::Test {
protected:
    // The order matters: the list is loaded, then the objects are added, then Bind runs over the
    // existing objects, and only then is list 0 selected as current.
    void SetUp() override {
        TiXmlDocument document;
        document.Parse(R"(<list><item ids="apple"/></list>)");
        room.lists.push_back(std::make_unique<TItemsList>());
        room.lists[0]->Load(document.RootElement());
        apple = Add("apple");
        pear = Add("pear");
        room.lists[0]->Bind(room.objects);
        room.SelectList(0);
        room.owner = &owner;
    }
    // A 10 by 10 hit area with threshold 0, so (5, 5) is inside.
    TObject* Add(const std::string& id) {
        auto object = std::make_unique<TObject>();
        object->id = id;
        object->space = &room;
        object->executer = FindExecuter("xo");
        object->boundWidth = object->boundHeight = 10;
        object->alphaThreshold = 0;
        room.objects.push_back(std::move(object));
        return room.objects.back().get();
    }
    // Calls the executer directly, skipping OnMouseDown's hit test and returning the executer's
    // own answer.
    bool Click(TObject* object) { return object->executer->OnObjectClicked(object, 0, 0, 0); }

    roomtest::SoundLog sounds;
    roomtest::RecordingOwner owner;
    TRoom room;
    TObject* apple = nullptr;
    TObject* pear = nullptr;
};

} // namespace

// The one listed object is collected: hidden, clicks used up, "item_found" played, the owner told,
// and the one-item list complete.
TEST_F(XoExecuterTest, AClickCollectsAListedObject) {
    ASSERT_NE(dynamic_cast<TXOExecuter*>(FindExecuter("xo")), nullptr);
    EXPECT_TRUE(apple->OnMouseDown(5, 5, nullptr));
    EXPECT_FALSE(apple->visible);
    EXPECT_TRUE(apple->ClicksExhausted());
    EXPECT_EQ(sounds.Take(), std::vector<std::string>{"item_found"});
    EXPECT_EQ(owner.calls, std::vector<std::string>{"OnItemFound"});
    EXPECT_TRUE(room.currentList->IsComplete());
}

TEST_F(XoExecuterTest, OnlyAnUnlockedObjectOfTheCurrentListIsCollected) {
    const auto untouched = [this](TObject* object) {
        EXPECT_TRUE(object->visible);
        // -1 is the counter of an object never clicked.
        EXPECT_EQ(object->clickCounter, -1);
        EXPECT_TRUE(sounds.Take().empty());
        EXPECT_TRUE(owner.calls.empty());
    };
    // Every refused click still returns true: for an object not listed, a locked one, and any
    // object when there is no current list.
    EXPECT_TRUE(Click(pear)) << "not in the list";
    untouched(pear);
    apple->locked = true;
    EXPECT_TRUE(Click(apple));
    untouched(apple);
    apple->locked = false;
    room.SelectList(1);
    EXPECT_EQ(room.currentList, nullptr);
    EXPECT_TRUE(Click(apple)) << "no current list";
    untouched(apple);
    room.SelectList(0);
    // With no owner, collection still happens; only the owner call is skipped.
    room.owner = nullptr;
    EXPECT_TRUE(Click(apple));
    EXPECT_FALSE(apple->visible) << "collected without an owner too";
}
