/*
 * Tests TObject in four areas: loading its fields from one XML element, saving and restoring state
 * across a tree of children, handling presses, hovers and tool uses, and computing hints, counter
 * limits and resets. Loading covers defaults, short aliases, parsed lists and action tables, and
 * animation frames. The input tests send the room listener and the executer into one shared call
 * log, so each expected list fixes the order of calls that one press produces. Some tests change
 * process-wide state (the shown room messages, the given tool names and the log file), and the
 * first two are cleared again when done.
 */
#include "game/objects/object.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/support/basebuffer.h"
#include "game/presentation/drawobject.h"
#include "game/scenes/executer.h"
#include "game/scenes/gamespace.h"
#include "game/scenes/objectlistener.h"
#include "game/scenes/tool.h"
#include "game/objects/staticimage.h"
#include "game/scenes/roommessage.h"
#include "tests/game/objects/objectrecorder.h"
#include "tests/support/tempfolder.h"

namespace {

// An object loaded from one element written in the test.
class Loaded {
public:
    // The folder is prefixed to the image name, as PlainAttributes shows with "scenes/menu/sky".
    explicit Loaded(const std::string& xml, const std::string& folder = std::string()) {
        document.Parse(xml.c_str());
        object.LoadFromXml(document.RootElement(), folder);
    }
    TObject* operator->() { return &object; }
    TObject& operator*() { return object; }

    TiXmlDocument document;
    TObject object;
};

// Log lines about invalid frame data of the object "bad".
int CountLines(const std::string& log) {
    // After each match the search restarts one character further on, so every occurrence counts
    // once; a log holding the phrase twice gives 2.
    int count = 0;
    for (size_t at = 0; (at = log.find("\"bad\": invalid frame data", at)) != std::string::npos;
         ++at)
        ++count;
    return count;
}

// Counts its deletions.
struct CountedEffect : DrawObject {
    // Holds a reference to the caller's counter, so the count survives the effect's deletion; the
    // tests check that LoadFromXml and Lock delete an attached effect.
    explicit CountedEffect(int& count) : deletions(count) {}
    ~CountedEffect() override { ++deletions; }
    int& deletions;
};

} // namespace

TEST(ObjectTest, ConstructedWithTheCountersUnset) {
    const TObject object;
    // A counter of -1 means no press has been counted yet; the first counted press makes it 0.
    EXPECT_EQ(object.clickCounter, -1);
    EXPECT_EQ(object.toolCounter, -1);
    EXPECT_TRUE(object.owned);
    EXPECT_FALSE(object.done);
    EXPECT_EQ(object.animMode, TObject::kAnimNone);
    EXPECT_EQ(object.listener, nullptr);
    EXPECT_EQ(object.image, nullptr);
}

TEST(ObjectTest, AnElementWithoutAttributesTakesTheDefaults) {
    Loaded o("<object/>");
    // With no name and an empty folder, only the "textures/" prefix remains.
    EXPECT_EQ(o->imageName, "textures/");
    EXPECT_TRUE(o->visible);
    EXPECT_FALSE(o->locked);
    EXPECT_FALSE(o->dummy);
    EXPECT_EQ(o->alpha, 1.0f);
    EXPECT_EQ(o->angle, 0.0f);
    // testalpha is read as a percentage on the 0-255 scale: 100 gives 255 below, and this default
    // matches the raw 25 that Reset leaves.
    EXPECT_EQ(o->alphaThreshold, 63);
    EXPECT_EQ(o->maxClicks, TObject::kNoLimit);
    EXPECT_EQ(o->maxClicksTool, TObject::kNoLimit);
    EXPECT_EQ(o->freezeClicks, TObject::kNoLimit);
    EXPECT_EQ(o->releaseToolAfterUse, 1);
    EXPECT_EQ(o->toolPower, -1.0f);
    EXPECT_EQ(o->drawType, 1) << "not centred: x and y are the corner";
    EXPECT_EQ(o->blendMode, 0);
    EXPECT_EQ(o->blink, 0.0f);
    EXPECT_EQ(o->executer, nullptr);
    EXPECT_EQ(o->executerName, "");
    for (const ObjectActionTable& table : o->actionTables)
        EXPECT_TRUE(table.empty());
    EXPECT_TRUE(o->tasks.empty());
    EXPECT_TRUE(o->clickMessages.empty());
    EXPECT_TRUE(o->frames.empty());
}

