/*
 * Checks TMySoundManager reading sound records from XML, and its music list and playback state,
 * each on a FreshManager of the test's own. Read parses one element and passes it to ReadSound,
 * keeping the returned record. The music tests fill musicList and musicRegistry directly, then
 * inspect musicState, trackIndex and the fade after SetMusicList and PlayMusic.
 */
#include "game/presentation/mysoundmanager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "game/support/shuffle.h"

namespace {

// A manager of the test's own, so that the shared one stays untouched.
class FreshManager : public TMySoundManager {};

std::unique_ptr<TMySoundInfo> Read(const std::string& xml) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    EXPECT_NE(document.RootElement(), nullptr) << xml;
    // The unique_ptr deletes the returned record when the test ends; the manager itself is a
    // temporary.
    return std::unique_ptr<TMySoundInfo>(FreshManager().ReadSound(document.RootElement()));
}

TEST(MySoundManagerTest, ARecordOfANameAloneTakesTheDefaults) {
    const auto record = Read(R"(<sound name="sounds/none"/>)");
    // With no group attribute, the asset name ends in ?group=0.
    EXPECT_EQ(record->assetName, "sounds/none?group=0");
    EXPECT_FALSE(record->sound) << "no such file";
    EXPECT_EQ(record->id, "");
    EXPECT_EQ(record->loopCount, 1);
    EXPECT_EQ(record->volume, 1.0f);
    EXPECT_FALSE(record->run);
    EXPECT_TRUE(record->allowCopies);
    EXPECT_EQ(record->delay, 0.0f);
    EXPECT_TRUE(record->delayLoops.empty());
}

TEST(MySoundManagerTest, EveryAttributeIsKept) {
    // A loop of -1 is kept as given, and delayloops is a comma list read into floats.
    const auto record = Read(R"(<sound name="n" id="bird" loop="-1" run="1" volume="0.25"
        delay="1.5" allowcopies="0" delayloops="0.5,1,2"/>)");
    EXPECT_EQ(record->id, "bird");
    EXPECT_EQ(record->loopCount, -1);
    EXPECT_TRUE(record->run);
    EXPECT_EQ(record->volume, 0.25f);
    EXPECT_EQ(record->delay, 1.5f);
    EXPECT_FALSE(record->allowCopies);
    EXPECT_EQ(record->delayLoops, (std::vector<float>{0.5f, 1.0f, 2.0f}));
}

TEST(MySoundManagerTest, AFreshManagerIsIdleAtFullFade) {
    FreshManager manager;
    // A new manager is idle, with the fade already resting at the music volume.
    EXPECT_EQ(manager.musicState, TMySoundManager::kIdle);
    EXPECT_EQ(manager.fade.value, manager.musicVolume);
    EXPECT_FALSE(manager.fade.running);
}

TEST(MySoundManagerTest, AnEmptyListWithAnEmptyRegistryLeavesTheMusicIdle) {
    FreshManager manager;
    manager.musicState = TMySoundManager::kPlaying;
    manager.trackIndex = 4;
    manager.SetMusicList({}, true);
    EXPECT_TRUE(manager.musicList.empty());
    // With nothing listed and nothing registered, PlayMusic sets the music idle and the track
    // index to 0, whatever they were before.
    manager.PlayMusic(true, true);
    EXPECT_EQ(manager.musicState, TMySoundManager::kIdle);
    EXPECT_EQ(manager.trackIndex, 0);
}

TEST(MySoundManagerTest, AnEmptyListTakesTheRegisteredDefaultTracksInOrder) {
    FreshManager manager;
    // operator[] adds each name with an empty entry. Only music2, music7 and music9 are taken, in
    // that order, whatever order they were added in.
    for (const char* name : {"music7", "music2", "music10", "music9", "other"})
        manager.musicRegistry[name];
    manager.SetMusicList({}, false);
    EXPECT_EQ(manager.musicList, (std::vector<std::string>{"music2", "music7", "music9"}));
    manager.SetMusicList({"a"}, false);
    EXPECT_EQ(manager.musicList, (std::vector<std::string>{"a"})) << "a given list is kept alone";
}

TEST(MySoundManagerTest, TheListIsShuffledByTheProcessGenerator) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h"};
    std::vector<std::string> expected = names;
    // Seeding the same value before each shuffle makes SetMusicList's order match StandardShuffle
    // on the same generator.
    KS50::SeedRand(11);
    StandardShuffle(expected);
    ASSERT_NE(expected, names) << "a seed that moves something";
    FreshManager manager;
    KS50::SeedRand(11);
    manager.SetMusicList(names, true);
    EXPECT_EQ(manager.musicList, expected);
}

TEST(MySoundManagerTest, PlayingAListStartsTheFadeButNoTrackWithoutItsSound) {
    FreshManager manager;
    manager.SetMusicList({"theme", "other"}, false);
    manager.trackIndex = 1;
    // PlayMusic restarts at track 0 and fades from 0 up to musicVolume over kFadeTime. With no
    // sound for theme, no instance starts and trackName stays empty.
    manager.PlayMusic(false, false);
    EXPECT_EQ(manager.musicState, TMySoundManager::kStarting);
    EXPECT_EQ(manager.trackIndex, 0);
    EXPECT_TRUE(manager.fade.running);
    EXPECT_EQ(manager.fade.start, 0.0f);
    EXPECT_EQ(manager.fade.end, manager.musicVolume);
    EXPECT_EQ(manager.fade.duration, TMySoundManager::kFadeTime);
    EXPECT_EQ(manager.musicRegistry.count("theme"), 1u) << "looked up, found empty";
    EXPECT_FALSE(manager.musicInstance);
    EXPECT_EQ(manager.trackName, "");
    // A done event for a sound other than the music instance, here null, is ignored.
    manager.OnSoundEvent(nullptr, KS50::TSoundCallBack::kDone);
    EXPECT_EQ(manager.musicState, TMySoundManager::kStarting) << "not ours: nothing changes";
}

} // namespace
