// Animated textures from their XML and ".anm" descriptions: frames, proxies,
// the sheet, timelines, drawing records and bad files.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assetmanager.h"
#include "engine/base/settingsmap.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/drawparams.h"
#include "engine/render/proxytexture.h"
#include "tests/engine/render/codecfixture.h"
#include "tests/support/animationfixture.h"
#include "tests/support/recordingtexture.h"

namespace {

using namespace KS50;
using namespace testsupport;

// Its record, open to the tests.
class Probe : public TAnimatedTexture {
public:
    using TAnimatedTexture::Data;
    using TAnimatedTexture::TAnimatedTexture;
};

// Turns on the "animreadoldscript" setting and writes the sheet anims/fish.png that the
// descriptions here name. TearDown sets the setting back to an empty value before the base
// teardown runs, so the setting does not outlive the test.
class AnimatedTextures : public CodecTest {
protected:
    void SetUp() override {
        CodecTest::SetUp();
        SetSetting("animreadoldscript", "1");
        Write("anims/fish.png", AnimationSheetPng());
    }
    void TearDown() override {
        SetSetting("animreadoldscript", "");
        CodecTest::TearDown();
    }
    // Builds the Probe itself instead of calling TAnimatedTexture::Get, so the test keeps the
    // concrete type and can reach Data(). LoadNow then loads it at once.
    std::shared_ptr<Probe> LoadProbe(const char* name) {
        auto probe = std::make_shared<Probe>(name);
        probe->LoadNow();
        return probe;
    }

    TAssetManager manager;
};

// Three 8x8 frames side by side on the sheet. Only the middle one sets registration (4, 5), a
// doubling transform and alpha 0.5, so the tests can see what the third frame takes over from it
// and what it does not.
const char* const kThreeFrames = R"(<sequence><img name="fish.png"/><framelist>
    <frame x="0" y="0" w="8" h="8"/>
    <frame x="8" y="0" w="8" h="8" regx="4" regy="5" xform="2 0 0 2 0 0" alpha="0.5"/>
    <frame x="16" y="0" w="8" h="8"/>
    </framelist></sequence>)";

} // namespace

// The file's numbers are any 32-bit values; an edge past the range stops at
// its end instead of wrapping around.
TEST_F(AnimatedTextures, FrameEdgesPastTheIntegerRangeStopAtItsEnd) {
    Write("anims/far.xml", R"(<sequence><img name="fish.png"/><framelist>
        <frame x="2000000000" y="-2000000000" w="2000000000" h="-2000000000"/>
        </framelist></sequence>)");
    const std::shared_ptr<Probe> animation = LoadProbe("::anims/far.xml");
    ASSERT_EQ(animation->GetFrameCount(), 1);
    // x + w gives 4000000000 and y + h gives -4000000000, both outside the int32 range, so right
    // stops at INT32_MAX and bottom at INT32_MIN.
    EXPECT_EQ(animation->GetFrameRect(0), (TRect{2000000000, -2000000000, INT32_MAX, INT32_MIN}));
}