TEST(ObjectTest, PlainAttributes) {
    Loaded o(R"(<object name="sky" id="s1" x="12" y="-3" a="50" angle="90" testalpha="100"
        blendmode="additive" cursor="hand" hint="h" hintlocked="hl" hinttool="ht"
        sound="s" soundtool="st" sounda="sa" effector="wind" room="r" roomxoaftertool="rx"
        tool="key, rope" tooltoopenpocket="bag" drawtype="0" fc="4" delayclick="0.5"
        checkonlybounds="true" d="1" hideonclick="true" releasetoolafteruse="3"
        toolpower="2.5" tcx="7" tcy="8" blink="1.5"/>)",
             "scenes/menu/");
    EXPECT_EQ(o->imageName, "scenes/menu/sky");
    EXPECT_EQ(o->id, "s1");
    EXPECT_EQ(o->x, 12);
    EXPECT_EQ(o->startY, -3);
    // The a attribute is a percentage, so 50 gives 0.5.
    EXPECT_FLOAT_EQ(o->alpha, 0.5f);
    // The angle is read in degrees and multiplied by this constant into radians.
    EXPECT_EQ(o->angle, 90.0f * 0.0174532924f);
    EXPECT_EQ(o->alphaThreshold, 255);
    EXPECT_EQ(o->blendMode, 2);
    EXPECT_EQ(o->cursor, "hand");
    EXPECT_EQ(o->hintTool, "ht");
    EXPECT_EQ(o->toolAppliedSound, "sa");
    EXPECT_EQ(o->effectorName, "wind");
    EXPECT_EQ(o->clickTargets.room, "r");
    EXPECT_EQ(o->toolTargets.roomXo, "rx");
    // The tool list is split on commas, and the surrounding spaces are dropped.
    EXPECT_EQ(o->acceptedTools, (std::vector<std::string>{"key", "rope"}));
    // Naming an accepted tool limits tool uses to one unless something else sets the limit.
    EXPECT_EQ(o->maxClicksTool, 1);
    EXPECT_EQ(o->pocketTools, (std::vector<std::string>{"bag"}));
    EXPECT_EQ(o->drawType, 0);
    EXPECT_EQ(o->freezeClicks, 4);
    EXPECT_EQ(o->delayClick, 0.5f);
    EXPECT_TRUE(o->checkOnlyBounds);
    EXPECT_TRUE(o->dummy);
    EXPECT_TRUE(o->hideOnClick);
    EXPECT_EQ(o->releaseToolAfterUse, 3);
    EXPECT_EQ(o->toolPower, 2.5f);
    EXPECT_EQ(o->pivotX, 7.0f);
    EXPECT_EQ(o->pivotY, 8.0f);
    EXPECT_EQ(o->blink, 1.5f);
}

