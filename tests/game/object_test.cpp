/*
 * Tests TObject, mostly through loading single XML elements. They check defaults, attribute
 * aliases, tool lists, blink, action tables and frame strips. Invalid frame data must leave no
 * frames and exactly one log line each time. Other tests cover state saving through TBufferBin,
 * short attributes spread down the child tree, the root space lookup, release of owned effect,
 * image and children, and bounds arithmetic. The press tests use Pressable to hit every point with
 * non-negative coordinates and UseCounter to count the listener's calls, while OnMouseDown updates
 * counters against maxClicks and maxClicksTool.
 */
#include "game/object.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/basebuffer.h"
#include "game/presentation/drawobject.h"
#include "game/scenes/gamespace.h"
#include "game/scenes/objectlistener.h"
#include "game/scenes/tool.h"
#include "game/staticimage.h"
#include "tests/support/tempfolder.h"

namespace {

// An object loaded from one element written in the test.
class Loaded {
public:
    // Parses the element and loads it at once. The folder becomes the image name's prefix, so
    // "scenes/menu/" with name "sky" gives "scenes/menu/sky".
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
    int count = 0;
    for (size_t at = 0; (at = log.find("\"bad\": invalid frame data", at)) != std::string::npos;
         ++at)
        ++count;
    return count;
}

// Counts its deletions.
struct CountedEffect : DrawObject {
    explicit CountedEffect(int& count) : deletions(count) {}
    ~CountedEffect() override { ++deletions; }
    int& deletions;
};

} // namespace

TEST(ObjectTest, ConstructedWithTheCountersUnset) {
    const TObject object;
    EXPECT_EQ(object.clickCounter, -1);
    EXPECT_EQ(object.toolCounter, -1);
    EXPECT_TRUE(object.owned);
    EXPECT_FALSE(object.done);
    EXPECT_EQ(object.animMode, TObject::kAnimNone);
    EXPECT_EQ(object.listener, nullptr);
    EXPECT_EQ(object.image, nullptr);
}

TEST(ObjectTest, AnElementWithoutAttributesTakesTheDefaults) {
    // An element with no attributes at all: every field shows the value LoadFromXml falls back to.
    Loaded o("<object/>");
    EXPECT_EQ(o->imageName, "textures/");
    EXPECT_TRUE(o->visible);
    EXPECT_FALSE(o->locked);
    EXPECT_FALSE(o->dummy);
    EXPECT_EQ(o->alpha, 1.0f);
    EXPECT_EQ(o->angle, 0.0f);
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

// Angles are stored in radians (90 becomes 90 × 0.0174532924) and "a" is a percentage (50 becomes
// 0.5). The tool list "key, rope" is split with its spaces trimmed, and with a tool list present
// and no limit given, maxClicksTool becomes 1.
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
    EXPECT_FLOAT_EQ(o->alpha, 0.5f);
    EXPECT_EQ(o->angle, 90.0f * 0.0174532924f);
    EXPECT_EQ(o->alphaThreshold, 255);
    EXPECT_EQ(o->blendMode, 2);
    EXPECT_EQ(o->cursor, "hand");
    EXPECT_EQ(o->hintTool, "ht");
    EXPECT_EQ(o->toolAppliedSound, "sa");
    EXPECT_EQ(o->effectorName, "wind");
    EXPECT_EQ(o->clickTargets.room, "r");
    EXPECT_EQ(o->toolTargets.roomXo, "rx");
    EXPECT_EQ(o->acceptedTools, (std::vector<std::string>{"key", "rope"}));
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
    // A long name that is present wins over its alias even when it says false. An empty long name
    // counts as absent, and the alias applies.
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
    // Given tools are read as "id,notify" pairs. Their count sets maxClicks unless maxclicks is
    // given, and the executer is "tool", or "toolaftertool" when a tool attribute is present,
    // unless exe names one. Entries without exactly two parts are dropped, so case five keeps only
    // "rope".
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
        EXPECT_EQ(o->executer, nullptr) << "no executer is registered yet";
    }
    Loaded o(R"(<o tools="key,true; rope,false; saw,TRUE"/>)");
    ASSERT_EQ(o->givenTools.size(), 3u);
    EXPECT_EQ(o->givenTools[0].id, "key");
    // Only a lowercase "true" gives notify 1: "false" and "TRUE" both give 0.
    EXPECT_EQ(o->givenTools[0].notify, 1);
    EXPECT_EQ(o->givenTools[1].notify, 0);
    EXPECT_EQ(o->givenTools[2].notify, 0);
}

