// Sound and music lists: cross-fades stepped by hand; tracks that end on the loopback device.

#include "game/presentation/musicplaylist.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

#include "tests/game/presentation/soundfixture.h"

namespace {

// A list of the document's elements with the name; sounds loaded when `load`.
template <typename List>
std::unique_ptr<List> MakeList(const std::string& xml, const std::string& element, bool load) {
    // The document is destroyed when this function returns, so the list must read what it needs
    // from the root element inside its constructor.
    TiXmlDocument document;
    document.Parse(xml.c_str());
    return std::make_unique<List>(document.RootElement(), element, load);
}

// Two tracks whose sounds are not loaded: the list fades them all the same.
std::unique_ptr<TMusicPlayList> SilentTracks() {
    // Both entries have only an id and no file name, so the tests drive the fade logic without any
    // audio data.
    return MakeList<TMusicPlayList>("<s><music id='A'/><music id='B'/></s>", "music", false);
}

// Steps of a quarter second, which add up without rounding.
void Step(TMusicPlayList& list, float seconds, float dt = 0.25f) {
    // The half-step margin sets the number of updates to the nearest whole count. For seconds 2.5
    // and dt 0.25, done runs 0 to 2.25 (ten updates) and stops at 2.5, since 2.5 is not below
    // 2.375. Zero seconds gives no update.
    for (float done = 0.0f; done < seconds - dt / 2; done += dt)
        list.Update(dt);
}

// Updates reach the sound layer, which opens on first use: it goes with the test.
class MusicPlayListTest : public testing::Test {
protected:
    // Each test frees the manager so the next test starts with a fresh one.
    void TearDown() override { TAlSoundManager::FreeInstance(); }
};

} // namespace

// The rise is linear from level 0 over five seconds, so 2.5 s gives 2.5 / 5 = 0.5. An unknown name
// returns false and leaves the current track as it was.
TEST_F(MusicPlayListTest, ATrackOnAnIdleListRisesToFullInFiveSeconds) {
    auto list = SilentTracks();
    EXPECT_TRUE(list->Play("A"));
    EXPECT_EQ(list->current->id, "A");
    Step(*list, 2.5f);
    EXPECT_NEAR(list->fade.value, 0.5f, 1e-4);
    Step(*list, 2.5f);
    EXPECT_FLOAT_EQ(list->fade.value, 1.0f);
    EXPECT_FALSE(list->fade.running);
    EXPECT_FALSE(list->Play("C")) << "a name the list does not hold";
    EXPECT_EQ(list->current->id, "A");
}

// B waits in next while A falls from 1 at the same five-second rate. After 4.75 s the level is 1 −
// 4.75 / 5 = 0.05. On the last step B becomes current, next is cleared, and the level restarts at
// 0.
TEST_F(MusicPlayListTest, AnotherTrackFadesTheFirstOutThenRisesOverFiveSeconds) {
    auto list = SilentTracks();
    list->Play("A");
    Step(*list, 5.0f);
    list->Play("B");
    EXPECT_EQ(list->next->id, "B");
    Step(*list, 4.75f);
    EXPECT_EQ(list->current->id, "A");
    EXPECT_NEAR(list->fade.value, 0.05f, 1e-4);
    Step(*list, 0.25f);
    ASSERT_TRUE(list->current);
    EXPECT_EQ(list->current->id, "B");
    EXPECT_FALSE(list->next);
    EXPECT_FLOAT_EQ(list->fade.value, 0.0f);
    Step(*list, 5.0f);
    EXPECT_FLOAT_EQ(list->fade.value, 1.0f);
}

// Three seconds of fade-out leave 1 − 3 / 5 = 0.4. Replaying A drops the pending B and rises back
// at the same rate, so the remaining 0.6 takes 0.6 × 5 = 3 s.
TEST_F(MusicPlayListTest, TheSameTrackDuringItsFadeOutRisesBackWithoutANextTrack) {
    auto list = SilentTracks();
    list->Play("A");
    Step(*list, 5.0f);
    list->Play("B");
    Step(*list, 3.0f); // level 0.4
    EXPECT_NEAR(list->fade.value, 0.4f, 1e-4);
    list->Play("A");
    EXPECT_FALSE(list->next);
    EXPECT_NEAR(list->fade.duration, 3.0f, 1e-4);
    Step(*list, 3.0f);
    EXPECT_FLOAT_EQ(list->fade.value, 1.0f);
    EXPECT_EQ(list->current->id, "A");
}

