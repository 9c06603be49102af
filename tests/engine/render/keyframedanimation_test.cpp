/*
 * Exercises TKeyFramedAnimation, a 2D timeline of T2dKeyFrame entries: how each key frame's time
 * resolves against the timeline's frame time, how durations add up to a length in seconds, label
 * lookup, and how Finalize rewrites jump arguments into index and label and computes the length.
 * KeyFrame builds entries and MixedTimeline mixes several kinds in one timeline. Later tests check
 * the weakly held texture, class identity, and that a 2D timeline writes nothing into a skeletal
 * animation message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/skeletalanimation.pb.h"
#include "engine/render/keyframedanimation.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {

// Builds a key frame field by field, with an empty name and argument unless they are given.
T2dKeyFrame KeyFrame(TKeyFrameKind kind, int32_t time, const char* name = "",
                     const char* argument = "") {
    T2dKeyFrame keyFrame;
    keyFrame.kind = kind;
    keyFrame.time = time;
    keyFrame.name = name;
    keyFrame.argument = argument;
    return keyFrame;
}

// Frame time 50: 0.05 + 0.2 + 0 + 0 + 0.05 seconds; the comment is not counted.
TKeyFramedAnimationRef MixedTimeline() {
    auto timeline = std::make_shared<TKeyFramedAnimation>("walk", 50);
    TKeyFrameList& keyFrames = timeline->GetKeyFrames();
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Frame, kKeyFrameDefault, "start"));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Frame, 200));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Jump, 300, "", "start"));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Frame, kKeyFramePause));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::None, kKeyFrameDefault));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Comment, 100));
    return timeline;
}

} // namespace

TEST(KeyFramedAnimation, LengthSumsFrameAndNoneKeyFramesOnly) {
    TKeyFramedAnimationRef timeline = MixedTimeline();
    timeline->ComputeLength();
    EXPECT_FLOAT_EQ(timeline->GetLength(), 0.3f);
    // SetFrameTime alone updates the length: the two default entries now take 0.1 each, giving 0.1
    // + 0.2 + 0.1 = 0.4.
    timeline->SetFrameTime(100);
    EXPECT_FLOAT_EQ(timeline->GetLength(), 0.4f);
    EXPECT_EQ(timeline->GetFrameTime(), 100);
}

TEST(KeyFramedAnimation, ResolvesTimesAndDurations) {
    TKeyFramedAnimation timeline("t", 40);
    struct Case {
        int32_t time, override, expected;
    };
    // Pause resolves to 0, an explicit time wins over the override, a default takes the override,
    // and a default with a default override falls back to the timeline's 40; an explicit 0 stays 0
    // rather than counting as default.
    const Case times[] = {
        {kKeyFramePause, 70, 0},
        {120, 70, 120},
        {kKeyFrameDefault, 70, 70},
        {kKeyFrameDefault, kKeyFrameDefault, 40},
        {0, 70, 0},
    };
    for (const Case& c : times) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.override);
        EXPECT_EQ(timeline.ResolveTime(c.time, c.override), c.expected);
    }
    // Frame, None, Comment and the unlisted kind value 7 last their resolved 90; Jump,
    // SwitchTimeline and Lua take no time. Comment reports 90 here even though the first test's
    // length leaves comments out.
    const std::pair<TKeyFrameKind, int32_t> durations[] = {
        {TKeyFrameKind::Frame, 90},          {TKeyFrameKind::Jump, 0},
        {TKeyFrameKind::SwitchTimeline, 0},  {TKeyFrameKind::Lua, 0},
        {TKeyFrameKind::None, 90},           {TKeyFrameKind::Comment, 90},
        {static_cast<TKeyFrameKind>(7), 90},
    };
    for (const auto& [kind, expected] : durations) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(timeline.GetKeyFrameDuration(KeyFrame(kind, 90), kKeyFrameDefault), expected);
    }
}

TEST(KeyFramedAnimation, FindKeyFrameAnswersTheFirstOfEqualLabels) {
    TKeyFramedAnimation timeline("t", 50);
    timeline.GetKeyFrames().PushBack(KeyFrame(TKeyFrameKind::Frame, 10, "a"));
    timeline.GetKeyFrames().PushBack(KeyFrame(TKeyFrameKind::Frame, 10, "loop"));
    timeline.GetKeyFrames().PushBack(KeyFrame(TKeyFrameKind::Frame, 10, "loop"));
    // The first of two "loop" labels wins; lookup is case-sensitive, and a missing label gives -1.
    EXPECT_EQ(timeline.FindKeyFrame("loop"), 1);
    EXPECT_EQ(timeline.FindKeyFrame("Loop"), -1);
    EXPECT_EQ(timeline.FindKeyFrame("none"), -1);
}

class KeyFramedAnimationLog : public LoggedFileTreeTest {};

TEST_F(KeyFramedAnimationLog, FinalizeRewritesJumpLabelsAsIndexAndLabel) {
    TKeyFramedAnimation timeline("t", 50);
    TKeyFrameList& keyFrames = timeline.GetKeyFrames();
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Frame, 10));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Jump, 0, "", "loop"));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Jump, 0, "", "nowhere"));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Frame, 20, "loop"));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::Jump, 0, "", "2x"));
    keyFrames.PushBack(KeyFrame(TKeyFrameKind::SwitchTimeline, 0, "", "loop"));
    // Finalize resolves each Jump's label to the index of the key frame carrying it.
    timeline.Finalize();
    // "loop" is key frame 3, so the argument becomes "3;loop"; an unknown label gets index 0 and
    // one log line.
    EXPECT_STREQ(keyFrames[1].argument.CStr(), "3;loop");
    EXPECT_STREQ(keyFrames[2].argument.CStr(), "0;nowhere");
    EXPECT_STREQ(keyFrames[4].argument.CStr(), "2x"); // a digit first: an index already
    // SwitchTimeline arguments are left as they are.
    EXPECT_STREQ(keyFrames[5].argument.CStr(), "loop");
    // Finalize also computes the length: 10 + 20 ms of frames, the jumps adding nothing, gives
    // 0.03 seconds.
    EXPECT_FLOAT_EQ(timeline.GetLength(), 0.03f);
    EXPECT_EQ(CountInLog("Frame name not found: nowhere"), 1);
    // Only one such line in all, so the "2x" and SwitchTimeline entries log nothing.
    EXPECT_EQ(CountInLog("Frame name not found"), 1);
}

TEST(KeyFramedAnimation, TheTextureIsHeldWeakly) {
    TKeyFramedAnimation timeline("t", 50);
    EXPECT_FALSE(timeline.GetTexture());
    auto texture = std::make_shared<TKeyFramedAnimation>("stand-in texture", 0);
    timeline.SetTexture(texture);
    EXPECT_EQ(timeline.GetTexture(), texture);
    // Once the last shared owner lets go, GetTexture returns an empty reference.
    texture.reset();
    EXPECT_FALSE(timeline.GetTexture());
}

TEST(KeyFramedAnimation, ClassIdentities) {
    const TKeyFramedAnimation timeline("t", 50);
    const TAnimation& animation = timeline;
    EXPECT_STREQ(animation.GetClassName(), "TKeyFramedAnimation");
    EXPECT_STREQ(timeline.GetName().CStr(), "t");
    for (TClassId id : {TKeyFramedAnimation::ClassId(), T2dAnimation::ClassId(),
                        TAnimation::ClassId(), TAsset::ClassId()}) {
        // IsA and IsKindOf both accept the class's own id and each of its base classes' ids.
        EXPECT_TRUE(animation.IsA(id));
        EXPECT_TRUE(animation.IsKindOf(id));
    }
    // A null class id matches nothing, and a timeline has no target.
    EXPECT_FALSE(animation.IsA(nullptr));
    EXPECT_FALSE(animation.GetTarget());
}

// Only 3D animations have a message form: a timeline leaves the message as it was.
TEST(KeyFramedAnimation, WritesNothingIntoAnAnimationMessage) {
    TKeyFramedAnimation timeline("t", 50);
    timeline.GetKeyFrames().PushBack(T2dKeyFrame{-2, 0, TKeyFrameKind::Frame, {}, {}});
    timeline.Finalize();
    KsProtoBuf::SkeletalAnimation message;
    message.set_name("walk");
    const TAnimation& animation = timeline;
    // Called through the TAnimation base; the name set beforehand survives, and no length or
    // channels appear.
    animation.SaveToMessage(message);
    EXPECT_EQ(message.name(), "walk");
    EXPECT_FALSE(message.has_length());
    EXPECT_EQ(message.channels_size(), 0);
}
