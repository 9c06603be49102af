/*
 * Tests of TEffector, which TGameSpace::LoadEffector reads from effector elements. Each key
 * element adds a point to the channel its id names: x, y, a for angle, o for alpha. LinkEffector
 * gives an object the first effector whose name equals the object's effectorName and sets that
 * effector's target. An effector with no target does not advance even when updated. Run advances
 * every effector in fixed steps, and the tests check interpolated and truncated values, holding
 * after the last key, the play and loop attributes, and the values used when an attribute is empty
 * or unreadable.
 */
#include "game/scenes/effector.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "game/objects/object.h"
#include "game/scenes/gamespace.h"

namespace {

// A scene space holding the effectors of the text, and one object placed at
// (7, 8), angle 0.5, alpha 0.25 that names the effector "e".
class EffectorTest : public testing::Test {
protected:
    // Sets the object's fields after parsing, so every test starts from 7, 8, 0.5 and 0.25. The
    // ASSERT inside this void helper only leaves Load, not the test. Tests that load more than
    // once clear space.effectors first.
    void Load(const std::string& effectors) {
        TiXmlDocument document;
        document.Parse(("<s>" + effectors + "</s>").c_str());
        ASSERT_NE(document.RootElement(), nullptr);
        space.LoadEffector(document.RootElement());
        object.effectorName = "e";
        object.x = 7;
        object.y = 8;
        object.angle = 0.5f;
        object.alpha = 0.25f;
    }
    // Updates every effector of the space the way linked objects drive them.
    void Run(float seconds, float step = 0.25f) {
        // The 1e-4 margin keeps float sums from adding one step too many: Run(0.375f, 0.125f) runs
        // at t 0, 0.125 and 0.25, so three steps, and Run(0.5f) runs two steps of 0.25.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            for (const auto& effector : space.effectors)
                effector->Update(step);
    }

    TGameSpace space;
    TObject object;
};

} // namespace

// After 0.375 s, x from 0 to 10 over one second is 3.75 and is stored as 3. y is -3.75 and becomes
// -3. Alpha from 1 to 0 reaches 0.625.
TEST_F(EffectorTest, KeysDriveTheirFieldsTruncatingPositions) {
    Load(R"(<effector name="e">
              <key id="x" time="0" value="0"/><key id="x" time="1" value="10"/>
              <key id="y" time="0" value="0"/><key id="y" time="1" value="-10"/>
              <key id="a" time="0" value="0"/><key id="a" time="1" value="1"/>
              <key id="o" time="0" value="1"/><key id="o" time="1" value="0"/>
            </effector>)");
    LinkEffector(object, space.effectors);
    Run(0.375f, 0.125f);
    EXPECT_EQ(object.x, 3) << "3.75 toward zero";
    EXPECT_EQ(object.y, -3) << "-3.75 toward zero";
    EXPECT_FLOAT_EQ(object.angle, 0.375f) << "radians as given";
    EXPECT_FLOAT_EQ(object.alpha, 0.625f) << "0 to 1 as given";
}

// Ids are matched exactly: "X", "" and "xx" make no channel. Only "o" is active, and half a second
// of 0 to 1 gives alpha 0.5.
TEST_F(EffectorTest, OnlyExactIdsMakeChannels) {
    Load(R"(<effector name="e">
              <key id="X" time="0" value="50"/><key id="X" time="1" value="60"/>
              <key id="" time="0" value="50"/><key id="xx" time="1" value="60"/>
              <key id="o" time="0" value="0"/><key id="o" time="1" value="1"/>
            </effector>)");
    const TEffector& effector = *space.effectors[0];
    EXPECT_FALSE(effector.channels[TEffector::kX].active);
    EXPECT_FALSE(effector.channels[TEffector::kY].active);
    EXPECT_FALSE(effector.channels[TEffector::kAngle].active);
    EXPECT_TRUE(effector.channels[TEffector::kAlpha].active);
    LinkEffector(object, space.effectors);
    Run(0.5f);
    EXPECT_FLOAT_EQ(object.alpha, 0.5f);
    EXPECT_EQ(object.x, 7) << "only the alpha changes";
    EXPECT_EQ(object.y, 8);
    EXPECT_FLOAT_EQ(object.angle, 0.5f);
}

// Of two effectors named "e" only the first is linked, and the second keeps a null target; "E"
// differs by case. An object with an empty effectorName or an unknown name links to nothing.
TEST_F(EffectorTest, LinkingTakesTheFirstOfAName) {
    Load(R"(<effector name="e"/><effector name="e"/><effector name="E"/>)");
    LinkEffector(object, space.effectors);
    EXPECT_EQ(object.effector, space.effectors[0].get());
    EXPECT_EQ(space.effectors[0]->target, &object);
    EXPECT_EQ(space.effectors[1]->target, nullptr);

    TObject unnamed, other;
    other.effectorName = "wind";
    LinkEffector(unnamed, space.effectors);
    LinkEffector(other, space.effectors);
    EXPECT_EQ(unnamed.effector, nullptr);
    EXPECT_EQ(other.effector, nullptr);
}