TEST(ObjectTest, BlinkComesFromACursorOrGivenTools) {
    struct Case {
        const char* xml;
        float blink;
    };
    // A cursor or given tools give a blink of 3 when blink is missing or 0; an explicit nonzero
    // blink is kept. Plain objects do not blink.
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
    // "uat", "uac" and the other short names feed the same tables as their long names. "a.b"
    // splits into first and last, semicolons separate entries, and a flag is "name.delay" with 250
    // when the delay is missing. "m.1.2" has three parts, so it gives an empty name and the
    // default delay.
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
    EXPECT_EQ(o->tasks, (NameTable{{"t1", "t2"}, {"t3"}}));
    EXPECT_EQ(o->toolTasksR, (NameTable{{"r"}}));
    ASSERT_EQ(o->clickMessages.size(), 2u);
    EXPECT_EQ(o->clickMessages[0][0].name, "hello");
    EXPECT_EQ(o->clickMessages[0][0].delay, 250);
    EXPECT_EQ(o->clickMessages[1][0].delay, 40);
    EXPECT_EQ(o->toolMessages[0][0].name, "") << "more than two parts";
    EXPECT_EQ(o->toolMessages[0][0].delay, 250);
}

TEST(ObjectTest, FramesAreCutFromTheStripByColumns) {
    // Frames of 32 by 16 in a strip 100 wide give 100 / 32 = 3 columns. Frame 2 sits at x 64 on
    // the first row, and frame 4 wraps to column 4 % 3 = 1, row 1, that is x 32 and y 16.
    Loaded o(R"(<o id="fire" texrects="0.0.32.16" frames="6" w="100" startframe="2"
        framedelay="0.1" animmode="loop"/>)");
    ASSERT_EQ(o->frames.size(), 6u);
    EXPECT_EQ(o->frames[0], (KS50::TRect{0, 0, 32, 16}));
    EXPECT_EQ(o->frames[2], (KS50::TRect{64, 0, 96, 16}));
    EXPECT_EQ(o->frames[4], (KS50::TRect{32, 16, 64, 32}));
    EXPECT_EQ(o->currentFrame, 2);
    EXPECT_EQ(o->frameDelay, 0.1f);
    EXPECT_EQ(o->animMode, TObject::kAnimLoop);

    Loaded once(R"(<o texrects="0.0.8.8" frames="2" w="16" animmode="noloop"/>)");
    EXPECT_EQ(once->animMode, TObject::kAnimOnce);
    Loaded without(R"(<o texrects="0.0.8" frames="2" w="16" animmode="loop"/>)");
    EXPECT_TRUE(without->frames.empty()) << "frames are read only after four integers";
    EXPECT_EQ(without->animMode, TObject::kAnimNone);
}

TEST(ObjectTest, InvalidFrameDataGiveNoFramesAndOneLogLine) {
    // Zero frame width, a strip narrower than one frame, a start frame of 4 or -1 for 4 frames,
    // zero frames, and a count too large for the strip.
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
        // The log is read whole after each case, so its count must rise by exactly one each time.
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
    parent.toolCounter = 40000;
    child.visible = false;
    child.clickCounter = 7;

    TBufferBin buffer;
    // Parent and child together take 14 bytes. The copy must have the same child shape before
    // LoadState, since only states are stored, not the tree.
    parent.SaveState(buffer);
    EXPECT_EQ(buffer.SizeInBytes(), 14);

    TObject copy;
    copy.children.push_back(std::make_unique<TObject>());
    TBufferBin reader;
    reader.LoadFromMemory(buffer.Data(), static_cast<size_t>(buffer.SizeInBytes()));
    copy.LoadState(reader);
    EXPECT_TRUE(copy.locked);
    EXPECT_TRUE(copy.visible);
    EXPECT_TRUE(copy.done);
    EXPECT_EQ(copy.clickCounter, -1);
    // 40000 comes back as 40000 − 65536 = −25536, so the counters are kept in 16 signed bits. −1
    // survives unchanged.
    EXPECT_EQ(copy.toolCounter, 40000 - 65536);
    EXPECT_FALSE(copy.children[0]->visible);
    EXPECT_EQ(copy.children[0]->clickCounter, 7);
}