TEST_F(AnimatedTextures, TwelveFramesLoadAlikeFromXmlAndBothAnmVersions) {
    Write("anims/fish.xml", AnimationXml());
    Write("anims/one.anm", AnimationAnm(1));
    Write("anims/two.anm", AnimationAnm(2));
    // The XML and both .anm versions must give the same frames, proxies, timeline and width; the
    // trace names the source that failed.
    for (const char* name : {"::anims/fish.xml", "::anims/one.anm", "::anims/two.anm"}) {
        SCOPED_TRACE(name);
        const TTextureRef texture = TAnimatedTexture::Get(name, true);
        ASSERT_TRUE(texture);
        auto& animation = static_cast<TAnimatedTexture&>(*texture);
        ASSERT_EQ(animation.GetLoadState(), kAssetLoaded);
        ASSERT_EQ(animation.GetFrameCount(), kAnimationFrames);
        for (int32_t i = 0; i < kAnimationFrames; ++i) {
            // Each frame i is also registered as a proxy texture named from the description and i,
            // and every proxy targets the one shared sheet.
            const TTextureRef proxy = FindTexture(FrameTextureName(name, i));
            ASSERT_TRUE(proxy) << i;
            EXPECT_EQ(static_cast<TProxyTexture&>(*proxy).GetTarget(), animation.GetSheet());
            EXPECT_EQ(animation.GetFrameRect(i),
                      (TRect{AnimationFrameX(i), AnimationFrameY(i), AnimationFrameX(i) + 8,
                             AnimationFrameY(i) + 8}));
        }
        // Index kAnimationFrames is one past the last frame, so no proxy exists for it: there is
        // exactly one proxy per frame.
        EXPECT_FALSE(FindTexture(FrameTextureName(name, kAnimationFrames)));
        const TKeyFramedAnimationRef main = animation.GetTimeline("main");
        ASSERT_TRUE(main);
        EXPECT_FLOAT_EQ(main->GetLength(), 0.6f);
        EXPECT_EQ(main->GetTexture(), texture);
        EXPECT_EQ(animation.GetWidth(), 8);
        // A second Get with the flag false must return the same object instead of building a new
        // one.
        EXPECT_EQ(TAnimatedTexture::Get(name, false), texture) << "cached";
    }
    // Only the XML carries commands: the jump names its target key frame.
    const TTextureRef texture = TAnimatedTexture::Get("::anims/fish.xml", true);
    const auto& xml = static_cast<TAnimatedTexture&>(*texture);
    // The two command keys are the last two of the 14 key frames, at indexes 12 and 13.
    TKeyFrameList& keys = xml.GetTimeline("main")->GetKeyFrames();
    ASSERT_EQ(keys.GetSize(), 14);
    EXPECT_EQ(keys[12].kind, TKeyFrameKind::Jump);
    EXPECT_STREQ(keys[12].argument.CStr(), "6;loop");
    EXPECT_EQ(keys[13].kind, TKeyFrameKind::SwitchTimeline);
    EXPECT_STREQ(keys[13].argument.CStr(), "other");
    EXPECT_TRUE(xml.GetTimeline("other"));
    // A clean load of all three sources writes no log line.
    EXPECT_EQ(LogLines(), 0) << Log();
}

TEST_F(AnimatedTextures, OptionsNameTheProxiesAndReachTheSheet) {
    Write("anims/fish.xml", AnimationXml());
    // The options after '?' go different ways: the proxy names keep only norotate, while the
    // sheet's name adds noqueue and keeps both norotate and slow.
    const TTextureRef texture = TAnimatedTexture::Get("::anims/fish.xml?norotate,slow", true);
    ASSERT_TRUE(texture);
    auto& animation = static_cast<TAnimatedTexture&>(*texture);
    ASSERT_EQ(animation.GetFrameCount(), kAnimationFrames);
    EXPECT_TRUE(FindTexture("::anims/fish.xml?norotate[0]"));
    EXPECT_TRUE(FindTexture("::anims/fish.xml?norotate[11]"));
    EXPECT_STREQ(animation.GetSheet()->GetName().CStr(), "::anims/fish.png?noqueue,norotate,slow");
    EXPECT_TRUE(animation.IsNoRotate());
    EXPECT_TRUE(animation.IsSlow());
}

TEST_F(AnimatedTextures, FramesTakeThePreviousRegistrationAndTransform) {
    Write("anims/three.xml", kThreeFrames);
    const auto probe = LoadProbe("::anims/three.xml");
    ASSERT_EQ(probe->GetLoadState(), kAssetLoaded);
    // Data() is the protected record that Probe exposes; frames holds what each frame element
    // resolved to.
    const auto& frames = probe->Data().frames;
    // Frame 0 has no earlier frame to take from, so its registration is 0 and it has no transform.
    EXPECT_EQ(frames[0].regX, 0);
    EXPECT_FALSE(frames[0].HasTransform());
    // Frame 2 gives no regx, regy or xform, yet reports 4, 5 and a 2x scale taken from frame 1.
    // Its alpha falls back to 1 rather than 0.5, so alpha is not carried forward.
    EXPECT_EQ(frames[2].regX, 4);
    EXPECT_EQ(frames[2].regY, 5);
    EXPECT_EQ(frames[2].transform[0], 2.0f);
    EXPECT_EQ(frames[2].transform[3], 2.0f);
    EXPECT_EQ(frames[2].alpha, 1.0f);
}

