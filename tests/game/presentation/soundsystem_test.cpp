// The game's sound system over "sounds.xml", on the loopback device.

#include "game/presentation/soundsystem.h"

#include <gtest/gtest.h>

#include "tests/game/presentation/soundfixture.h"

using soundtest::kRate;

namespace {

// The system is shut down before the fixture frees the sound layer beneath it.
class SoundSystemTest : public soundtest::SoundFixture {
protected:
    void TearDown() override {
        TSoundSystem::Shutdown();
        SoundFixture::TearDown();
    }
    // The XML is written into the temporary folder and loaded with the "::" path prefix, as the
    // other loads here are.
    void Load(const std::string& xml) {
        m_folder.Write("sounds.xml", xml);
        TSoundSystem::Instance()->Load("::" + (m_folder / "sounds.xml"));
    }
};

} // namespace

// Only the voice and sound elements form sound lists; "other" makes none, so there are two.
// PlaySound plays "hi" from the sound list and leaves the voice list's entry silent. PlayMusic
// fails because no music list holds the id.
TEST_F(SoundSystemTest, ANameInBothSoundListsPlaysFromSoundOnly) {
    WriteTone("tone", 0.5);
    Load("<x><voice id='hi' name='tone' streamed='false'/><sound id='hi' name='tone' "
         "streamed='false'/><other id='hi' name='tone'/></x>");
    TSoundSystem* system = TSoundSystem::Instance();
    ASSERT_EQ(system->soundLists.size(), 2u);
    EXPECT_TRUE(system->PlaySound("hi"));
    EXPECT_TRUE(system->soundLists["sound"]->IsPlaying("hi"));
    EXPECT_FALSE(system->soundLists["voice"]->IsPlaying("hi"));
    EXPECT_TRUE(system->IsSoundPlaying("hi"));
    EXPECT_FALSE(system->PlaySound("nothing"));
    EXPECT_FALSE(system->PlayMusic("hi"));
}

// Volumes set before Load still reach the lists. Index 0 selects the sound list and index 1 the
// voice list. Entries take their list's volume, and changing the voice list leaves the sound list
// at 0.3.
TEST_F(SoundSystemTest, VolumesSetBeforeLoadingApplyToTheirListsOnly) {
    TSoundSystem* system = TSoundSystem::Instance();
    system->SetSoundVolume(0.3f, 0);
    system->SetMusicVolume(0.6f);
    Load("<x><sound id='s'/><voice id='v'/><music id='m'/></x>");
    EXPECT_FLOAT_EQ(system->soundLists["sound"]->volume, 0.3f);
    EXPECT_FLOAT_EQ(system->soundLists["sound"]->entries[0]->volume, 0.3f);
    EXPECT_FLOAT_EQ(system->soundLists["voice"]->volume, 1.0f);
    EXPECT_FLOAT_EQ(system->soundLists["voice"]->entries[0]->volume, 1.0f);
    EXPECT_FLOAT_EQ(system->musicLists["music"]->volume, 0.6f);
    system->SetSoundVolume(0.5f, 1);
    EXPECT_FLOAT_EQ(system->soundLists["voice"]->volume, 0.5f);
    EXPECT_FLOAT_EQ(system->soundLists["sound"]->volume, 0.3f);
}

// The music and music1 elements form two music lists. An unknown list name changes neither.
// Starting music1 plays its first entry, b.
TEST_F(SoundSystemTest, MusicListsPlayByNameAndAnUnknownListDoesNothing) {
    Load("<x><music1 id='b'/><music id='a'/><music1 id='a'/></x>");
    TSoundSystem* system = TSoundSystem::Instance();
    system->PlayMusicList("nolist", false);
    EXPECT_FALSE(system->musicLists["music"]->current);
    EXPECT_FALSE(system->musicLists["music1"]->current);
    system->PlayMusicList("music1", false);
    EXPECT_EQ(system->musicLists["music1"]->current->id, "b");
    // Both lists hold "a", but only the list named music starts it, and music1 keeps playing b.
    EXPECT_TRUE(system->PlayMusic("a"));
    EXPECT_EQ(system->musicLists["music"]->current->id, "a") << "\"music\" comes first";
    EXPECT_EQ(system->musicLists["music1"]->current->id, "b");
    // Neither track has risen before StopMusic, so one second of updates is enough for both stops
    // to clear their current tracks.
    system->StopMusic();
    for (int n = 0; n < 10; ++n)
        system->Update(0.1f);
    EXPECT_FALSE(system->musicLists["music"]->current);
    EXPECT_FALSE(system->musicLists["music1"]->current);
}