// The fade-out length scales with the current level: 0.2 × 5 = 1 s. When it ends, current is
// cleared. PlayTrack(false) restarts from the first entry, and a list with no entries returns
// false.
TEST_F(MusicPlayListTest, StopFadesOutByTheLevelAndIdleStopDoesNothing) {
    auto list = SilentTracks();
    list->Stop();
    EXPECT_FALSE(list->fade.running);
    list->Play("A");
    Step(*list, 1.0f); // level 0.2
    list->Stop();
    EXPECT_NEAR(list->fade.duration, 1.0f, 1e-4);
    Step(*list, 1.0f);
    EXPECT_FALSE(list->current);
    EXPECT_TRUE(list->PlayTrack(false));
    EXPECT_EQ(list->current->id, "A") << "the first track";
    auto empty = MakeList<TMusicPlayList>("<s/>", "music", false);
    EXPECT_FALSE(empty->PlayTrack(true));
}

// Pause is ignored while no track is current. While paused, two seconds of updates leave the level
// at 0.2, and after resuming it goes on to 0.4.
TEST_F(MusicPlayListTest, PauseFreezesTheFadeUntilResumed) {
    auto list = SilentTracks();
    list->Pause(true);
    EXPECT_FALSE(list->paused) << "nothing to pause without a track";
    list->Play("A");
    Step(*list, 1.0f);
    list->Pause(true);
    Step(*list, 2.0f);
    EXPECT_NEAR(list->fade.value, 0.2f, 1e-4);
    list->Pause(false);
    Step(*list, 1.0f);
    EXPECT_NEAR(list->fade.value, 0.4f, 1e-4);
}

// A volume above 1 is held at 1. At full fade level the track's volume equals the list volume,
// 0.5.
TEST_F(MusicPlayListTest, TheListVolumeScalesTheLevel) {
    auto list = SilentTracks();
    list->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(list->volume, 1.0f);
    list->SetVolume(0.5f);
    list->Play("A");
    Step(*list, 5.0f);
    EXPECT_FLOAT_EQ(list->current->volume, 0.5f);
}

// The device tests use real Ogg tones rendered through the loopback device.
class PlayListDeviceTest : public soundtest::SoundFixture {};

// Both tones last 0.3 s. After 0.2 s B still plays. By 0.5 s B has ended, and the list wraps from
// its last entry to the first, A, starting at level 0. A lasts 0.3 s too, so by 0.9 s it has ended
// and B follows again.
TEST_F(PlayListDeviceTest, ALastTrackThatEndsIsFollowedByTheFirst) {
    WriteTone("one", 0.3);
    WriteTone("two", 0.3);
    auto list = MakeList<TMusicPlayList>(
        "<s><music id='A' name='one' streamed='false'/><music id='B' name='two'/></s>", "music",
        true);
    list->Play("B");
    std::vector<float> out;
    // Each step pumps the sound layer before the list's update. Run then renders that step's
    // audio.
    auto update = [&](float dt) {
        TAlSoundManager::Instance()->Pump();
        list->Update(dt);
    };
    Run(2, 0.1, update, out);
    EXPECT_TRUE(list->IsPlaying("B"));
    Run(3, 0.1, update, out);
    ASSERT_TRUE(list->current);
    EXPECT_EQ(list->current->id, "A");
    EXPECT_TRUE(list->IsPlaying("A"));
    EXPECT_NEAR(list->fade.value, 0.0f, 0.05f) << "it starts from level 0";
    Run(4, 0.1, update, out);
    EXPECT_EQ(list->current->id, "B") << "A ended and B followed it";
}

// An entry's volume is its base volume times the list's: 0.8 × 0.5 = 0.4. Id matching is
// case-sensitive. Pause hides both sounds from IsPlaying, and Stop after resuming ends both.
TEST_F(PlayListDeviceTest, ASoundListPlaysEntriesByIdAtTheirBaseVolumeTimesTheList) {
    WriteTone("one", 0.5);
    auto list = MakeList<TSoundPlayList>(
        "<s><sound id='a' name='one' volume='0.8' streamed='false'/><sound id='b' name='one' "
        "loop='-1'/></s>",
        "sound", true);
    list->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(list->entries[0]->volume, 0.4f);
    EXPECT_TRUE(list->Play("a"));
    EXPECT_TRUE(list->Play("b"));
    EXPECT_FALSE(list->Play("A")) << "ids match exactly";
    EXPECT_TRUE(list->IsPlaying("a"));
    EXPECT_TRUE(list->IsPlaying("b"));
    list->Pause(true);
    EXPECT_FALSE(list->IsPlaying("a"));
    list->Pause(false);
    list->Stop();
    EXPECT_FALSE(list->IsPlaying("a"));
    EXPECT_FALSE(list->IsPlaying("b"));
}