// The frame's transform acts first, about its registration point, and its
// alpha multiplies the caller's.
TEST_F(AnimatedTextures, FramesDrawAboutTheirRegistrationPoint) {
    Write("anims/three.xml", kThreeFrames);
    const auto probe = LoadProbe("::anims/three.xml");
    // One 8x8 recording texture replaces all three frame textures, so every draw lands in its list
    // whichever frame is current.
    auto recorder = std::make_shared<RecordingTexture>(8, 8);
    probe->Data().frameTextures.assign(3, recorder);
    probe->SetCurrentFrame(1);
    probe->Draw(TDrawParams(TVec2(100.0f, 50.0f), 0.5f, 1.0f, 0));
    ASSERT_EQ(recorder->draws.size(), 1u);
    const TDrawParams& drawn = recorder->draws[0];
    EXPECT_TRUE(drawn.flags & TDrawParams::kPivotOffset);
    EXPECT_EQ(drawn.pivot.x, 4.0f);
    EXPECT_EQ(drawn.pivot.y, 5.0f);
    // The point (1, 1) is doubled by frame 1's transform and then moved by the draw position: 100
    // + 2 = 102 and 50 + 2 = 52.
    EXPECT_EQ(TransformPoint(TVec2(1.0f, 1.0f), drawn.transform).x, 102.0f);
    EXPECT_EQ(TransformPoint(TVec2(1.0f, 1.0f), drawn.transform).y, 52.0f);
    // The caller's alpha of 0.5 times frame 1's alpha of 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(drawn.alpha, 0.25f);
    // A caller's own pivot stays.
    TDrawParams pivoted(TVec2(0.0f, 0.0f), 1.0f, 1.0f, TDrawParams::kPivotOffset);
    pivoted.pivot = TVec2(1.0f, 2.0f);
    probe->Draw(pivoted);
    // The pivot y stays at the caller's 2 instead of frame 1's registration of 5.
    EXPECT_EQ(recorder->draws.back().pivot.y, 2.0f);
    // -1 hides it; the frame count is no frame and is ignored.
    probe->SetCurrentFrame(-1);
    probe->SetCurrentFrame(3);
    EXPECT_EQ(probe->GetCurrentFrame(), -1);
    // Drawing while hidden records nothing, so the list still holds only the two draws above, and
    // the width reads 0.
    probe->Draw(TDrawParams(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0));
    EXPECT_EQ(recorder->draws.size(), 2u);
    EXPECT_EQ(probe->GetWidth(), 0);
}

TEST_F(AnimatedTextures, BadXmlDescriptionsFailWithTheirLine) {
    // The line names the file between its two parts; a file that does not
    // parse is named by the XML reader alone.
    const struct {
        const char* name;
        const char* xml;
        const char* before;
        const char* after;
    } cases[] = {
        {"empty", "", "Cannot read ", ": Error document empty"},
        {"noimg", "<sequence/>", "Animation ", " does not contain an img node"},
        {"nolist", "<sequence><img/></sequence>", "Animation ",
         " does not contain a framelist node"},
        {"noframes", "<sequence><img/><framelist/></sequence>", "Animation ",
         " does not contain any frames!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("anims/") + c.name + ".xml", c.xml);
        const std::string name = std::string("::anims/") + c.name + ".xml";
        const TTextureRef texture = TAnimatedTexture::Get(name.c_str(), true);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetLoadState(), kAssetFailed);
        EXPECT_EQ(texture->GetWidth(), 0);
        // The expected text is before + asset name + after, for example "Animation
        // ::anims/noimg.xml does not contain an img node".
        EXPECT_NE(Log().find(c.before + name + c.after), std::string::npos) << Log();
    }
    // Each of the four broken descriptions logs exactly one line.
    EXPECT_EQ(LogLines(), 4);
}

