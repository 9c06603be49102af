/*
 * Tests of TGameSpace, the base of scenes. The first tests cover the music list and its start
 * flag, counted visits with a one-time init, time keeping, the mini-game close message, and
 * loading the scene's common file and its effectors. SceneSoundTest runs the engine's real
 * TSoundManager over a loopback device and writes Ogg clips to a temporary folder, whose paths are
 * passed with a "::" prefix. Playback is judged by the peak of output rendered on demand, so each
 * test shows audibly whether a sound record was loaded, found, looped, scaled or stopped.
 */
#include "game/scenes/gamespace.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assethooks.h"
#include "engine/assets/assetmanager.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/sound.h"
#include "engine/sound/sounddatasource.h"
#include "engine/sound/soundinstancedata.h"
#include "engine/sound/soundmanager.h"
#include "game/presentation/mysoundmanager.h"
#include "game/scenes/effector.h"
#include "game/scenes/roommessage.h"
#include "platform/audio/device.h"
#include "tests/support/oggwriter.h"
#include "tests/support/tempfolder.h"

namespace {

// The rate for the device, the clips and the render lengths: 0.05 s of output is 2205 frames.
constexpr int kRate = 44100;

class CountingSpace : public TGameSpace {
public:
    // Counts calls, so the test can check that entering three times runs InitOnce just once.
    void InitOnce() override { ++inits; }
    int inits = 0;
};

// Parses the text and hands its root to the call.
template <typename Call> void WithElement(const std::string& xml, Call call) {
    // The ASSERT only leaves this helper, so when the text does not parse the call is skipped but
    // the test goes on.
    TiXmlDocument document;
    document.Parse(xml.c_str());
    ASSERT_NE(document.RootElement(), nullptr) << xml;
    call(document.RootElement());
}

TEST(GameSpaceTest, EnteringTwiceRunsInitOnceOnceAndHandsOverTheMusic) {
    CountingSpace space;
    WithElement(R"(<m music="a, ,b," StartMusicNow="1"/>)",
                [&](TiXmlElement* e) { space.LoadMusic(e); });
    TMySoundManager& manager = TMySoundManager::Instance();
    // The manager is a process-wide instance, so its list and state are reset before each visit to
    // see the handover happen again. The list is sorted so the check does not depend on the order
    // the manager keeps.
    for (int visit = 1; visit <= 2; ++visit) {
        manager.musicList.clear();
        manager.musicState = TMySoundManager::kIdle;
        space.Enter();
        space.AddTime(2.5f);
        std::vector<std::string> list = manager.musicList;
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, (std::vector<std::string>{"a", "b"})) << visit;
        EXPECT_EQ(manager.musicState, TMySoundManager::kStarting) << visit;
    }
    // A third Enter raises visits to 3 and sets time back to 0 after the 2.5 s added before, but
    // InitOnce still ran once.
    space.Enter();
    EXPECT_EQ(space.inits, 1);
    EXPECT_EQ(space.visits, 3);
    EXPECT_EQ(space.time, 0.0f);
}