TEST(ObjectTest, ATruncatedStateReadsAsZeros) {
    TBufferBin writer;
    TObject source;
    source.clickCounter = 300;
    source.SaveState(writer);
    // Cuts the saved state at every shorter length. Missing bytes read as zero, so the child's
    // visible flag ends false and its toolCounter 0 at every cut.
    for (int32_t length = 0; length < writer.SizeInBytes(); ++length) {
        SCOPED_TRACE(length);
        TObject object;
        object.children.push_back(std::make_unique<TObject>());
        TBufferBin reader;
        reader.LoadFromMemory(writer.Data(), static_cast<size_t>(length));
        object.LoadState(reader);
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
    // "f" sets clickCounter on the root and on every descendant.
    root.ReadShortAttributes(document.RootElement());
    EXPECT_EQ(root.clickCounter, 4);
    EXPECT_EQ(root.children[0]->clickCounter, 4);
    EXPECT_EQ(root.children[0]->children[0]->clickCounter, 4);
    EXPECT_TRUE(root.locked) << "absent attributes keep the current values";
    EXPECT_EQ(root.toolCounter, -1);

    TiXmlDocument second;
    second.Parse(R"(<o v="false" l="false" fwt="2"/>)");
    // A second pass changes only the attributes it names: "v" reaches the grandchild, "l" unlocks
    // the root, "fwt" sets toolCounter, and clickCounter keeps its 4.
    root.ReadShortAttributes(second.RootElement());
    EXPECT_FALSE(root.children[0]->children[0]->visible);
    EXPECT_FALSE(root.locked);
    EXPECT_EQ(root.children[0]->toolCounter, 2);
    EXPECT_EQ(root.clickCounter, 4);
}

TEST(ObjectTest, RootSpaceIsTheEndOfTheParentChain) {
    TObject object;
    // A null object or an object without a space has no root space.
    EXPECT_EQ(TObject::GetRootSpace(&object), nullptr);
    EXPECT_EQ(TObject::GetRootSpace(nullptr), nullptr);
    TGameSpace root, middle, leaf;
    middle.parent = &root;
    leaf.parent = &middle;
    object.space = &leaf;
    // Follows parent links from the object's space to the one with no parent, or takes the space
    // itself when that is already the top.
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
    // Loading deletes the effect once and drops the image and the children held before.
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
    // The centre is the edge plus half the size, with integer division: 10 + 31 / 2 = 25 and −20 +
    // (−5) / 2 = −22. Negative sizes are kept as they are.
    EXPECT_EQ(object.GetCenterX(), 25);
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
    // Hits any point with non-negative coordinates and keeps the result in lastHit.
    bool HitTest(int32_t x, int32_t y, bool) override {
        lastHit = x >= 0 && y >= 0;
        return lastHit;
    }
};

// Counts how often the object reports being used.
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
    // With maxClicks 3 and maxClicksTool 2, four plain presses end at clickCounter 2 and three key
    // presses at toolCounter 1. A refused tool sets wrongTool, a pocket tool only notifies the
    // listener, and a tool on an object that accepts none changes nothing, though every press is
    // still taken.
    const Case cases[] = {
        {"clicks up to max-clicks 3", nullptr, {}, {}, 4, 2, -1, 0, false},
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
    // The hot spot is added to the press point: 5 − 10 = −5 misses, and 15 − 10 = 5 hits.
    EXPECT_FALSE(object.OnMouseDown(5, 5, &tool)) << "the tool's tip lies outside";
    EXPECT_TRUE(object.OnMouseDown(15, 5, &tool));
    // While clicks are frozen, even a hit is refused and the click counter stays unset at −1.
    object.clickFreeze = 0.1f;
    EXPECT_FALSE(object.OnMouseDown(5, 5, nullptr));
    EXPECT_EQ(object.clickCounter, -1);
}