// Lengths and counts are checked against the bytes left.
TEST_F(AnimatedTextures, BadAnmFilesFailWithOneLine) {
    // Writes the ANIM tag, a 0, the version, two empty strings and the IMGN tag followed by four
    // zero ints. Each case below appends the part that breaks the file.
    const auto header = [](int32_t version) {
        AnmWriter out;
        out.Tag("ANIM").Int(0).Int(version).Str("").Str("").Tag("IMGN").Int(0).Int(0).Int(0).Int(0);
        return out;
    };
    const std::string full = AnimationAnm(2);
    // negativecount and hugecount give a FRMS count that is negative or far beyond the bytes left.
    // hugestring gives a string length of 0x7FFFFFF0 with nothing behind it. cut drops the last 30
    // bytes of a good file. negativeanchors ends its one frame with -5. wrongtag changes the first
    // tag.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"negativecount", header(2).Str("fish.png").Str("").Tag("FRMS").Int(-1).bytes},
        {"hugecount", header(2).Str("fish.png").Str("").Tag("FRMS").Int(0x7FFFFFFF).bytes},
        {"hugestring", header(2).Int(0x7FFFFFF0).bytes},
        {"cut", full.substr(0, full.size() - 30)},
        {"negativeanchors", header(2)
                                .Str("fish.png")
                                .Str("")
                                .Tag("FRMS")
                                .Int(1)
                                .Int(0)
                                .Int(0)
                                .Int(0)
                                .Int(0)
                                .Int(8)
                                .Int(8)
                                .Float(1)
                                .Float(0)
                                .Float(0)
                                .Float(0)
                                .Float(0)
                                .Float(0)
                                .Float(0)
                                .Str("")
                                .Int(-5)
                                .bytes},
        {"wrongtag", "ANIX" + full.substr(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("anims/") + c.name + ".anm", c.bytes);
        const std::string name = std::string("::anims/") + c.name + ".anm";
        const TTextureRef texture = TAnimatedTexture::Get(name.c_str(), true);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetLoadState(), kAssetFailed);
    }
    // Six bad files, six lines: each failure logs once.
    EXPECT_EQ(LogLines(), 6) << Log();
    EXPECT_NE(Log().find("Animation ::anims/hugecount.anm is not a valid .anm file"),
              std::string::npos);
    // A frame count of 0 is a file without frames, not a bad one.
    Write("anims/none.anm", header(2).Str("fish.png").Str("").Tag("FRMS").Int(0).bytes);
    const TTextureRef none = TAnimatedTexture::Get("::anims/none.anm", true);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetLoadState(), kAssetLoaded);
}

TEST_F(AnimatedTextures, NamesWithoutADescriptionOrWithAMissingMaskGiveNothing) {
    Write("anims/fish.xml", AnimationXml());
    // A name with no description file gives a null reference, not a texture in the failed state.
    EXPECT_FALSE(TAnimatedTexture::Get("::anims/missing.xml", true));
    // A mask option naming a missing image also gives null, even though fish.xml exists.
    EXPECT_FALSE(TAnimatedTexture::Get("::anims/fish.xml?mask=::anims/nomask.png", true));
    EXPECT_TRUE(TAnimatedTexture::Get("::anims/fish?mask=::anims/fish.png", true));
    // The lookup lowercases the path and adds .xml before the options, so "::Anims/Fish?slow"
    // resolves to the written fish.xml with "?slow" kept.
    EXPECT_STREQ(FindAnimationSource("::Anims/Fish?slow").CStr(), "::anims/fish.xml?slow");
    // The folder runs up to the last '/' or '\' before the '?', so the slash in "x/y" is ignored.
    // A bare name gives an empty folder.
    EXPECT_STREQ(AssetFolder("a/b\\c.xml?x/y").CStr(), "a/b\\");
    EXPECT_STREQ(AssetFolder("c.xml").CStr(), "");
}