// A file that cannot be read leaves both list maps empty.
TEST_F(SoundSystemTest, AnUnreadableFileLeavesNoListsAndUpdateStillPumps) {
    TSoundSystem* system = TSoundSystem::Instance();
    system->Load("::" + (m_folder / "missing.xml"));
    EXPECT_TRUE(system->soundLists.empty());
    EXPECT_TRUE(system->musicLists.empty());
    EXPECT_FALSE(system->PlaySound("x"));
    WriteTone("long", 3.5, 2);
    TAlSoundManager* manager = TAlSoundManager::Instance();
    const uint32_t source = manager->Play(manager->Load(AssetPath("long"), true), 1.0f, false);
    std::vector<float> out;
    // Only the system's Update runs between renders. Sound between 3.1 and 3.2 s therefore shows
    // that the update still pumps the streamed source.
    Run(
        33, 0.1, [&](float dt) { system->Update(dt); }, out);
    EXPECT_TRUE(manager->IsPlaying(source));
    EXPECT_GT(soundtest::Rms(out, kRate * 31 / 10, kRate / 10), 0.1) << "the third chunk plays";
}

// Every entry in the demo file must have a buffer. The sound "removecoll" is expected to play the
// decoded chime.
TEST_F(SoundSystemTest, TheDemoSoundsLoadWholeAndPlayTheirDecodedSamples) {
    platform::SetCurrentFolder(QX_SOURCE_DIR);
    TSoundSystem* system = TSoundSystem::Instance();
    system->Load("::" QX_SOURCE_DIR "/assets/sounds.xml");
    ASSERT_EQ(system->soundLists.count("sound"), 1u);
    for (const auto& entry : system->soundLists["sound"]->entries)
        EXPECT_NE(entry->buffer, 0u) << entry->id;
    for (const auto& [name, list] : system->musicLists)
        for (const auto& entry : list->entries)
            EXPECT_NE(entry->buffer, 0u) << entry->id;
    const std::vector<int16_t> decoded =
        soundtest::Decode(QX_SOURCE_DIR "/assets/sounds/chime.ogg");
    ASSERT_TRUE(system->PlaySound("removecoll"));
    const std::vector<float> out = Render(double(decoded.size()) / kRate + 0.1);
    // Proportional at the entry's volume: the ratio of output to decoded
    // sample is the same wherever the sound is loud.
    double low = 1e9, high = 0.0;
    // Quiet samples below 4000 are skipped, because rounding would skew their ratio. The loud ones
    // must agree within 1% of the highest ratio.
    for (size_t frame = 0; frame < decoded.size(); ++frame) {
        if (std::abs(decoded[frame]) < 4000) continue;
        const double ratio = out[frame * 2] / decoded[frame];
        low = std::min(low, ratio);
        high = std::max(high, ratio);
    }
    EXPECT_GT(low, 0.0);
    EXPECT_LT((high - low) / high, 0.01);
    // The window starts 100 frames past the sound's end and lasts 50 ms; it must be silent.
    EXPECT_LT(soundtest::Rms(out, decoded.size() + 100, kRate / 20), 1e-6) << "then silence";
}

// An unknown name passed to PlayGameSound is ignored. Pause hides the playing sound. After
// Shutdown, Instance returns a system with no lists.
TEST_F(SoundSystemTest, PlayGameSoundPlaysByNameAndShutdownFreesTheLayer) {
    WriteTone("tone", 0.5);
    Load("<x><sound id='ping' name='tone' streamed='false'/></x>");
    PlayGameSound("ping");
    PlayGameSound("unknown");
    EXPECT_TRUE(TSoundSystem::Instance()->IsSoundPlaying("ping"));
    TSoundSystem::Instance()->Pause(true);
    EXPECT_FALSE(TSoundSystem::Instance()->IsSoundPlaying("ping"));
    TSoundSystem::Shutdown();
    EXPECT_TRUE(TSoundSystem::Instance()->soundLists.empty());
}
