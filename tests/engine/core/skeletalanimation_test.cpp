// Skeletal animations: sampling keys at one rate, the clamped time, channel
// look-up by exact name, and the message round trip.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/skeletalanimation.h"
#include "engine/core/skeletalanimation.pb.h"
#include "tests/engine/core/core3dfixture.h"

namespace {

using namespace KS50;
using core3d::AxisAngle;
using core3d::ExpectNear;

// The rotation step is small enough that the keys never wrap around.
constexpr float kStep = 0.1f; // radians about z per key

// Key k: a turn of k steps about z, translation (k, 2k, 0), scale (1 + k, 1, 1).
TAnimationChannel Channel(const char* name, int keys) {
    // With keys = 0 all three key vectors stay empty, which is how the "Empty" channel is made.
    TAnimationChannel channel;
    channel.name = name;
    for (int k = 0; k < keys; ++k) {
        channel.rotations.push_back(AxisAngle(TVec3(0, 0, 1), k * kStep));
        channel.translations.push_back(TVec3(k, 2.0f * k, 0));
        channel.scales.push_back(TVec3(1.0f + k, 1, 1));
    }
    return channel;
}

// Every field starts at 9, so a failed Evaluate that writes nothing can be told apart from a real
// sample.
struct TSample {
    TVec4 rotation{9, 9, 9, 9};
    TVec3 translation{9, 9, 9};
    TVec3 scale{9, 9, 9};
};

bool Evaluate(const TSkeletalAnimation& animation, const char* name, float time, TSample& out) {
    return animation.Evaluate(name, time, out.rotation, out.translation, out.scale);
}

// What key position p (between keys) gives for Channel's keys.
void ExpectKeyPosition(const TSample& sample, float p) {
    ExpectNear(sample.rotation, AxisAngle(TVec3(0, 0, 1), p * kStep));
    ExpectNear(sample.translation, TVec3(p, 2.0f * p, 0));
    ExpectNear(sample.scale, TVec3(1.0f + p, 1, 1));
}

class SkeletalAnimation : public core3d::Core3dTest {};

// The rate is keys per second of length, 11 / 1, and the key position is time × rate. For example,
// 0.5 s gives 5.5. Time is clamped to [0, length], and positions past key 10 hold the last key.
TEST_F(SkeletalAnimation, ElevenKeysOverOneSecondAreReadAtRateEleven) {
    const TSkeletalAnimation animation("walk", {Channel("Hips", 11)}, 1.0f);
    EXPECT_FLOAT_EQ(animation.GetKeyRate(), 11.0f);
    struct Case {
        float time;
        float keyPosition;
    };
    const Case cases[] = {
        {0.5f, 5.5f},   // halfway between keys 5 and 6
        {0.95f, 10.0f}, // p = 10.45: the last key is held
        {2.0f, 10.0f},  // read as the length
        {-1.0f, 0.0f},  // read as 0
        {0.0f, 0.0f},   {1.0f / 11.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        TSample sample;
        ASSERT_TRUE(Evaluate(animation, "Hips", c.time, sample));
        ExpectKeyPosition(sample, c.keyPosition);
    }
}

// With one key per channel the rate is 0, so the key position is always 0, whatever the time or
// the length of 2.
TEST_F(SkeletalAnimation, OneKeyPerChannelGivesThatKeyAtEveryTimeAndRateZero) {
    TAnimationChannel still = Channel("Hips", 1);
    still.translations[0] = TVec3(3, 4, 5);
    const TSkeletalAnimation animation("pose", {still, Channel("Head", 1)}, 2.0f);
    EXPECT_EQ(animation.GetKeyRate(), 0.0f);
    for (float time : {-1.0f, 0.0f, 0.7f, 2.0f, 50.0f}) {
        TSample sample;
        ASSERT_TRUE(Evaluate(animation, "Hips", time, sample));
        ExpectNear(sample.translation, TVec3(3, 4, 5));
    }
}

// "One" has a single key and is passed over. "Four" sets the rate to 4 / 2 s = 2, although "Ten"
// has more keys.
TEST_F(SkeletalAnimation, TheRateComesFromTheFirstChannelWithTwoKeys) {
    const TSkeletalAnimation animation(
        "a", {Channel("One", 1), Channel("Four", 4), Channel("Ten", 10)}, 2.0f);
    EXPECT_FLOAT_EQ(animation.GetKeyRate(), 2.0f);
    // Every channel is read at that rate: key 1 of "Ten" stands at 0.5 s.
    TSample sample;
    ASSERT_TRUE(Evaluate(animation, "Ten", 0.5f, sample));
    ExpectKeyPosition(sample, 1.0f);
}

// Key 1 is the negation of a 0.5 rad turn. Halfway must be a 0.25 rad turn, not the long way
// round. The result is compared after normalising, and up to its sign.
TEST_F(SkeletalAnimation, OppositeRotationsTakeTheShorterArc) {
    TAnimationChannel channel = Channel("Hips", 2);
    channel.rotations[0] = TVec4(0, 0, 0, 1);
    channel.rotations[1] = -AxisAngle(TVec3(0, 0, 1), 0.5f); // same turn, other sign
    const TSkeletalAnimation animation("a", {channel}, 1.0f);
    TSample sample;
    ASSERT_TRUE(Evaluate(animation, "Hips", 0.25f, sample)); // p = 0.5
    TVec4 rotation = sample.rotation;
    rotation.Normalize();
    EXPECT_NEAR(std::fabs(Dot(rotation, AxisAngle(TVec3(0, 0, 1), 0.25f))), 1.0f, 1e-5f);
}

// Two channels share the name "Hips". The first one wins, and the second channel's (7, 7, 7) is
// never read.
TEST_F(SkeletalAnimation, ChannelsAreFoundByTheirExactNameAndTheFirstOneWins) {
    TAnimationChannel second = Channel("Hips", 1);
    second.translations[0] = TVec3(7, 7, 7);
    const TSkeletalAnimation animation("a", {Channel("Hips", 1), second}, 1.0f);
    TSample sample;
    ASSERT_TRUE(Evaluate(animation, "Hips", 0.0f, sample));
    ExpectNear(sample.translation, TVec3(0, 0, 0));

    TSample untouched;
    // The look-up is case sensitive, an empty name matches nothing, and a failed Evaluate writes
    // none of its outputs.
    EXPECT_FALSE(Evaluate(animation, "hips", 0.0f, untouched));
    EXPECT_FALSE(Evaluate(animation, "", 0.0f, untouched));
    ExpectNear(untouched.translation, TVec3(9, 9, 9));
    ExpectNear(untouched.rotation, TVec4(9, 9, 9, 9));
}

// Zero, negative, NaN and infinite lengths all give rate 0, so every time reads key 0.
TEST_F(SkeletalAnimation, ALengthThatIsNotPositiveHoldsKeyZero) {
    for (float length : {0.0f, -1.0f, NAN, INFINITY}) {
        SCOPED_TRACE(length);
        const TSkeletalAnimation animation("a", {Channel("Hips", 3)}, length);
        EXPECT_EQ(animation.GetKeyRate(), 0.0f);
        for (float time : {-1.0f, 0.0f, 0.5f, 3.0f}) {
            TSample sample;
            ASSERT_TRUE(Evaluate(animation, "Hips", time, sample));
            ExpectKeyPosition(sample, 0.0f);
        }
    }
}

TEST_F(SkeletalAnimation, IdentitiesAndLength) {
    const auto animation =
        std::make_shared<TSkeletalAnimation>("a", std::vector<TAnimationChannel>{}, 1.5f);
    EXPECT_STREQ(animation->GetClassName(), "TSkeletalAnimation");
    EXPECT_EQ(animation->GetLoadState(), kAssetLoaded);
    // DoLoad succeeds on an animation that is already loaded.
    EXPECT_TRUE(animation->DoLoad());
    EXPECT_EQ(animation->GetLength(), 1.5f);
    for (TClassId id : {TSkeletalAnimation::ClassId(), T3dAnimation::ClassId(),
                        TAnimation::ClassId(), TAsset::ClassId()}) {
        EXPECT_TRUE(animation->IsA(id));
        EXPECT_TRUE(animation->IsKindOf(id));
    }
    // A null class id matches nothing.
    EXPECT_FALSE(animation->IsA(nullptr));
}

TEST_F(SkeletalAnimation, SavedAndReadBackItKeepsEverything) {
    TAnimationChannel head = Channel("Head", 3);
    // This key is not unit length (its length is about 0.975). Comparing with tolerance 0 shows
    // that saving and reading keep the values as they are, unnormalised.
    head.rotations[2] = TVec4(0.1f, 0.2f, 0.3f, 0.9f);
    const TSkeletalAnimation original("walk", {Channel("Hips", 11), head}, 1.25f);
    KsProtoBuf::SkeletalAnimation message;
    original.SaveToMessage(message);
    ASSERT_TRUE(message.IsInitialized());

    const TSkeletalAnimationRef copy = TSkeletalAnimation::CreateFromMessage("m/x", message);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), KString("walk"));
    EXPECT_EQ(copy->GetLength(), 1.25f);
    ASSERT_EQ(copy->GetChannels().size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        const TAnimationChannel& a = original.GetChannels()[c];
        const TAnimationChannel& b = copy->GetChannels()[c];
        EXPECT_EQ(a.name, b.name);
        ASSERT_EQ(a.rotations.size(), b.rotations.size());
        for (size_t k = 0; k < a.rotations.size(); ++k) {
            ExpectNear(b.rotations[k], a.rotations[k], 0);
            ExpectNear(b.translations[k], a.translations[k], 0);
            ExpectNear(b.scales[k], a.scales[k], 0);
        }
    }
    // Reading the message back registers the copy under the container name "m/x<walk>".
    EXPECT_EQ(manager->Find("m/x<walk>"), copy);
}

