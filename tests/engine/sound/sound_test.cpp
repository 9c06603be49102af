/*
 * Tests sound assets loaded through the asset cache from Ogg fixtures: how the options after "?"
 * in a name and a missing extension resolve to a file, group and memory mode, and that the cache
 * keys on the whole name, options included. Missing, vanished or cut files give nothing, or a
 * failed load, with the expected log lines. Two tests cover how pausing meets a fading stop and
 * how a watched looping instance is killed once its sound is dropped. Each test starts with only
 * the Ogg builder registered and gets a fresh asset manager and sound manager.
 */
#include "engine/sound/sound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/assetmanager.h"
#include "engine/base/settingsmap.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/sounddatasource.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanager.h"
#include "tests/engine/sound/soundfixture.h"

namespace {

using KS50::KString;
using KS50::TSound;
using KS50::TSoundRef;

class SoundTest : public SoundFileTest {
protected:
    void SetUp() override {
        SoundFileTest::SetUp();
        // Clearing first means builders left by another test do not carry over; only the Ogg
        // source is registered here.
        KS50::ClearDataSourceBuilders();
        KS50::RegisterOggDataSource();
        m_assets = std::make_unique<KS50::TAssetManager>();
        m_manager = std::make_unique<KS50::TSoundManager>();
        m_tone = WriteTone("tone.ogg", 0.5);
        // Only "odd.wav.ogg" exists on disk, so the name "odd.wav" can resolve only by gaining
        // ".ogg".
        WriteTone("odd.wav.ogg", 0.5);
    }
    void TearDown() override {
        // Restores the setting that the dead-sound test turns on, so it does not reach later
        // tests.
        KS50::SetSetting("warnondeadsound", "0");
        // The sound manager is destroyed before the asset manager, the reverse of their creation.
        m_manager.reset();
        m_assets.reset();
        SoundFileTest::TearDown();
    }

    std::unique_ptr<KS50::TAssetManager> m_assets;
    std::unique_ptr<KS50::TSoundManager> m_manager;
    KString m_tone;
};

TEST_F(SoundTest, NameOptionsAndResolvedFiles) {
    struct Case {
        const char* name;
        const char* file; // resolved, below the working folder
        int32_t group;
        bool inMemory;
    };
    // As these cases expect, "group=" takes a leading number ("2x" gives 2, "a" gives 0),
    // "inmemory" counts wherever it stands, and a name without an extension still finds the ".ogg"
    // file.
    const Case cases[] = {
        {"tone.ogg", "tone.ogg", 0, false},
        {"tone.ogg?group=1", "tone.ogg", 1, false},
        {"tone.ogg?inmemory&group=2", "tone.ogg", 2, true},
        {"tone.ogg?group=2xinmemory", "tone.ogg", 2, true},
        {"tone.ogg?group=a", "tone.ogg", 0, false},
        {"tone", "tone.ogg", 0, false},
        {"odd.wav", "odd.wav.ogg", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSoundRef sound = TSound::Get(EnginePath(c.name), true);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetName(), EnginePath(c.file));
        EXPECT_EQ(sound->GetGroup(), c.group);
        EXPECT_EQ(sound->IsInMemory(), c.inMemory);
        EXPECT_EQ(sound->GetLoadState(), KS50::kAssetLoaded);
        // Every fixture here is a 0.5 second tone, so each case must report that length.
        EXPECT_NEAR(sound->GetDuration(), 0.5f, 1e-3f);
    }
}

TEST_F(SoundTest, CachedUnderTheWholeName) {
    const TSoundRef plain = TSound::Get(m_tone, true);
    const TSoundRef grouped = TSound::Get(m_tone + "?group=1", true);
    EXPECT_EQ(TSound::Get(m_tone, true), plain);
    // Even with false as the second argument, a name already cached returns the same object.
    EXPECT_EQ(TSound::Get(m_tone + "?group=1", false), grouped);
    EXPECT_NE(plain, grouped);
    EXPECT_EQ(grouped->GetGroup(), 1);
}

TEST_F(SoundTest, NoFileGivesNothingAndNoMessage) {
    EXPECT_FALSE(TSound::Get(EnginePath("absent.ogg"), true));
    // Neither an absent file nor an empty name yields an object, and neither writes a line
    // mentioning TSound.
    EXPECT_FALSE(TSound::Get("", true));
    EXPECT_EQ(LogLinesWith("TSound"), 0);
}

TEST_F(SoundTest, PlayOnAVanishedFileLogsOnceAndGivesNothing) {
    const KString file = WriteTone("gone.ogg", 0.2);
    // The sound is made directly and its file deleted before the first Play, so loading happens on
    // a file that is gone.
    const TSoundRef sound = TSound::Create("gone", file, 0, false);
    std::filesystem::remove(Native("gone.ogg").CStr());
    EXPECT_FALSE(sound->Play(false, 0.0f));
    // The second Play also fails, yet the loader line appears only once.
    EXPECT_FALSE(sound->Play(false, 0.0f));
    EXPECT_EQ(sound->GetDuration(), 0.0f);
    EXPECT_EQ(LogLinesWith("TSound Loader: No valid sound file found: " + std::string(file.CStr())),
              1);
}

TEST_F(SoundTest, ACorruptFileFailsToLoadWithTheDecoderAndLoaderLines) {
    const std::string ogg =
        testsupport::EncodeOgg(testsupport::MakeTone(440, 0.5, 2, kRate), 2, kRate);
    // Keeps only the first 100 bytes of a valid encoding; Get still returns an object, whose load
    // state is failed.
    const KString path = WriteBytes("cut.ogg", ogg.substr(0, 100));
    const TSoundRef sound = TSound::Get(path, true);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetLoadState(), KS50::kAssetFailed);
    EXPECT_FALSE(sound->Play(false, 0.0f));
    EXPECT_EQ(LogLinesWith("OGG file could not be opened"), 1);
    EXPECT_EQ(LogLinesWith("TSound Loader: No valid sound file found: " + std::string(path.CStr())),
              1);
}

