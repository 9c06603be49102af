/*
 * Tests for reading timelines from XML. ReadFirst parses the text with TinyXML and hands its root
 * element to ReadTimeline. The checks cover how one keyframe's attributes become its kind,
 * zero-based frame, time and argument, and the defaults a bare timeline gets. They also cover how
 * labels become jump arguments, how the length in seconds follows from the frame time and keyframe
 * times, and what BuildDefaultTimeline builds for a given frame count.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "engine/render/timeline.h"

using namespace KS50;

namespace {

// The first "timeline" element of the text, read.
TKeyFramedAnimationRef ReadFirst(const std::string& xml) {
    // When the text does not parse, the root is null: the EXPECT records a failure naming the
    // text, and the caller gets null, so its ASSERT_TRUE stops the test.
    TiXmlDocument document;
    document.Parse(xml.c_str());
    const TiXmlElement* element = document.RootElement();
    EXPECT_NE(element, nullptr) << xml;
    return element ? ReadTimeline(*element) : nullptr;
}

} // namespace

// Each case wraps one keyframe in a bare timeline. Frames are one-based in the XML and zero-based
// once read (frame="3" gives 2, and a missing or empty frame gives 0). Jump and switch keyframes
// keep frame 0 even with frame="4". Lua wins over comment, and an empty jumpto with
// switchtotimeline gives a timeline switch. Only lowercase "pause" is kKeyFramePause: "Pause"
// reads as 0, and an empty or missing time reads as kKeyFrameDefault.
TEST(Timeline, KeyFrameAttributes) {
    struct Case {
        const char* attributes;
        TKeyFrameKind kind;
        int32_t frame, time;
        const char* argument;
    };
    const Case cases[] = {
        {R"(frame="3" time="120")", TKeyFrameKind::Frame, 2, 120, ""},
        {R"(frame="2" lua="x = 1")", TKeyFrameKind::Lua, 1, kKeyFrameDefault, "x = 1"},
        {R"(frame="4" jumpto="5")", TKeyFrameKind::Jump, 0, kKeyFrameDefault, "5"},
        {R"(frame="4" jumpto="" switchtotimeline="idle")", TKeyFrameKind::SwitchTimeline, 0,
         kKeyFrameDefault, "idle"},
        {R"(frame="6" comment="wave" time="100")", TKeyFrameKind::Comment, 5, 100, "wave"},
        {R"a(lua="go()" comment="ignored")a", TKeyFrameKind::Lua, 0, kKeyFrameDefault, "go()"},
        {R"(frame="" time="80")", TKeyFrameKind::None, 0, 80, ""},
        {R"(frame="1" time="pause")", TKeyFrameKind::Frame, 0, kKeyFramePause, ""},
        {R"(frame="1" time="Pause")", TKeyFrameKind::Frame, 0, 0, ""},
        {R"(frame="1" time="")", TKeyFrameKind::Frame, 0, kKeyFrameDefault, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto timeline =
            ReadFirst(std::string("<timeline><keyframe ") + c.attributes + "/></timeline>");
        ASSERT_TRUE(timeline);
        ASSERT_EQ(timeline->GetKeyFrames().GetSize(), 1);
        const T2dKeyFrame& keyFrame = timeline->GetKeyFrames()[0];
        EXPECT_EQ(keyFrame.kind, c.kind);
        EXPECT_EQ(keyFrame.frame, c.frame);
        EXPECT_EQ(keyFrame.time, c.time);
        EXPECT_STREQ(keyFrame.argument.CStr(), c.argument);
    }
}

// With no name and no frametime the timeline is "main" with frame time 0, so its two default-timed
// keyframes give a length of 0.
TEST(Timeline, ATimelineWithoutAttributesIsMainWithFrameTimeZero) {
    auto timeline = ReadFirst(R"(<timeline><keyframe frame="1"/><keyframe frame="2"/></timeline>)");
    ASSERT_TRUE(timeline);
    EXPECT_STREQ(timeline->GetName().CStr(), "main");
    EXPECT_EQ(timeline->GetFrameTime(), 0);
    EXPECT_EQ(timeline->GetKeyFrames().GetSize(), 2);
    EXPECT_FLOAT_EQ(timeline->GetLength(), 0.0f);
}

// The non-keyframe "other" element is skipped, which leaves five keyframes. The jump's label
// "loop" becomes "0;loop", the index of the labelled keyframe and then the label. The 0.14 s
// equals the first keyframe's default 40 ms plus the second's 100 ms, so the comment's 500 ms and
// the pause add nothing to the length.
TEST(Timeline, ReadsLabelsResolvesJumpsAndComputesTheLength) {
    auto timeline = ReadFirst(R"(
        <timeline name="swim" frametime="40">
          <keyframe frame="1" name="loop"/>
          <keyframe frame="2" time="100"/>
          <keyframe comment="half way" time="500"/>
          <keyframe time="pause"/>
          <keyframe jumpto="loop"/>
          <other frame="9"/>
        </timeline>)");
    ASSERT_TRUE(timeline);
    EXPECT_STREQ(timeline->GetName().CStr(), "swim");
    EXPECT_EQ(timeline->GetFrameTime(), 40);
    ASSERT_EQ(timeline->GetKeyFrames().GetSize(), 5);
    EXPECT_STREQ(timeline->GetKeyFrames()[0].name.CStr(), "loop");
    EXPECT_STREQ(timeline->GetKeyFrames()[4].argument.CStr(), "0;loop");
    EXPECT_FLOAT_EQ(timeline->GetLength(), 0.14f);
}

// Twelve frames at the default 50 ms give 12 × 50 = 600 ms, or 0.6 s, while zero frames give an
// empty timeline of length 0.
TEST(Timeline, TheDefaultTimelineShowsEveryFrameForFiftyMilliseconds) {
    auto timeline = BuildDefaultTimeline(12);
    EXPECT_STREQ(timeline->GetName().CStr(), "main");
    EXPECT_EQ(timeline->GetFrameTime(), 50);
    ASSERT_EQ(timeline->GetKeyFrames().GetSize(), 12);
    for (int32_t i = 0; i < 12; ++i) {
        const T2dKeyFrame& keyFrame = timeline->GetKeyFrames()[i];
        EXPECT_EQ(keyFrame.kind, TKeyFrameKind::Frame);
        EXPECT_EQ(keyFrame.frame, i);
        EXPECT_EQ(keyFrame.time, kKeyFrameDefault);
    }
    EXPECT_FLOAT_EQ(timeline->GetLength(), 0.6f);
    EXPECT_FLOAT_EQ(BuildDefaultTimeline(0)->GetLength(), 0.0f);
}