TEST_F(SkeletalAnimation, SavingReusesTheChannelsAMessageHolds) {
    KsProtoBuf::SkeletalAnimation message;
    // A channel already in the message is overwritten in place, not kept ahead of the saved ones,
    // so exactly two channels remain.
    message.add_channels()->set_bone("old");
    TSkeletalAnimation("a", {Channel("Hips", 2), Channel("Head", 2)}, 1.0f).SaveToMessage(message);
    ASSERT_EQ(message.channels_size(), 2);
    EXPECT_EQ(message.channels(0).bone(), "Hips");
    EXPECT_EQ(message.channels(0).rotations_size(), 2);
}

TEST_F(SkeletalAnimation, ChannelsWithMissingKeysAreDroppedWithALogLine) {
    KsProtoBuf::SkeletalAnimation message;
    TSkeletalAnimation(
        "a", {Channel("Good", 2), Channel("Empty", 0), Channel("Short", 2), Channel("Thin", 2)},
        1.0f)
        .SaveToMessage(message);
    // Channel 2 is "Short", which loses a scale, and channel 3 is "Thin", which loses a
    // translation. With "Empty" having no keys at all, three channels are dropped, one log line
    // each.
    message.mutable_channels(2)->mutable_scales()->RemoveLast();
    message.mutable_channels(3)->mutable_translations()->RemoveLast();

    const TSkeletalAnimationRef animation = TSkeletalAnimation::CreateFromMessage("m", message);
    ASSERT_EQ(animation->GetChannels().size(), 1u);
    EXPECT_EQ(animation->GetChannels()[0].name, KString("Good"));
    EXPECT_EQ(CountInLog("dropped"), 3);
    TSample sample;
    // A dropped channel cannot be evaluated at all.
    EXPECT_FALSE(Evaluate(*animation, "Short", 1.0f, sample));
}

} // namespace