TEST(ObjectTest, LongNamesWinOverTheirAliases) {
    struct Case {
        const char* xml;
        bool locked;
    };
    // An empty long attribute counts as absent, so the alias decides, while any non-empty long
    // value overrides the alias.
    const Case cases[] = {
        {R"(<o locked="false" l="true"/>)", false},
        {R"(<o l="true"/>)", true},
        {R"(<o locked="" l="true"/>)", true},
        {R"(<o locked="true"/>)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Loaded o(c.xml);
        EXPECT_EQ(o->locked, c.locked);
    }
    Loaded cursor(R"(<o c="arrow"/>)");
    EXPECT_EQ(cursor->cursor, "arrow");
}

TEST(ObjectTest, GivenToolsSetTheLimitsAndTheExecuter) {
    struct Case {
        const char* xml;
        int32_t maxClicks;
        const char* executer;
        size_t given;
    };
    // Entries are separated by semicolons and take the form id,flag. Without maxclicks, the click
    // limit is the number of given tools. The executer is "tool", or "toolaftertool" when a tool
    // is also accepted, or the exe attribute's name. Entries without exactly two parts are
    // skipped, so the fifth case keeps only rope. An empty list leaves no limit and no executer.
    const Case cases[] = {
        {R"(<o tools="key,true; rope,false"/>)", 2, "tool", 2},
        {R"(<o tools="key,true; rope,false" maxclicks="5"/>)", 5, "tool", 2},
        {R"(<o tools="key,true" tool="saw"/>)", 1, "toolaftertool", 1},
        {R"(<o tools="key,true" exe="xo"/>)", 1, "xo", 1},
        {R"(<o tools="key; a,b,c; rope,True"/>)", 1, "tool", 1},
        {R"(<o tools=""/>)", TObject::kNoLimit, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Loaded o(c.xml);
        EXPECT_EQ(o->maxClicks, c.maxClicks);
        EXPECT_EQ(o->executerName, c.executer);
        EXPECT_EQ(o->givenTools.size(), c.given);
        // The executer pointer is whatever FindExecuter returns for the chosen name.
        EXPECT_EQ(o->executer, FindExecuter(c.executer));
    }
    Loaded o(R"(<o tools="key,true; rope,false; saw,TRUE"/>)");
    ASSERT_EQ(o->givenTools.size(), 3u);
    EXPECT_EQ(o->givenTools[0].id, "key");
    EXPECT_EQ(o->givenTools[0].notify, 1);
    EXPECT_EQ(o->givenTools[1].notify, 0);
    // Only the exact lowercase "true" sets the notify flag: "false" and "TRUE" both give 0.
    EXPECT_EQ(o->givenTools[2].notify, 0);
}

TEST(ObjectTest, BlinkComesFromACursorOrGivenTools) {
    struct Case {
        const char* xml;
        float blink;
    };
    // A cursor or given tools set blink to 3 when blink is absent or zero; an explicit nonzero
    // value is kept, and an object with neither stays at 0.
    const Case cases[] = {
        {R"(<o cursor="hand"/>)", 3.0f},
        {R"(<o cursor="hand" blink="0"/>)", 3.0f},
        {R"(<o tools="key,true"/>)", 3.0f},
        {R"(<o cursor="hand" blink="0.5"/>)", 0.5f},
        {R"(<o/>)", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Loaded o(c.xml);
        EXPECT_EQ(o->blink, c.blink);
    }
}

TEST(ObjectTest, TablesAreReadWithTheirAliases) {
    // Both unlockafterclick and uac fill the unlock-after-click table, and the long name wins with
    // "x". Rows are split on semicolons, and entries of a row are split on dots into a first and a
    // last part.
    Loaded o(R"(<o uat="a.b" unlockafterclick="x" uac="y" lac="z" eac="e1;e2"
        tasks="t1,t2;t3" ttasksr="r" flags="hello;bye.40" tflags="m.1.2"/>)");
    const ObjectActionTable& unlockTool = o->Actions(ObjectActionTableId::UnlockAfterTool);
    ASSERT_EQ(unlockTool.size(), 1u);
    EXPECT_EQ(unlockTool[0][0].first, "a");
    EXPECT_EQ(unlockTool[0][0].last, "b");
    EXPECT_EQ(o->Actions(ObjectActionTableId::UnlockAfterClick)[0][0].last, "x");
    EXPECT_EQ(o->Actions(ObjectActionTableId::LockAfterClick)[0][0].last, "z");
    EXPECT_EQ(o->Actions(ObjectActionTableId::EffAfterClick).size(), 2u);
    EXPECT_TRUE(o->Actions(ObjectActionTableId::HideAfterTool).empty());
    // Task rows are split on semicolons and names within a row on commas, so "t1,t2;t3" gives two
    // rows.
    EXPECT_EQ(o->tasks, (NameTable{{"t1", "t2"}, {"t3"}}));
    EXPECT_EQ(o->toolTasksR, (NameTable{{"r"}}));
    ASSERT_EQ(o->clickMessages.size(), 2u);
    EXPECT_EQ(o->clickMessages[0][0].name, "hello");
    // A message without a delay part gets 250; "bye.40" sets 40.
    EXPECT_EQ(o->clickMessages[0][0].delay, 250);
    EXPECT_EQ(o->clickMessages[1][0].delay, 40);
    EXPECT_EQ(o->toolMessages[0][0].name, "") << "more than two parts";
    EXPECT_EQ(o->toolMessages[0][0].delay, 250);
}

TEST(ObjectTest, FramesAreCutFromTheStripByColumns) {
    // A frame 32 wide in a strip 100 wide gives 3 columns per row, so frame i lies at column i % 3
    // and row i / 3.
    Loaded o(R"(<o id="fire" texrects="0.0.32.16" frames="6" w="100" startframe="2"
        framedelay="0.1" animmode="loop"/>)");
    ASSERT_EQ(o->frames.size(), 6u);
    EXPECT_EQ(o->frames[0], (KS50::TRect{0, 0, 32, 16}));
    EXPECT_EQ(o->frames[2], (KS50::TRect{64, 0, 96, 16}));
    // Frame 4 is column 1, row 1, which spans x 32 to 64 and y 16 to 32.
    EXPECT_EQ(o->frames[4], (KS50::TRect{32, 16, 64, 32}));
    EXPECT_EQ(o->currentFrame, 2);
    EXPECT_EQ(o->frameDelay, 0.1f);
    EXPECT_EQ(o->animMode, TObject::kAnimLoop);

    Loaded once(R"(<o texrects="0.0.8.8" frames="2" w="16" animmode="noloop"/>)");
    EXPECT_EQ(once->animMode, TObject::kAnimOnce);
    // The animation mode also stays none, because no frames were read.
    Loaded without(R"(<o texrects="0.0.8" frames="2" w="16" animmode="loop"/>)");
    EXPECT_TRUE(without->frames.empty()) << "frames are read only after four integers";
    EXPECT_EQ(without->animMode, TObject::kAnimNone);
}

TEST(ObjectTest, InvalidFrameDataGiveNoFramesAndOneLogLine) {
    // The cases in order: a zero frame width, a strip narrower than one frame, a start frame equal
    // to the frame count, a negative start frame, zero frames, and a frame count far beyond what
    // the strip holds.
    const char* cases[] = {
        R"(<o id="bad" texrects="0.0.0.16" frames="4" w="64" animmode="loop"/>)",
        R"(<o id="bad" texrects="0.0.32.16" frames="4" w="31" animmode="loop"/>)",
        R"(<o id="bad" texrects="0.0.32.16" frames="4" w="128" startframe="4" animmode="loop"/>)",
        R"(<o id="bad" texrects="0.0.32.16" frames="4" w="128" startframe="-1"/>)",
        R"(<o id="bad" texrects="0.0.32.16" frames="0" startframe="3" animmode="noloop"/>)",
        R"(<o id="bad" texrects="0.0.1.1" frames="2000000000" w="64"/>)",
    };
    testsupport::TempFolder folder;
    KS50::OpenLog(folder.Path().c_str());
    int logged = 0;
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        Loaded o(xml);
        EXPECT_TRUE(o->frames.empty());
        EXPECT_EQ(o->animMode, TObject::kAnimNone);
        EXPECT_EQ(o->currentFrame, 0);
        // Each bad element adds exactly one matching line to the log file, so the running count
        // rises by one per case.
        EXPECT_EQ(CountLines(folder.Read("logfile.txt")), ++logged);
    }
    KS50::OpenLog(nullptr);
}

TEST(ObjectTest, StateKeepsFlagsAndSignedCountersThroughTheTree) {
    TObject parent;
    parent.children.push_back(std::make_unique<TObject>());
    TObject& child = *parent.children[0];
    parent.locked = true;
    parent.done = true;
    parent.clickCounter = -1;
    // Counters are stored in 16 signed bits, so 40000 reads back as 40000 - 65536 = -25536, while
    // -1 survives unchanged.
    parent.toolCounter = 40000;
    child.visible = false;
    child.clickCounter = 7;

    TBufferBin buffer;
    parent.SaveState(buffer);
    // The parent and its one child together take 14 bytes.
    EXPECT_EQ(buffer.SizeInBytes(), 14);

    TObject copy;
    // LoadState fills the children that already exist, so the copy needs its child in place before
    // reading.
    copy.children.push_back(std::make_unique<TObject>());
    TBufferBin reader;
    reader.LoadFromMemory(buffer.Data(), static_cast<size_t>(buffer.SizeInBytes()));
    copy.LoadState(reader);
    EXPECT_TRUE(copy.locked);
    EXPECT_TRUE(copy.visible);
    EXPECT_TRUE(copy.done);
    EXPECT_EQ(copy.clickCounter, -1);
    EXPECT_EQ(copy.toolCounter, 40000 - 65536);
    EXPECT_FALSE(copy.children[0]->visible);
    EXPECT_EQ(copy.children[0]->clickCounter, 7);
}

TEST(ObjectTest, ATruncatedStateReadsAsZeros) {
    TBufferBin writer;
    TObject source;
    source.clickCounter = 300;
    source.SaveState(writer);
    // The source has no children, so its state covers only the top object; the reader's child
    // always lies past the data, and every prefix down to empty is tried.
    for (int32_t length = 0; length < writer.SizeInBytes(); ++length) {
        SCOPED_TRACE(length);
        TObject object;
        object.children.push_back(std::make_unique<TObject>());
        TBufferBin reader;
        reader.LoadFromMemory(writer.Data(), static_cast<size_t>(length));
        object.LoadState(reader);
        // Bytes that are missing read as zero: the child's visible flag comes back false and its
        // counter 0.
        EXPECT_FALSE(object.children[0]->visible);
        EXPECT_EQ(object.children[0]->toolCounter, 0);
    }
}

TEST(ObjectTest, ShortAttributesReachEveryChild) {
    TiXmlDocument document;
    document.Parse(R"(<o id="x" f="4"/>)");
    TObject root;
    root.locked = true;
    root.children.push_back(std::make_unique<TObject>());
    root.children[0]->children.push_back(std::make_unique<TObject>());
    // f sets the click counter on the object and on every descendant, at any depth.
    root.ReadShortAttributes(document.RootElement());
    EXPECT_EQ(root.clickCounter, 4);
    EXPECT_EQ(root.children[0]->clickCounter, 4);
    EXPECT_EQ(root.children[0]->children[0]->clickCounter, 4);
    EXPECT_TRUE(root.locked) << "absent attributes keep the current values";
    EXPECT_EQ(root.toolCounter, -1);

    TiXmlDocument second;
    second.Parse(R"(<o v="false" l="false" fwt="2"/>)");
    // v, l and fwt set visible, locked and the tool counter, while the click counter set by the
    // first element stays 4.
    root.ReadShortAttributes(second.RootElement());
    EXPECT_FALSE(root.children[0]->children[0]->visible);
    EXPECT_FALSE(root.locked);
    EXPECT_EQ(root.children[0]->toolCounter, 2);
    EXPECT_EQ(root.clickCounter, 4);
}

TEST(ObjectTest, RootSpaceIsTheEndOfTheParentChain) {
    TObject object;
    // An object with no space, or a null object, has no root space.
    EXPECT_EQ(TObject::GetRootSpace(&object), nullptr);
    EXPECT_EQ(TObject::GetRootSpace(nullptr), nullptr);
    TGameSpace root, middle, leaf;
    middle.parent = &root;
    leaf.parent = &middle;
    object.space = &leaf;
    // The walk follows parent pointers from the object's space until a space has no parent, and a
    // root space returns itself.
    EXPECT_EQ(TObject::GetRootSpace(&object), &root);
    object.space = &root;
    EXPECT_EQ(TObject::GetRootSpace(&object), &root);
}

TEST(ObjectTest, LoadingReleasesWhatTheObjectHeld) {
    int deletions = 0;
    TiXmlDocument document;
    document.Parse("<o/>");
    TObject object;
    object.effect = std::make_unique<CountedEffect>(deletions);
    object.image = std::make_unique<StaticImage>();
    object.children.push_back(std::make_unique<TObject>());
    // Loading deletes the attached effect and clears the image and the children before reading the
    // element.
    object.LoadFromXml(document.RootElement(), "");
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(object.image, nullptr);
    EXPECT_TRUE(object.children.empty());

    object.effect = std::make_unique<CountedEffect>(deletions);
    object.Lock();
    EXPECT_EQ(deletions, 2) << "locking drops the attached effect";
    EXPECT_TRUE(object.locked);
    object.Unlock();
    EXPECT_FALSE(object.locked);
}

TEST(ObjectTest, SizeAndCentreComeFromTheBounds) {
    TObject object;
    object.boundLeft = 10;
    object.boundTop = -20;
    object.boundWidth = 31;
    object.boundHeight = -5;
    EXPECT_EQ(object.GetWidth(), 31);
    EXPECT_EQ(object.GetHeight(), -5);
    // The centre is the left edge plus half the width in integer division: 10 + 31 / 2 = 25.
    EXPECT_EQ(object.GetCenterX(), 25);
    // -20 + (-5) / 2 gives -20 - 2 = -22, because C++ integer division truncates.
    EXPECT_EQ(object.GetCenterY(), -22) << "rounding toward zero";
    EXPECT_TRUE(object.CanBeHinted());
    EXPECT_FALSE(object.IsDone());
    object.done = true;
    EXPECT_TRUE(object.IsDone());
}

namespace {

// An object that every point hits, and a room that counts what it hears.
class Pressable : public TObject {
public:
    // Hits any point with non-negative coordinates, ignores the third argument, and keeps the
    // result in lastHit.
    bool HitTest(int32_t x, int32_t y, bool) override {
        lastHit = x >= 0 && y >= 0;
        return lastHit;
    }
};

struct UseCounter : TObjectListener {
    void OnObjectUsed(TObject*) override { ++used; }
    int used = 0;
};

} // namespace

TEST(ObjectPressTest, PressesCountUpToTheirLimits) {
    struct Case {
        const char* what;
        const char* tool; // null: a plain click
        std::vector<std::string> accepted, pocket;
        int32_t presses;
        int32_t clickCounter, toolCounter, used;
        bool wrongTool;
    };
    // Fields in order: accepted and pocket tools, presses made, then the expected click counter,
    // tool counter, used reports and wrong-tool flag. With maxClicks 3, four clicks stop the
    // counter at 2 and report use three times. With maxClicksTool 2, three key uses stop it at 1
    // without a use report. A refused tool only sets wrongTool. A pocket tool reports use and
    // leaves both counters at -1.
    const Case cases[] = {
        {"clicks up to max-clicks 3", nullptr, {}, {}, 4, 2, -1, 3, false},
        {"an accepted tool up to its limit 2", "key", {"key"}, {}, 3, -1, 1, 0, false},
        {"a refused tool", "hammer", {"key"}, {}, 1, -1, -1, 0, true},
        {"a pocket tool", "bag", {}, {"bag"}, 2, -1, -1, 2, false},
        {"a tool where none is taken", "key", {}, {}, 1, -1, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pressable object;
        UseCounter room;
        object.listener = &room;
        object.maxClicks = 3;
        object.maxClicksTool = 2;
        object.acceptedTools = c.accepted;
        object.pocketTools = c.pocket;
        TTool tool;
        if (c.tool) tool.id = c.tool;
        // A plain click passes a null tool; every press in these cases is taken, even past a
        // limit.
        for (int32_t press = 0; press < c.presses; ++press)
            EXPECT_TRUE(object.OnMouseDown(5, 5, c.tool ? &tool : nullptr));
        EXPECT_EQ(object.clickCounter, c.clickCounter);
        EXPECT_EQ(object.toolCounter, c.toolCounter);
        EXPECT_EQ(room.used, c.used);
        EXPECT_EQ(object.wrongTool, c.wrongTool);
    }
}

TEST(ObjectPressTest, MissesAndFrozenClicksAreNotTaken) {
    Pressable object;
    TTool tool;
    tool.hotSpotX = -10;
    // The tool's hot spot moves the tested point: 5 - 10 = -5 misses, while 15 - 10 = 5 hits.
    EXPECT_FALSE(object.OnMouseDown(5, 5, &tool)) << "the tool's tip lies outside";
    EXPECT_TRUE(object.OnMouseDown(15, 5, &tool));
    // A pending freeze refuses the press before anything is counted.
    object.clickFreeze = 0.1f;
    EXPECT_FALSE(object.OnMouseDown(5, 5, nullptr));
    EXPECT_EQ(object.clickCounter, -1);
}

namespace {

using testsupport::CallLog;
using testsupport::RecordingExecuter;
using testsupport::RecordingListener;

// A 100 by 100 object at the origin, hit by its bounds alone, with a room
// and (when asked for) an executer that log into one list.
class ObjectInputTest : public testing::Test {
protected:
    void Prepare(TObject& object, bool withExecuter = false) {
        object.boundWidth = object.boundHeight = 100;
        // A zero threshold lets the bounds alone decide a hit.
        object.alphaThreshold = 0;
        object.listener = &room;
        if (withExecuter) object.executer = &executer;
    }
    // The log's lines that begin with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const {
        // rfind starting at position 0 can only match at the start, so this keeps the lines that
        // begin with the prefix.
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }

    // The log is declared before room and executer, so it is already constructed when they take a
    // reference to it.
    CallLog log;
    RecordingListener room{log};
    RecordingExecuter executer{log};
};

// Logs its own hooks.
class HookedObject : public TObject {
public:
    explicit HookedObject(CallLog& sharedLog) : hookLog(sharedLog) {}
    // The hook receives 1 for the first click while clickCounter ends at 0.
    void OnClicked(int32_t number, int32_t, int32_t) override {
        hookLog.push_back("clicked " + std::to_string(number));
    }
    void OnToolApplied(int32_t number, int32_t, int32_t) override {
        hookLog.push_back("applied " + std::to_string(number));
    }
    CallLog& hookLog;
};

} // namespace

TEST_F(ObjectInputTest, PressesRunTheRowsOfTheirCount) {
    struct Case {
        int32_t maxClicks, freezeClicks, presses;
        std::vector<std::string> rows;
    };
    // Each press runs the row at its counter's index. Past maxClicks no row runs, though the press
    // is still taken. With freezeClicks 2 the index never passes 1, so row r1 repeats.
    const Case cases[] = {
        {3, TObject::kNoLimit, 4, {"lock r0", "lock r1", "lock r2"}},
        {5, 2, 5, {"lock r0", "lock r1", "lock r1", "lock r1", "lock r1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxClicks);
        log.clear();
        Loaded o(R"(<o lac="r0;r1;r2;r3"/>)");
        Prepare(*o);
        o->maxClicks = c.maxClicks;
        o->freezeClicks = c.freezeClicks;
        for (int32_t press = 0; press < c.presses; ++press)
            EXPECT_TRUE(o->OnMouseDown(50, 50, nullptr)) << "press " << press;
        EXPECT_EQ(Lines("lock"), c.rows);
    }
}

TEST_F(ObjectInputTest, AClickRunsItsSequenceInOrder) {
    HookedObject o(log);
    TiXmlDocument document;
    document.Parse(R"(<o flags="m1.40" lac="r" uac="r" vac="r" hac="r" vaccf="r" haccf="r" aac="r"
        tasks="t" tasksr="t" eac="r" hideonclick="true" sound="click"/>)");
    o.LoadFromXml(document.RootElement(), "");
    Prepare(o, true);
    EXPECT_TRUE(o.OnMouseDown(10, 10, nullptr));
    // The order: the executer hears the press, messages are queued, the object's hook and the
    // executer's click call run, then the tables in a fixed order from lock to effects, and the
    // use is reported last.
    const CallLog expected = {"exe down",    "message m1 40",  "queued",      "clicked 1",
                              "exe clicked", "lock r",         "unlock r",    "visible r #1",
                              "hide r #1",   "visiblecf r #1", "hidecf r #1", "activate r #1",
                              "tasks t",     "tasksr t",       "eff r",       "used"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(o.visible) << "hide-on-click";
    EXPECT_EQ(o.clickCounter, 0);
}

TEST_F(ObjectInputTest, AToolUseRunsItsSequenceInOrder) {
    HookedObject o(log);
    TiXmlDocument document;
    document.Parse(R"(<o tool="key" toolpower="2" tflags="m2" lat="r" uat="r" vat="r" hat="r"
        vatcf="r" hatcf="r" aat="r" ttasks="t" ttasksr="t" eat="r" lac="click"/>)");
    o.LoadFromXml(document.RootElement(), "");
    Prepare(o, true);
    TTool tool;
    tool.id = "key";
    tool.powerTime = 4.0f;
    EXPECT_TRUE(o.OnMouseDown(10, 10, &tool));
    // A tool press first asks the executer whether the tool may be used, then runs the tool tables
    // in the same order as a click. It ends with the executer's tool-used call and the tool-done
    // report instead of a use report.
    const CallLog expected = {"exe down",         "exe canuse key",
                              "message m2 250",   "queued",
                              "applied 1",        "lock tool r",
                              "unlock tool r",    "visible tool r #1",
                              "hide tool r #1",   "visiblecf tool r #1",
                              "hidecf tool r #1", "activate tool r #1",
                              "tasks t",          "tasksr t",
                              "eff tool r",       "exe toolused",
                              "tooldone"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(o.toolCounter, 0);
    EXPECT_EQ(o.clickCounter, -1);
    EXPECT_TRUE(o.toolUsed);
    // A finished tool use sets releaseToolAfterUse to 0 and marks the object as used by a tool.
    EXPECT_EQ(o.releaseToolAfterUse, 0);
    // The object's toolpower of 2 becomes the starting value of the tool's running power.
    EXPECT_TRUE(tool.power.running) << "the object's tool power starts the tool's";
    EXPECT_EQ(tool.power.start, 2.0f);

    log.clear();
    EXPECT_TRUE(o.OnMouseDown(10, 10, &tool));
    EXPECT_EQ(Lines("lock"), std::vector<std::string>()) << "one tool use is the default limit";
}

TEST_F(ObjectInputTest, MessagesShownAlreadyAreNotQueuedAgain) {
    // Names already shown are skipped, "x.1.2" gives an empty name and is dropped, and the second
    // row holds only a shown name, so it queues nothing.
    RoomMessages().shown = {"seen"};
    Loaded o(R"(<o flags="seen,new,x.1.2;seen"/>)");
    Prepare(*o);
    o->OnMouseDown(1, 1, nullptr);
    o->OnMouseDown(1, 1, nullptr);
    // The shown set is shared across tests, so it is emptied again here.
    RoomMessages().shown.clear();
    EXPECT_EQ(Lines("message"), std::vector<std::string>{"message new 250"});
    EXPECT_EQ(Lines("queued").size(), 1u) << "nothing queued on the second row";
    log.clear();
    // Row indices below zero or past the last row run nothing; this table has rows 0 and 1.
    TObject::RunActionRow(o->clickMessages, &*o, -1);
    TObject::RunActionRow(o->clickMessages, &*o, 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObjectInputTest, AFreezeRefusesPressesUntilItHasRunOut) {
    Loaded o(R"(<o lac="r0;r1"/>)");
    Prepare(*o);
    o->clickFreeze = 0.1f;
    EXPECT_FALSE(o->OnMouseDown(5, 5, nullptr));
    // 0.05 leaves 0.05 of the freeze; the next 0.06 uses it up, so the third press is taken and
    // runs row r0.
    o->Update(0.05f);
    EXPECT_FALSE(o->OnMouseDown(5, 5, nullptr));
    o->Update(0.06f);
    EXPECT_TRUE(o->OnMouseDown(5, 5, nullptr));
    EXPECT_EQ(Lines("lock"), std::vector<std::string>{"lock r0"});
}

TEST_F(ObjectInputTest, AListenerTakenAwayHearsNoMore) {
    struct Leaving : RecordingListener {
        using RecordingListener::RecordingListener;
        void OnLockAfterClick(const ObjectActionRow& row, int32_t x, int32_t y) override {
            RecordingListener::OnLockAfterClick(row, x, y);
            // The listener is read again before each later step, so clearing it here stops the
            // unlock, effect and use calls.
            object->listener = nullptr;
        }
        TObject* object = nullptr;
    };
    Leaving leaving(log);
    Loaded o(R"(<o lac="r" uac="r" eac="r"/>)");
    Prepare(*o);
    o->listener = &leaving;
    leaving.object = &*o;
    EXPECT_TRUE(o->OnMouseDown(5, 5, nullptr));
    EXPECT_EQ(log, CallLog{"lock r"});
}

TEST_F(ObjectInputTest, AnExecuterCanRefuseAPressOrATool) {
    Loaded o(R"(<o tool="key"/>)");
    Prepare(*o, true);
    // An executer that refuses presses makes the press not taken.
    executer.takePresses = false;
    EXPECT_FALSE(o->OnMouseDown(5, 5, nullptr));
    executer.takePresses = true;
    executer.acceptTools = false;
    TTool tool;
    tool.id = "key";
    // A tool the executer refuses still takes the press, but it sets wrongTool, counts nothing and
    // reports no use.
    EXPECT_TRUE(o->OnMouseDown(5, 5, &tool));
    EXPECT_TRUE(o->wrongTool);
    EXPECT_EQ(o->toolCounter, -1);
    EXPECT_EQ(Lines("used"), std::vector<std::string>());
}

TEST_F(ObjectInputTest, HoverMarksOnlyTheFirstObjectHit) {
    TObject top, below;
    Prepare(top, true);
    Prepare(below);
    // The one flag is shared by objects tested from top to bottom: each hit returns true, but only
    // the first to hit marks itself hovered and sets the flag.
    bool taken = false;
    EXPECT_TRUE(top.OnHover(5, 5, nullptr, taken));
    EXPECT_TRUE(below.OnHover(5, 5, nullptr, taken));
    EXPECT_TRUE(taken);
    EXPECT_TRUE(top.hovered);
    EXPECT_FALSE(below.hovered);
    // A hover miss clears hovered and is not passed to the executer.
    EXPECT_FALSE(top.OnHover(500, 5, nullptr, taken));
    EXPECT_FALSE(top.hovered);
    // Bounds run from 0 to 99 inclusive for a width of 100, so 100 misses.
    EXPECT_TRUE(top.OnClick(99, 99, nullptr));
    EXPECT_FALSE(top.OnClick(100, 99, nullptr));
    TTool tool;
    // 120 - 50 = 70 lies inside the bounds.
    tool.hotSpotX = -50;
    EXPECT_TRUE(top.OnClick(120, 5, &tool)) << "the tool's tip is what hits";
    // Only the top object has an executer; it hears the hover and both hits, and the missed click
    // is not passed on.
    EXPECT_EQ(log, (CallLog{"exe hover", "exe up", "exe up"}));
}

TEST_F(ObjectInputTest, GivingAToolReportsItAsItsFlagSays) {
    struct Case {
        const char* tools;
        int32_t index;
        bool given;
        CallLog calls;
    };
    // An index in range gives the tool, records its id in the shared given-tool names and reports
    // a use. A listener call about the gift is made only when the flag was "true". A negative
    // index, one past the end, or an empty list gives nothing and logs nothing.
    const Case cases[] = {
        {"key,true", 0, true, {"given key", "used"}},
        {"key,false", 0, true, {"used"}},
        {"key,true", 1, false, {}},
        {"key,true", -1, false, {}},
        {"", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tools) + " " + std::to_string(c.index));
        log.clear();
        // The given-tool names are process-wide, so they are emptied before each case and again
        // after the loop.
        GivenToolNames().clear();
        Loaded o(std::string("<o tools=\"") + c.tools + "\"/>");
        Prepare(*o);
        EXPECT_EQ(o->GiveTool(c.index), c.given);
        EXPECT_EQ(log, c.calls);
        EXPECT_EQ(GivenToolNames(),
                  c.given ? std::vector<std::string>{"key"} : std::vector<std::string>());
    }
    GivenToolNames().clear();
}

TEST_F(ObjectInputTest, HintTextsFollowTheObjectsState) {
    struct Case {
        const char* what;
        bool locked, toolUsed;
        const char *hintLocked, *hintTool;
        int32_t flag;
        const char* text;
    };
    // A nonzero flag gives an empty text. A locked object shows hintLocked, or else hintTool, but
    // never the plain hint. An unlocked object shows hintTool until a tool has been used, then the
    // plain hint.
    const Case cases[] = {
        {"plain", false, false, "", "", 0, "h"},
        {"a tool in hand", false, false, "", "", 1, ""},
        {"locked with its text", true, false, "hl", "ht", 0, "hl"},
        {"locked without", true, false, "", "", 0, ""},
        {"a tool not used yet", false, false, "", "ht", 0, "ht"},
        {"a tool used", false, true, "", "ht", 0, "h"},
        {"locked, tool hint", true, false, "", "ht", 0, "ht"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TObject o;
        o.hint = "h";
        o.hintLocked = c.hintLocked;
        o.hintTool = c.hintTool;
        o.locked = c.locked;
        o.toolUsed = c.toolUsed;
        EXPECT_EQ(o.GetHintText(0, 0, c.flag), c.text);
    }
    TObject withExecuter;
    withExecuter.executer = &executer;
    // With an executer, the executer supplies the text.
    EXPECT_EQ(withExecuter.GetHintText(0, 0, 0), "exe hint");
}

TEST_F(ObjectInputTest, AWrongToolTurnsTheNextHintIntoAWrongToolTextOnce) {
    Loaded o(R"(<o tool="key" hint="h"/>)");
    Prepare(*o);
    TTool saw;
    saw.id = "saw";
    EXPECT_TRUE(o->OnMouseDown(5, 5, &saw));
    const std::string first = o->GetHintText(5, 5, 0);
    // A wrong tool turns the next hint into one of two wrong-tool texts, and the hint after that
    // is the plain one again.
    EXPECT_TRUE(first == "WrongTool1" || first == "WrongTool2") << first;
    EXPECT_EQ(o->GetHintText(5, 5, 0), "h");
    EXPECT_TRUE(o->OnMouseDown(5, 5, &saw));
    EXPECT_FALSE(o->OnMouseDown(500, 5, nullptr)) << "a miss";
    // The missed press still clears wrongTool, though it returns false.
    EXPECT_FALSE(o->wrongTool) << "the next press clears it";
}

TEST_F(ObjectInputTest, ALockedObjectIsNotHitAndGivesItsLockedHint) {
    Loaded o(R"(<o hint="h" hintlocked="closed" locked="true"/>)");
    Prepare(*o);
    // With true as the third argument a locked object is not hit; with false the lock is ignored,
    // for GetLastHit as for HitTest.
    EXPECT_FALSE(o->HitTest(5, 5, true));
    EXPECT_FALSE(o->OnMouseDown(5, 5, nullptr));
    EXPECT_EQ(o->GetHintText(5, 5, 0), "closed");
    EXPECT_TRUE(o->HitTest(5, 5, false));
    EXPECT_FALSE(o->GetLastHit(5, 5, true));
    EXPECT_TRUE(o->GetLastHit(5, 5, false));
}

TEST_F(ObjectInputTest, CountersAtTheirLimits) {
    struct Case {
        const char* what;
        bool takesTools;
        int32_t clickCounter, toolCounter;
        bool exhausted;
    };
    // An object that accepts tools is judged by its tool counter against maxClicksTool - 1; any
    // other object by its click counter against maxClicks - 1. ExhaustClicks sets the relevant
    // counter to its limit, 2 or 3, and leaves the other counter alone.
    const Case cases[] = {
        {"clicks below", false, 1, 9, false},
        {"clicks at the limit", false, 2, -1, true},
        {"tool uses below", true, 9, 0, false},
        {"tool uses at the limit", true, -1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TObject o;
        o.maxClicks = 3;
        o.maxClicksTool = 2;
        if (c.takesTools) o.acceptedTools = {"key"};
        o.clickCounter = c.clickCounter;
        o.toolCounter = c.toolCounter;
        EXPECT_EQ(o.ClicksExhausted(), c.exhausted);
        o.ExhaustClicks();
        EXPECT_TRUE(o.ClicksExhausted());
        EXPECT_EQ(c.takesTools ? o.toolCounter : o.clickCounter, c.takesTools ? 2 : 3);
        EXPECT_EQ(c.takesTools ? o.clickCounter : o.toolCounter,
                  c.takesTools ? c.clickCounter : c.toolCounter);
    }
}

TEST(ObjectStateTest, ResetAndActivate) {
    Loaded o(R"(<o a="50" l="true" d="true" blink="2" maxclicks="4" tool="k" testalpha="0"
        hideonclick="true" blendmode="additive" v="false"/>)");
    // Reset is expected to undo what the element set and what play changed, down to the counters,
    // flags, blink, limits, blend mode and image.
    o->clickCounter = o->toolCounter = 3;
    o->done = o->hovered = o->toolUsed = true;
    o->image = std::make_unique<StaticImage>();
    o->Reset();
    EXPECT_EQ(o->alpha, 1.0f);
    EXPECT_EQ(o->clickCounter, -1);
    EXPECT_EQ(o->toolCounter, -1);
    EXPECT_EQ(o->blink, 0.0f);
    EXPECT_FALSE(o->done || o->locked || o->dummy || o->hovered || o->hideOnClick || o->toolUsed);
    EXPECT_EQ(o->maxClicks, TObject::kNoLimit);
    EXPECT_EQ(o->maxClicksTool, TObject::kNoLimit);
    EXPECT_EQ(o->alphaThreshold, 25) << "on the 0-255 scale, unconverted";
    EXPECT_TRUE(o->visible);
    EXPECT_EQ(o->blendMode, 0);
    EXPECT_EQ(o->image, nullptr);

    o->visible = false;
    o->clickCounter = 2;
    o->toolCounter = 1;
    o->Activate();
    EXPECT_TRUE(o->visible);
    EXPECT_EQ(o->clickCounter, -1);
    EXPECT_EQ(o->toolCounter, -1);
}

TEST(ObjectStateTest, OnlyAVisibleUnlockedObjectWithAnXoTargetAndNoEffectCanHint) {
    int deletions = 0;
    // Each check starts from a fresh object that has an xo click target and then changes one
    // condition, so each condition alone is shown to block hinting.
    const auto hintable = [] {
        auto o = std::make_unique<TObject>();
        o->clickTargets.roomXo = "xo";
        return o;
    };
    EXPECT_TRUE(hintable()->CanHint());
    auto o = hintable();
    o->visible = false;
    EXPECT_FALSE(o->CanHint());
    o = hintable();
    o->locked = true;
    EXPECT_FALSE(o->CanHint());
    o = hintable();
    o->clickTargets.roomXo.clear();
    EXPECT_FALSE(o->CanHint());
    o = hintable();
    o->effect = std::make_unique<CountedEffect>(deletions);
    EXPECT_FALSE(o->CanHint());
}