TEST(GameSpaceTest, MusicAttributes) {
    struct Case {
        const char* xml;
        std::vector<std::string> music;
        bool now;
    };
    // Entries are trimmed and blanks dropped. Both "1" and "true" set the flag, but "yes" does
    // not. Each load replaces the earlier "stale" list.
    const Case cases[] = {
        {R"(<m music="a, ,b,"/>)", {"a", "b"}, false},
        {R"(<m music=" one " StartMusicNow="true"/>)", {"one"}, true},
        {R"(<m StartMusicNow="yes"/>)", {}, false},
        {R"(<m music=",,"/>)", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TGameSpace space;
        space.music = {"stale"};
        WithElement(c.xml, [&](TiXmlElement* e) { space.LoadMusic(e); });
        EXPECT_EQ(space.music, c.music);
        EXPECT_EQ(space.startMusicNow, c.now);
    }
}

TEST(GameSpaceTest, CloseMiniGamePostsItsMessageAndResetClearsIt) {
    // The messages are global, so they are reset before and after to keep other tests from seeing
    // this one's message.
    RoomMessages() = RoomMessageGlobals();
    TGameSpace space;
    space.AddTime(1.0f);
    space.CloseMiniGame();
    EXPECT_TRUE(space.miniGameClosing);
    ASSERT_EQ(RoomMessages().waiting.size(), 1u);
    EXPECT_EQ(RoomMessages().waiting[0].name, "closeminigame");
    EXPECT_EQ(RoomMessages().waiting[0].delay, 150);
    // Reset(false) clears both the closing flag and the time set to 1 before.
    space.Reset(false);
    EXPECT_FALSE(space.miniGameClosing);
    EXPECT_EQ(space.time, 0.0f);
    RoomMessages() = RoomMessageGlobals();
}

TEST(GameSpaceTest, UpdateAddsTimeAndTheDefaultsAnswerNothing) {
    TGameSpace space;
    space.Update(0.25f);
    space.Update(0.5f);
    EXPECT_FLOAT_EQ(space.time, 0.75f);
    EXPECT_EQ(space.GetKind(), 0);
    EXPECT_FALSE(space.OnMouseDown(1, 2, nullptr));
    EXPECT_FALSE(space.OnMouseMove(1, 2, nullptr));
    EXPECT_FALSE(space.OnMouseUp(1, 2, nullptr));
    EXPECT_FALSE(space.ShouldClose());
    EXPECT_EQ(space.GetHoveredObject(), nullptr);
    EXPECT_EQ(space.GetLayout(), nullptr);
    space.hintText = "a door";
    EXPECT_EQ(space.GetHintText(), "a door");
}

TEST(GameSpaceTest, LoadCommonReadsFolderAndName) {
    testsupport::TempFolder folder;
    folder.Write("scene.xml", R"(<Scene><Common folder="rooms/menu/" name="menu"/></Scene>)");
    folder.Write("bare.xml", R"(<Scene/>)");
    folder.Write("broken.xml", R"(<Scene><Common folder="x")");
    TGameSpace space;
    // Files that fail to parse or are absent leave file empty. Later, a parse failure keeps the
    // earlier name, while a bare Scene with no Common clears folder and name to "".
    space.LoadCommon("::" + (folder / "broken.xml"));
    space.LoadCommon("::" + (folder / "absent.xml"));
    EXPECT_EQ(space.file, "");
    space.LoadCommon("::" + (folder / "scene.xml"));
    EXPECT_EQ(space.file, "::" + (folder / "scene.xml"));
    EXPECT_EQ(space.folder, "rooms/menu/");
    EXPECT_EQ(space.name, "menu");
    space.LoadCommon("::" + (folder / "broken.xml"));
    EXPECT_EQ(space.name, "menu") << "a file that does not parse changes nothing";
    space.LoadCommon("::" + (folder / "bare.xml"));
    EXPECT_EQ(space.folder, "");
    EXPECT_EQ(space.name, "");
}

TEST(GameSpaceTest, EffectorsAreLoadedInFileOrder) {
    TGameSpace space;
    // Only effector children are taken, and <other/> is skipped, in the order they appear.
    WithElement(R"(<e><effector name="wind"/><other/><effector name="sway" play="false"/></e>)",
                [&](TiXmlElement* e) { space.LoadEffector(e); });
    ASSERT_EQ(space.effectors.size(), 2u);
    EXPECT_EQ(space.effectors[0]->name, "wind");
    EXPECT_EQ(space.effectors[1]->name, "sway");
}

// Scene sounds over the engine's sound manager on a loopback device, whose
// output is rendered on request.
class SceneSoundTest : public testing::Test {
protected:
    // The order matters: hooks and data-source builders are reset and Ogg registered before the
    // managers are made. Both constructors then install themselves as the Instance, as the two
    // ASSERTs check.
    void SetUp() override {
        // The hooks are process-wide. Those a platform leaves behind report
        // "no device" once its renderer is gone, and a sound played before
        // its load has ended would then play silence.
        KS50::SetAssetHooks({});
        KS50::ClearDataSourceBuilders();
        KS50::RegisterOggDataSource();
        m_assets = std::make_unique<KS50::TAssetManager>();
        platform::audio::Result result = platform::audio::kOk;
        auto device = platform::audio::Device::OpenLoopback(kRate, &result);
        ASSERT_TRUE(device);
        m_device = device.get();
        m_manager = std::make_unique<KS50::TSoundManager>(std::move(device));
        ASSERT_EQ(KS50::TAssetManager::Instance(), m_assets.get());
        ASSERT_EQ(KS50::TSoundManager::Instance(), m_manager.get());
        WriteOgg("tone.ogg", testsupport::MakeTone(440.0, 0.1, 2, kRate));
        WriteOgg("silence.ogg", std::vector<int16_t>(kRate / 5, 0));
    }
    // The space goes first, then the sound manager, then the asset manager, so each is released
    // before whatever it loaded through.
    void TearDown() override {
        m_space.reset();
        m_manager.reset();
        m_assets.reset();
    }

    void WriteOgg(const std::string& name, const std::vector<int16_t>& samples) {
        m_folder.Write(name, testsupport::EncodeOgg(samples, 2, kRate));
    }
    std::string Name(const std::string& file) const { return "::" + (m_folder / file); }
    void Load(const std::string& sounds) {
        WithElement("<s>" + sounds + "</s>", [&](TiXmlElement* e) { m_space->LoadSound(e); });
    }
    // The loudest sample in the next seconds of output.
    float Peak(double seconds) {
        m_manager->Update();
        std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
        EXPECT_TRUE(m_device->Render(out.data(), static_cast<int32_t>(out.size() / 2)));
        float peak = 0.0f;
        for (float sample : out)
            peak = std::max(peak, std::abs(sample));
        return peak;
    }

    testsupport::TempFolder m_folder;
    std::unique_ptr<KS50::TAssetManager> m_assets;
    std::unique_ptr<KS50::TSoundManager> m_manager;
    platform::audio::Device* m_device = nullptr;
    // Made with the fixture. Tests that need a fresh table replace it, and TearDown releases it
    // first.
    std::unique_ptr<TGameSpace> m_space = std::make_unique<TGameSpace>();
};

TEST_F(SceneSoundTest, RecordsAreReadWithTheirDefaults) {
    Load(R"(<sound name=")" + Name("tone.ogg") + R"(" id="t"/><other id="o"/>)");
    ASSERT_EQ(m_space->sounds.size(), 1u);
    const TMySoundInfo& record = *m_space->sounds.at("t");
    // The asset name gets "?group=0" appended for the default group 0. The other defaults are one
    // loop, not run, volume 1, no delay and copies allowed.
    EXPECT_EQ(record.assetName, Name("tone.ogg") + "?group=0");
    ASSERT_TRUE(record.sound);
    EXPECT_EQ(record.sound->GetGroup(), 0);
    EXPECT_EQ(record.loopCount, 1);
    EXPECT_FALSE(record.run);
    EXPECT_EQ(record.volume, 1.0f);
    EXPECT_EQ(record.delay, 0.0f);
    EXPECT_TRUE(record.allowCopies);
    EXPECT_TRUE(record.delayLoops.empty());
}

TEST_F(SceneSoundTest, BadAttributeValuesLoadWithoutHarm) {
    struct Case {
        const char* attributes;
        int32_t loop;
        float volume;
        bool run;
        std::vector<float> delayLoops;
    };
    // Empty values keep the defaults and unreadable ones become 0 or false. Out-of-range numbers
    // saturate: loop to the int32 limits and volume to infinity. delayloops entries are trimmed
    // before reading.
    const Case cases[] = {
        {R"(loop="" volume="" run="" delayloops="")", 1, 1.0f, false, {}},
        {R"(loop="x" volume="loud" run="yes" delayloops="a,b")", 0, 0.0f, false, {0.0f, 0.0f}},
        {R"(loop="99999999999999" volume="1e999" run="1")", 2147483647, INFINITY, true, {}},
        {R"(loop="-99999999999999" volume="-3" delayloops="0.5, 1,2")",
         -2147483647 - 1,
         -3.0f,
         false,
         {0.5f, 1.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        m_space = std::make_unique<TGameSpace>();
        Load("<sound id=\"t\" name=\"" + Name("tone.ogg") + "\" " + c.attributes + "/>");
        const TMySoundInfo& record = *m_space->sounds.at("t");
        EXPECT_EQ(record.loopCount, c.loop);
        EXPECT_EQ(record.volume, c.volume);
        EXPECT_EQ(record.run, c.run);
        EXPECT_EQ(record.delayLoops, c.delayLoops);
        // Each case also plays and stops the record, to show that these values do no harm in
        // playback.
        m_space->PlaySound("t"); // any volume is clamped by the engine
        m_space->StopSounds();
    }
    m_space = std::make_unique<TGameSpace>();
    // A bare sound and one with empty name and id both land under "", the later replacing the
    // earlier. It has no sound, and playing it stays silent.
    Load(R"(<sound/><sound name="" id=""/>)");
    ASSERT_EQ(m_space->sounds.size(), 1u) << "both under the empty id";
    EXPECT_FALSE(m_space->sounds.at("")->sound);
    m_space->PlaySound("");
    EXPECT_EQ(Peak(0.05), 0.0f);
}

TEST_F(SceneSoundTest, AnUnknownIdPlaysNothing) {
    Load(R"(<sound name=")" + Name("tone.ogg") + R"(" id="t"/>)");
    // Ids match exactly, so "T" and "" play nothing while "t" sounds.
    m_space->PlaySound("T");
    m_space->PlaySound("");
    EXPECT_EQ(Peak(0.05), 0.0f);
    m_space->PlaySound("t");
    EXPECT_GT(Peak(0.05), 0.1f);
}

TEST_F(SceneSoundTest, LoopsUnlessTheLoopCountIsZero) {
    Load(R"(<sound name=")" + Name("tone.ogg") + R"(" id="default"/>)" + R"(<sound name=")" +
         Name("tone.ogg") + R"(" id="once" loop="0"/>)");
    // loop="0" plays the 0.1 s tone once: after 0.2 s of output the next 0.1 s is silent. The
    // default record is still sounding at 0.3 s, until StopSounds silences it.
    m_space->PlaySound("once");
    Peak(0.2); // the 0.1 s tone and beyond
    EXPECT_EQ(Peak(0.1), 0.0f);
    m_space->PlaySound("default");
    Peak(0.2);
    EXPECT_GT(Peak(0.1), 0.1f) << "still playing after twice its length";
    m_space->StopSounds();
    EXPECT_EQ(Peak(0.1), 0.0f);
}

TEST_F(SceneSoundTest, ALaterRecordOfAnIdReplacesTheEarlier) {
    // Both records use id "x" and the later, silent one wins; had the tone stayed, the peak would
    // be above 0.
    Load(R"(<sound name=")" + Name("tone.ogg") + R"(" id="x"/>)" + R"(<sound name=")" +
         Name("silence.ogg") + R"(" id="x"/>)");
    ASSERT_EQ(m_space->sounds.size(), 1u);
    EXPECT_EQ(m_space->sounds.at("x")->assetName, Name("silence.ogg") + "?group=0");
    m_space->PlaySound("x");
    EXPECT_EQ(Peak(0.05), 0.0f) << "the tone would be heard";
}

TEST_F(SceneSoundTest, RunSoundsStartOnEntry) {
    Load(R"(<sound name=")" + Name("tone.ogg") + R"(" id="t" run="true"/>)");
    // A record with run="true" is silent until Enter starts it.
    EXPECT_EQ(Peak(0.05), 0.0f);
    m_space->Enter();
    EXPECT_GT(Peak(0.05), 0.1f);
}

TEST_F(SceneSoundTest, TheVolumeIsTheRecordsTimesTheGroupsVolume) {
    Load(R"(<sound name=")" + Name("tone.ogg") + R"(" id="full"/>)" + R"(<sound name=")" +
         Name("tone.ogg") + R"(" id="quiet" volume="0.5"/>)");
    m_space->PlaySound("full");
    const float full = Peak(0.05);
    ASSERT_GT(full, 0.1f);
    m_space->StopSounds();
    m_manager->SetGroupVolume(0, 0.8f);
    m_space->PlaySound("quiet");
    const float quiet = Peak(0.05);
    // The engine applies the group's volume to every instance once more.
    const float expected =
        std::pow(10.0f, static_cast<float>(KS50::SoundAttenuation(0.5f * 0.8f * 0.8f)) / 2000.0f);
    EXPECT_NEAR(quiet / full, expected, expected * 0.05f);
}

TEST_F(SceneSoundTest, ReloadFindsTheSoundAgain) {
    Load(R"(<sound name=")" + Name("tone.ogg") + R"(" id="t"/>)");
    const KS50::TSoundRef sound = m_space->sounds.at("t")->sound;
    // After the reference is dropped, ReloadSounds fetches the asset again and gets back the very
    // same TSoundRef it held before.
    m_space->sounds.at("t")->sound.reset();
    m_space->ReloadSounds();
    EXPECT_EQ(m_space->sounds.at("t")->sound, sound);
}

} // namespace