TEST_F(EffectorTest, OneThatNoObjectNamesIsNeverUpdated) {
    Load(R"(<effector name="wind"><key id="x" time="0" value="0"/><key id="x" time="1" value="9"/>
            </effector>)");
    LinkEffector(object, space.effectors);
    // An elapsed time of 0 after half a second of Run shows that Update skips an effector with no
    // target.
    ASSERT_EQ(space.effectors[0]->target, nullptr);
    Run(0.5f);
    EXPECT_EQ(space.effectors[0]->channels[TEffector::kX].track.tween.elapsed, 0.0f);
    EXPECT_EQ(object.x, 7);
}

// "loop" is the pass count of the tracks, and 1 and 0 both play the keys once.
TEST_F(EffectorTest, LoopedOrNotTheKeysPlayOnceAndHoldTheLast) {
    // "true" and "false" give the same run. x goes 0 to 100 over 1 s, so it is 50 at 0.5 s and
    // held at 100 at 1.5 s. Alpha runs over 2 s, so at 1.5 s it is 0.75, and it reaches 1 only
    // later.
    for (const char* loop : {"true", "false"}) {
        SCOPED_TRACE(loop);
        space.effectors.clear();
        Load(std::string(R"(<effector name="e" loop=")") + loop +
             R"("><key id="x" time="0" value="0"/><key id="x" time="1" value="100"/>
                <key id="o" time="0" value="0"/><key id="o" time="2" value="1"/></effector>)");
        LinkEffector(object, space.effectors);
        Run(0.5f);
        EXPECT_EQ(object.x, 50);
        Run(1.0f);
        EXPECT_EQ(object.x, 100) << "held after its pass";
        EXPECT_TRUE(space.effectors[0]->channels[TEffector::kX].track.finished);
        EXPECT_FLOAT_EQ(object.alpha, 0.75f) << "each channel keeps its own time";
        Run(10.0f);
        EXPECT_EQ(object.x, 100);
        EXPECT_FLOAT_EQ(object.alpha, 1.0f);
        EXPECT_TRUE(space.effectors[0]->channels[TEffector::kAlpha].track.finished);
    }
}

// With play false not even the first key's 20 is written; the object keeps its loaded values.
TEST_F(EffectorTest, WithoutPlayItNeverMovesItsObject) {
    Load(R"(<effector name="e" play="false">
              <key id="x" time="0" value="20"/><key id="x" time="1" value="30"/>
              <key id="o" time="0" value="1"/><key id="o" time="1" value="0"/></effector>)");
    LinkEffector(object, space.effectors);
    Run(2.0f);
    EXPECT_EQ(object.x, 7);
    EXPECT_FLOAT_EQ(object.alpha, 0.25f);
}

// After 0.25 s x is 25. Stop marks the track finished, and a further second changes nothing.
TEST_F(EffectorTest, StopHoldsTheValues) {
    Load(R"(<effector name="e"><key id="x" time="0" value="0"/><key id="x" time="1" value="100"/>
            </effector>)");
    LinkEffector(object, space.effectors);
    Run(0.25f);
    space.effectors[0]->Stop();
    Run(1.0f);
    EXPECT_EQ(object.x, 25);
    EXPECT_TRUE(space.effectors[0]->channels[TEffector::kX].track.finished);
}

// An empty play, loop, time or value takes the default, so the first case moves 0 to 10 in one
// second. Unreadable text gives false for play and loop, so the track never starts and x stays 7.
// The 3e9 to -3e9 segment over 1e30 s barely moves in one second, and the value written saturates
// at the largest int32.
TEST_F(EffectorTest, BadAttributeValuesTakeTheDefaults) {
    struct Case {
        const char* xml;
        bool loop;
        bool running; // started at load
        int32_t xAfterOneSecond;
    };
    const Case cases[] = {
        {R"(<effector name="e" play="" loop=""><key id="x" time="" value=""/>
              <key id="x" time="1" value="10"/></effector>)",
         true, true, 10},
        {R"(<effector name="e" play="maybe" loop="often"><key id="x" time="a" value="b"/>
              <key id="x" time="1" value="10"/></effector>)",
         false, false, 7},
        {R"(<effector name="e"><key id="x" time="0" value="1e999"/>
              <key id="x" time="1" value="-1e999"/></effector>)",
         true, true, 0}, // the end of a segment between infinities is no number
        {R"(<effector name="e" loop="0"><key id="x" time="0" value="3e9"/>
              <key id="x" time="1e30" value="-3e9"/></effector>)",
         false, true, 2147483647},
        // One key never runs; the idle track's value is written.
        {R"(<effector name="e"><key id="x" time="-5" value="1"/></effector>)", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        space.effectors.clear();
        Load(c.xml);
        ASSERT_EQ(space.effectors.size(), 1u);
        const TEffector& effector = *space.effectors[0];
        EXPECT_EQ(effector.loop, c.loop);
        EXPECT_EQ(effector.channels[TEffector::kX].started, c.running);
        LinkEffector(object, space.effectors);
        Run(1.0f);
        EXPECT_EQ(object.x, c.xAfterOneSecond);
    }
}