TEST_F(SoundTest, PausingAStoppedInstanceStopsItAgain) {
    const KS50::TSoundInstanceRef instance = TSound::Get(m_tone, true)->Play(true, 0.0f);
    // Stop with 5.0 starts a five second fade; unpausing leaves it fading, while pausing ends it
    // at once.
    instance->Stop(5.0f); // fading out, not done yet
    EXPECT_FALSE(instance->IsDonePlaying());
    instance->SetPaused(false);
    EXPECT_FALSE(instance->IsDonePlaying());
    instance->SetPaused(true);
    EXPECT_TRUE(instance->IsDonePlaying());
}

TEST_F(SoundTest, AWatchedSoundDroppedWhileItLoopsIsKilled) {
    KS50::SetSetting("warnondeadsound", "1");
    TSoundRef sound = TSound::Get(m_tone + "?group=1", true);
    const KS50::TSoundInstanceRef instance = sound->Play(true, 0.0f);
    m_manager->Update();
    EXPECT_FALSE(instance->IsDonePlaying());
    EXPECT_EQ(instance->GetSound(), sound);
    // After this and the reset below no reference to the sound remains, so the instance's link to
    // it reads as empty.
    m_assets->ServiceLoader(); // the loader's own reference goes too
    sound.reset();
    EXPECT_FALSE(instance->GetSound());
    // The instance keeps its own group after its sound is gone.
    EXPECT_EQ(instance->GetGroup(), 1);
    m_manager->Update();
    // Only the test still holds the instance once the manager has killed and released it.
    EXPECT_EQ(instance.use_count(), 1); // the manager let go of it
    EXPECT_EQ(LogLinesWith("notices no owner - calls Kill."), 1);
    // The log line names the sound's path inside the instance's description.
    EXPECT_EQ(LogLinesWith(std::string(":") + m_tone.CStr() + "]::IsDonePlaying()"), 1);
}

} // namespace
