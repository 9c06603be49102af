/*
 * Tests the scene object factory and three object kinds loaded from XML attributes. Hidden objects
 * move their alpha according to an animation type, switchers step or cross-fade through frame
 * pictures, and timers fire click rows, messages and tools. Load parses a string and passes its
 * root element to the object's LoadFromXml. Advance splits a span of time into equal Update steps.
 * The switcher fixture installs texture makers that hand out one recording texture per picture
 * name through g_frames, so draws can be read back, and restores the default makers afterwards.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/kstring.h"
#include "game/scenes/gamespace.h"
#include "game/scenes/hiddenobject.h"
#include "game/scenes/objectfactory.h"
#include "game/scenes/objectlistener.h"
#include "game/scenes/switcherobject.h"
#include "game/scenes/timerobject.h"
#include "game/objects/staticimage.h"
#include "tests/support/recordingtexture.h"

namespace {

using testsupport::RecordingTexture;

// Loads the object from the element written as text.
template <typename Object> void Load(Object& object, const std::string& xml) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    // An ASSERT inside a helper returns only from the helper. On bad XML the object is left
    // unloaded, but the calling test keeps running.
    ASSERT_NE(document.RootElement(), nullptr) << xml;
    object.LoadFromXml(document.RootElement(), std::string());
}

void Advance(TObject& object, float seconds, int steps) {
    // For example, Advance(object, 1.0f, 4) makes four Updates of 0.25 s each.
    for (int i = 0; i < steps; ++i)
        object.Update(seconds / float(steps));
}

TEST(ObjectFactoryTest, MakesTheKindOfTheExactType) {
    struct Case {
        const char* type;
        const std::type_info* made; // null: nothing
        int32_t kind;
    };
    // Type names match exactly: "Hidden", "Timer", a trailing space or an unknown name give null,
    // and an empty type gives a plain TObject.
    const Case cases[] = {
        {"", &typeid(TObject), 0},
        {"switcher", &typeid(TSwitcherObject), 2},
        {"hidden", &typeid(THiddenObject), 1},
        {"timer", &typeid(TTimerObject), 0},
        {"Hidden", nullptr, 0},
        {"Timer", nullptr, 0},
        {"switcher ", nullptr, 0},
        {"button", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<TObject> object = CreateSceneObject(c.type);
        if (!c.made) {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        // typeid of the dereferenced object compares the dynamic type, so an object of a subclass
        // would fail this check.
        EXPECT_EQ(typeid(*object), *c.made);
        EXPECT_EQ(object->GetKind(), c.kind);
    }
}

// ---- hidden objects

TEST(HiddenObjectTest, ReadsItsAttributesAndHoldsItsAlpha) {
    struct Case {
        const char* xml;
        int32_t animType;
        float speed;
        bool onClick;
    };
    // animtype matches case-sensitively, so "FlipFlop" falls back to kOnce. speed defaults to 1,
    // and onclick accepts both "1" and "true".
    const Case cases[] = {
        {R"(<o alpha="40" animtype="flipflop" speed="2" onclick="1"/>)", THiddenObject::kFlipFlop,
         2.0f, true},
        {R"(<o alpha="40" animtype="flash"/>)", THiddenObject::kFlash, 1.0f, false},
        {R"(<o alpha="40" animtype="FlipFlop" onclick="true"/>)", THiddenObject::kOnce, 1.0f, true},
        {R"(<o alpha="40"/>)", THiddenObject::kOnce, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        THiddenObject object;
        Load(object, c.xml);
        EXPECT_EQ(object.animType, c.animType);
        EXPECT_EQ(object.speed, c.speed);
        EXPECT_EQ(object.onClick, c.onClick);
        // Alpha is read in percent, so 40 ends as 0.4 after the updates. A flash pulses, so its
        // alpha is not checked here.
        if (c.animType != THiddenObject::kFlash) {
            Advance(object, 1.0f, 4);
            EXPECT_FLOAT_EQ(object.alpha, 0.4f);
        }
    }
}

TEST(HiddenObjectTest, TheDefaultTypeAppearsOverItsSpeedOnceAndNeverChangesAgain) {
    THiddenObject object;
    Load(object, R"(<o alpha="0" onclick="1" speed="2"/>)");
    object.Update(0.5f);
    // Before any click, time alone changes nothing.
    EXPECT_EQ(object.alpha, 0.0f);
    object.OnClicked(1, 0, 0);
    object.Update(1.0f);
    // The click starts a rise from 0 to 1 over the speed of 2 s: 0.5 after 1 s and 1 after 2 s.
    EXPECT_FLOAT_EQ(object.alpha, 0.5f);
    object.Update(1.0f);
    EXPECT_FLOAT_EQ(object.alpha, 1.0f);
    object.OnClicked(2, 0, 0);
    object.OnToolApplied(1, 0, 0);
    Advance(object, 3.0f, 3);
    // Once the object has appeared, later clicks and tools leave its alpha at 1.
    EXPECT_FLOAT_EQ(object.alpha, 1.0f);
}

TEST(HiddenObjectTest, WithoutOnClickOnlyAToolChangesIt) {
    THiddenObject object;
    Load(object, R"(<o alpha="0" speed="1" delayclick="0.75"/>)");
    // Without onclick the click is ignored. Only the tool toggles the object, and it takes
    // clickFreeze from delayclick.
    object.OnClicked(1, 0, 0);
    object.Update(1.0f);
    EXPECT_EQ(object.alpha, 0.0f);
    object.OnToolApplied(1, 0, 0);
    EXPECT_TRUE(object.toggled);
    EXPECT_FLOAT_EQ(object.clickFreeze, 0.75f);
    object.Update(1.0f);
    EXPECT_FLOAT_EQ(object.alpha, 1.0f);
}

TEST(HiddenObjectTest, AFlipFlopClickedThreeTimesEndsAtTheComplement) {
    THiddenObject object;
    Load(object, R"(<o alpha="20" animtype="flipflop" onclick="1" speed="0.5"/>)");
    // Alpha 20 with speed 0.5: each click moves to the complement within 0.5 s, giving 0.2, 0.8,
    // 0.2, 0.8.
    const float expected[] = {0.8f, 0.2f, 0.8f};
    for (float alpha : expected) {
        object.OnClicked(1, 0, 0);
        Advance(object, 0.5f, 2);
        EXPECT_NEAR(object.alpha, alpha, 1e-6f);
    }
}

TEST(HiddenObjectTest, AFlashPulsesOncePerTrigger) {
    THiddenObject object;
    Load(object, R"(<o alpha="0" animtype="flash" speed="1"/>)");
    for (int trigger = 0; trigger < 2; ++trigger) {
        SCOPED_TRACE(trigger);
        // With speed 1, each tool rises to 1 and falls back to 0 within the 4 s of 0.1 s steps.
        // Later time keeps the alpha at 0 until the next trigger.
        object.OnToolApplied(1, 0, 0);
        float highest = 0.0f;
        for (int step = 0; step < 40; ++step) {
            object.Update(0.1f);
            highest = std::max(highest, object.alpha);
        }
        EXPECT_FLOAT_EQ(highest, 1.0f);
        EXPECT_FLOAT_EQ(object.alpha, 0.0f);
        Advance(object, 2.0f, 4);
        EXPECT_FLOAT_EQ(object.alpha, 0.0f);
    }
}

TEST(HiddenObjectTest, AfterAResetItIsTransparentAndStill) {
    THiddenObject object;
    Load(object, R"(<o alpha="100" animtype="flipflop" onclick="1"/>)");
    // After Reset the alpha is 0 and clicks no longer move it, even though onclick is set.
    object.Reset();
    object.Update(0.1f);
    EXPECT_EQ(object.alpha, 0.0f);
    object.OnClicked(1, 0, 0);
    Advance(object, 2.0f, 4);
    EXPECT_EQ(object.alpha, 0.0f);
}

// ---- switchers

std::map<std::string, std::shared_ptr<RecordingTexture>>* g_frames = nullptr;

class SwitcherTest : public testing::Test {
protected:
    void SetUp() override {
        g_frames = &frames;
        TImageTextureMakers makers;
        makers.get = [](const KS50::KString& name) -> KS50::TTextureRef {
            // The first request for a name makes its recording texture, and later requests reuse
            // it, so a frame's draws collect in one place.
            auto& texture = (*g_frames)[name.CStr()];
            if (!texture) texture = std::make_shared<RecordingTexture>(30, 20);
            return texture;
        };
        makers.getWithMask = [](const KS50::KString&, const KS50::KString&) {
            // Masked pictures get an empty reference.
            return KS50::TTextureRef();
        };
        SetImageTextureMakers(makers);
        space.folder = "scenes/s/";
    }
    void TearDown() override {
        // Restoring the default makers stops later code from calling lambdas that read the cleared
        // g_frames.
        SetImageTextureMakers(TImageTextureMakers());
        g_frames = nullptr;
    }

    // Loads the switcher into the space and makes its pictures.
    void Make(const std::string& xml) {
        // The space is set before loading and making pictures, because picture names are built
        // from the space's folder.
        switcher.space = &space;
        Load(switcher, xml);
        switcher.CreateSprite();
    }
    // The alpha of every draw of each frame since the last call.
    std::vector<std::vector<float>> Draws() {
        // Draws once, then collects and clears each frame texture's recorded alphas. A frame that
        // was never made gives an empty list.
        switcher.DrawSelf();
        std::vector<std::vector<float>> alphas;
        for (const char* frame : {"scenes/s/a", "scenes/s/b", "scenes/s/c"}) {
            alphas.emplace_back();
            auto found = frames.find(frame);
            if (found == frames.end()) continue;
            for (const KS50::TDrawParams& draw : found->second->draws)
                alphas.back().push_back(draw.alpha);
            found->second->draws.clear();
        }
        return alphas;
    }

    std::map<std::string, std::shared_ptr<RecordingTexture>> frames;
    TGameSpace space;
    TSwitcherObject switcher;
};

TEST_F(SwitcherTest, StepsThroughItsFramesWithItsDelay) {
    // Three frames, two positions, and a 1 s delay between steps once a click starts the switcher.
    Make(R"(<o x="7" y="8" names="a;b;c" poss="1,2;3,4" delay="1" onclick="1"/>)");
    EXPECT_EQ(switcher.frameCount, 3);
    EXPECT_EQ(Draws(), (std::vector<std::vector<float>>{{1.0f}, {}, {}}));
    switcher.OnClicked(1, 0, 0);
    EXPECT_EQ(switcher.currentFrame, 1);
    switcher.Update(0.5f);
    EXPECT_EQ(switcher.currentFrame, 1);
    // Frame 1 stands at the second position, 3,4.
    EXPECT_EQ(switcher.x, 3);
    EXPECT_EQ(switcher.y, 4);
    EXPECT_EQ(Draws(), (std::vector<std::vector<float>>{{}, {1.0f}, {}}));
    switcher.Update(0.5f);
    EXPECT_EQ(switcher.currentFrame, 2);
    switcher.Update(0.1f);
    // A frame without a position stands where the object was read.
    EXPECT_EQ(switcher.x, 7);
    EXPECT_EQ(switcher.y, 8);
    // The width comes from the frame picture, which the maker makes 30 wide.
    EXPECT_EQ(switcher.boundWidth, 30);
    Advance(switcher, 1.0f, 4);
    // One more second wraps from the last frame back to frame 0.
    EXPECT_EQ(switcher.currentFrame, 0);
}

TEST_F(SwitcherTest, CrossFadesWithItsSpeed) {
    // With speed set, a click starts a 0.5 s cross-fade instead of an immediate step.
    Make(R"(<o names="a;b;c" poss="0,0;0,0;0,0" speed="0.5" onclick="1" runtype="once"/>)");
    switcher.OnClicked(1, 0, 0);
    EXPECT_TRUE(switcher.fading);
    EXPECT_EQ(switcher.currentFrame, 0);
    // A picture at alpha 0 is not drawn.
    EXPECT_EQ(Draws(), (std::vector<std::vector<float>>{{1.0f}, {}, {}}));
    switcher.Update(0.25f);
    // Halfway through the fade, the old and new frames are each drawn at 0.5.
    EXPECT_EQ(Draws(), (std::vector<std::vector<float>>{{0.5f}, {0.5f}, {}}));
    switcher.Update(0.25f);
    EXPECT_FALSE(switcher.fading);
    EXPECT_EQ(switcher.currentFrame, 1);
    EXPECT_EQ(Draws(), (std::vector<std::vector<float>>{{}, {1.0f}, {}}));
    // Without a step timer nothing steps by itself.
    Advance(switcher, 3.0f, 6);
    EXPECT_EQ(switcher.currentFrame, 1);
}

TEST_F(SwitcherTest, FramePicturesComeFromTheScenesFolder) {
    Make(R"(<o names="a;b;c"/>)");
    for (const char* frame : {"scenes/s/a", "scenes/s/b", "scenes/s/c"})
        EXPECT_EQ(frames.count(frame), 1u) << frame;
    EXPECT_EQ(switcher.frameImages.size(), 3u);
    switcher.FreeSprite();
    EXPECT_TRUE(switcher.frameImages.empty());
    space.folder.clear();
    switcher.CreateSprite();
    // With no folder, picture names take the textures/ prefix instead.
    EXPECT_EQ(frames.count("textures/a"), 1u);
}

TEST_F(SwitcherTest, StepRules) {
    struct Case {
        const char* xml;
        int clicks;
        int32_t frame;
    };
    // Looped, four clicks go 0, 1, 2, 0, 1. With animtype once, the switcher stops at 2. startcadr
    // 2 wraps to 0 on one click. startcadr 7 lies outside the three frames, so the switcher starts
    // at 0 and one click gives 1. Without onclick, clicks change nothing.
    const Case cases[] = {
        {R"(<o names="a;b;c" onclick="1"/>)", 4, 1},                 // looped
        {R"(<o names="a;b;c" onclick="1" animtype="once"/>)", 4, 2}, // stops
        {R"(<o names="a;b;c" startcadr="2" onclick="1"/>)", 1, 0},   // wraps
        {R"(<o names="a;b;c" startcadr="7" onclick="1"/>)", 1, 1},   // outside: 0
        {R"(<o names="a;b;c" startcadr="-1"/>)", 3, 0},              // no onclick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TSwitcherObject object;
        Load(object, c.xml);
        for (int i = 0; i < c.clicks; ++i)
            object.OnClicked(i + 1, 0, 0);
        EXPECT_EQ(object.currentFrame, c.frame);
    }
}

TEST_F(SwitcherTest, ANotLoopedSwitcherStopsAtItsLastFrameAndTakesOneTool) {
    Make(R"(<o names="a;b;c" animtype="once" delayclick="0.5"/>)");
    switcher.OnToolApplied(1, 0, 0);
    EXPECT_EQ(switcher.currentFrame, 1);
    // The tool steps to frame 1 and takes clickFreeze from delayclick. triggered then blocks
    // further tools until it is cleared.
    EXPECT_FLOAT_EQ(switcher.clickFreeze, 0.5f);
    switcher.OnToolApplied(2, 0, 0);
    EXPECT_EQ(switcher.currentFrame, 1);
    switcher.triggered = false;
    switcher.OnToolApplied(3, 0, 0);
    switcher.triggered = false;
    switcher.OnToolApplied(4, 0, 0);
    // After clearing triggered, a tool reaches frame 2. The switcher is not looped, so the next
    // tool leaves it at 2.
    EXPECT_EQ(switcher.currentFrame, 2);
}

TEST_F(SwitcherTest, WithoutNamesItIsAPlainObject) {
    // With no names there are no frames, so clicks, time and drawing leave frame 0 and position
    // 5,6.
    Make(R"(<o x="5" y="6" poss="1,1" onclick="1" delay="1"/>)");
    switcher.OnClicked(1, 0, 0);
    Advance(switcher, 2.0f, 4);
    switcher.DrawSelf();
    EXPECT_EQ(switcher.currentFrame, 0);
    EXPECT_EQ(switcher.x, 5);
    EXPECT_EQ(switcher.y, 6);
}

// ---- timers

struct ClickCounter : TObjectListener {
    // Each firing's OnObjectUsed counts as one click.
    void OnObjectUsed(TObject*) override { ++clicks; }
    void OnActivateAfterClick(const ObjectActionRow& row, int32_t number, int32_t,
                              int32_t) override {
        // Keeps the first entry's last part together with the click number, for example "r1 2".
        rows.push_back(row.at(0).last + " " + std::to_string(number));
    }
    void QueueRoomMessage(const std::string& name, int32_t) override { messages.push_back(name); }
    int clicks = 0;
    std::vector<std::string> rows, messages;
};

// Loads the timer from the text with the listener, then, `starts` times,
// starts it and lets `seconds` pass.
void StartAndRun(TTimerObject& timer, ClickCounter& listener, const char* xml, int starts,
                 float seconds) {
    // The listener is set before loading, because a timer with active set starts during the load.
    timer.listener = &listener;
    Load(timer, xml);
    for (int i = 0; i < starts; ++i) {
        // A tool applied with zeros is what starts the timer.
        timer.OnToolApplied(0, 0, 0);
        Advance(timer, seconds, 4);
    }
}

// Each firing counts two clicks, so its rows are those of every second click.
TEST(TimerObjectTest, StartsOnceMoreThanMaxActiveAndFiresEverySecondRow) {
    struct Case {
        const char* xml;
        int starts;
        std::vector<std::string> rows;
    };
    // Without maxactive, three starts fire twice, on clicks 2 and 4, which pick r1 and r3. With
    // maxactive 3, six starts fire four times. With maxactive 0, two starts fire once.
    const Case cases[] = {
        {R"(<o time="1" activateafterclick="r0;r1;r2;r3;r4;r5"/>)", 3, {"r1 2", "r3 4"}},
        {R"(<o time="1" maxactive="3" activateafterclick="r0;r1;r2;r3;r4;r5;r6;r7;r8;r9"/>)",
         3,
         {"r1 2", "r3 4", "r5 6"}},
        {R"(<o time="1" maxactive="3" activateafterclick="r0;r1;r2;r3;r4;r5;r6;r7;r8;r9"/>)",
         6,
         {"r1 2", "r3 4", "r5 6", "r7 8"}},
        {R"(<o time="1" maxactive="0" activateafterclick="r0;r1;r2;r3"/>)", 2, {"r1 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TTimerObject timer;
        ClickCounter listener;
        StartAndRun(timer, listener, c.xml, c.starts, 1.0f);
        EXPECT_EQ(listener.rows, c.rows);
        EXPECT_EQ(listener.clicks, int(c.rows.size()));
        // Here activations equals the number of firings.
        EXPECT_EQ(timer.activations, int(c.rows.size()));
    }
}

TEST(TimerObjectTest, AFiringPostsItsFlagsRowAndHandsOutItsTool) {
    TTimerObject timer;
    ClickCounter listener;
    timer.listener = &listener;
    // An executer that names nothing leaves the handing out to the timer alone.
    Load(timer, R"(<o time="0.5" maxactive="1" flags="tick;ding;tock;dong"
                      tools="hammer,true;saw,true;nail,true;axe,true" exe="none"/>)");
    // GivenToolNames is process-wide, so it is cleared before and after to keep names from other
    // tests out.
    GivenToolNames().clear();
    for (int i = 0; i < 2; ++i) {
        timer.OnToolApplied(0, 0, 0);
        Advance(timer, 0.5f, 1);
    }
    // Like rows, flags and tools are taken at every second entry: ding and dong, saw and axe.
    EXPECT_EQ(listener.messages, (std::vector<std::string>{"ding", "dong"}));
    EXPECT_EQ(GivenToolNames(), (std::vector<std::string>{"saw", "axe"}));
    GivenToolNames().clear();
}

TEST(TimerObjectTest, AnActiveTimerStartsAtLoadAndIgnoresStartsWhileRunning) {
    TTimerObject timer;
    ClickCounter listener;
    timer.listener = &listener;
    Load(timer, R"(<o time="2" active="1" maxactive="2"/>)");
    EXPECT_TRUE(timer.running);
    // A timer with active set starts at load, and that counts as its first activation.
    EXPECT_EQ(timer.activations, 1);
    timer.Update(1.0f);
    timer.OnToolApplied(0, 0, 0);
    // A start while the timer runs is ignored, so activations stays at 1.
    EXPECT_EQ(timer.activations, 1);
    timer.Update(1.0f);
    EXPECT_EQ(listener.clicks, 1);
    // After its 2 s the timer fires once and stops running.
    EXPECT_FALSE(timer.running);
}

// Two clicks a firing: a limit of 3 or 4 clicks allows two firings.
TEST(TimerObjectTest, AtItsClickLimitItRunsWithoutFiring) {
    struct Case {
        const char* xml;
        int firings;
        int32_t clicks;
    };
    // Five starts of 1.5 s each. Firings stop once the click counter reaches the limit, 1 or 3,
    // and 4 also stops at 3. The timer still starts again, so activations are one more than
    // firings and it is left running.
    const Case cases[] = {
        {R"(<o time="1" maxactive="9" maxclicks="1"/>)", 1, 1},
        {R"(<o time="1" maxactive="9" maxclicks="3"/>)", 2, 3},
        {R"(<o time="1" maxactive="9" maxclicks="4"/>)", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TTimerObject timer;
        ClickCounter listener;
        StartAndRun(timer, listener, c.xml, 5, 1.5f);
        EXPECT_EQ(listener.clicks, c.firings);
        EXPECT_EQ(timer.clickCounter, c.clicks);
        EXPECT_TRUE(timer.running);
        EXPECT_EQ(timer.activations, c.firings + 1);
    }
}

} // namespace
