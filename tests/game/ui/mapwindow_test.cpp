/*
 * Tests for the level map screen, run through the screen fixture and its window manager. Show sets
 * the level count of each city, resets progress, picks the record's city and shows a new
 * TMapWindow at once, with the Rings listener attached to its effects. The tests then check the
 * map's level places, its ring, its city buttons, tips, flying rewards and mouse presses against
 * the record and against plain numbers. Tips are found by window id in the manager, so a null
 * result means no tip is open. Each test gets a fresh fixture, so map and rings start empty.
 */
#include "game/ui/mapwindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/presentation/effectchange3one.h"
#include "game/presentation/flyingreward.h"
#include "game/ui/fader.h"
#include "game/ui/mybutton.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/tipwindow.h"
#include "game/ui/windowids.h"
#include "tests/game/ui/screenfixture.h"

namespace {

// The rings the map puts up.
struct Rings : ObjectsManagerListener {
    // dynamic_cast yields null for any other kind of draw object, so only rings are kept, in the
    // order they are added.
    void OnObjectAdded(DrawObject* object) override {
        if (auto* ring = dynamic_cast<EffectChange3One*>(object)) added.push_back(ring);
    }
    std::vector<EffectChange3One*> added;
};

class MapWindowTest : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Starting a level goes through a fader, so the manager is given one before any map is
        // shown.
        TMyWindowManager::Instance()->AddFader(new TFaderShadow());
    }
    // The map of the record's city, shown at once.
    TMapWindow* Show(const std::vector<int>& levelCounts, int32_t city = 0) {
        SetStages(levelCounts);
        TProgress::Instance().Reset();
        Record().m_stage = city;
        map = new TMapWindow();
        // The listener is attached before the screen is shown, so rings added from then on are
        // recorded.
        map->m_effects.listener = &rings;
        TMyWindowManager::Instance()->ShowScreen(map, false, 0);
        return map;
    }
    // Where a tip about the point lies: as one placed there by itself.
    static void ExpectPlacedAt(const TipWindow& tip, int32_t x, int32_t y) {
        // The probe uses the same tip key and is placed by itself at the point. Comparing against
        // it keeps the tip's own placement rules out of the test. Its sound is turned off for the
        // probe only.
        TipWindow probe(GetTipKey(tip.m_tip));
        probe.m_sound = false;
        probe.PlaceAt(x, y);
        EXPECT_EQ(tip.m_x, probe.m_x);
        EXPECT_EQ(tip.m_y, probe.m_y);
    }
    static TipWindow* OpenTip() {
        return static_cast<TipWindow*>(
            TMyWindowManager::Instance()->FindWindow(TipWindow::kWindowId));
    }

    TMapWindow* map = nullptr;
    Rings rings;
};

// "BoardXY" 78, 232; "BoardSpaceWH" 28, 24; places of 100 by 360 / 3.
TEST_F(MapWindowTest, ACityOfNineLevelsFillsARowOfSevenAndTwoPlacesBelow) {
    Show({9, 3});
    ASSERT_EQ(map->m_places.size(), 9u);
    const struct {
        size_t place;
        int32_t x, y;
    } cases[] = {{0, 78, 232}, {1, 206, 232}, {6, 846, 232}, {7, 78, 376}, {8, 206, 376}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const TMapLevelPlace& place = *map->m_places[c.place];
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
        EXPECT_EQ(place.width, 100);
        EXPECT_EQ(place.height, 120);
        EXPECT_EQ(place.starX, 17);
        EXPECT_EQ(place.starY, 92);
    }
}

// The ring sits at the centre of its place: 78 + 100 / 2 and 232 + 120 / 2. Giving level 0 a star
// and rebuilding city 0 adds a second ring on place 1, and place 0 then reads its stars from the
// record.
TEST_F(MapWindowTest, TheRingMarksTheFirstPlaceWithoutStars) {
    Show({3});
    ASSERT_EQ(rings.added.size(), 1u);
    EXPECT_EQ(rings.added[0]->x, 78.0f + 50.0f);
    EXPECT_EQ(rings.added[0]->y, 232.0f + 60.0f);
    EXPECT_EQ(rings.added[0]->cycleLimit, EffectChange3One::kEndless);
    Record().m_levels[0].bestStars = 1;
    map->BuildCity(0);
    ASSERT_EQ(rings.added.size(), 2u);
    EXPECT_EQ(rings.added[1]->x, 206.0f + 50.0f);
    EXPECT_EQ(map->m_places[0]->stars, 1);
}

// The manager is freed after each case, so the next Show starts from a new screen stack.
TEST_F(MapWindowTest, TheCityButtonsStopAtTheFirstAndTheLastCity) {
    const struct {
        int32_t city;
        bool previousOff, nextOff;
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        Show({1, 1, 1}, c.city);
        ASSERT_TRUE(map->m_prevCity && map->m_nextCity);
        EXPECT_EQ(map->m_prevCity->m_disabled, c.previousOff);
        EXPECT_EQ(map->m_nextCity->m_disabled, c.nextOff);
        TMyWindowManager::FreeInstance();
    }
}

// In the middle an arrow would point at a level place, which the tip is not
// about: it has none.
TEST_F(MapWindowTest, NextBeforeTheFirstCityIsDoneShowsTheLockedTipInTheMiddleEvenWhenSeen) {
    // Level 0 is scored but level 1 is not, so city 0 is not done. Tip 12 opens although it is
    // marked as seen, with its centre at (512, 384) and no sound. Once level 1 is scored, a second
    // click moves to city 1 and closes the tip.
    Show({2, 2});
    Record().m_tipsSeen[12] = true;
    Record().m_levels[0].bestScore = 100;
    map->OnClick(-1, nullptr, TMapWindow::kNextCityButton, nullptr);
    TipWindow* tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_tip, 12);
    EXPECT_FALSE(tip->m_arrowShown);
    EXPECT_EQ(tip->m_x + tip->m_width / 2, 512);
    EXPECT_EQ(tip->m_y + tip->m_height / 2, 384);
    EXPECT_FALSE(tip->m_sound);
    EXPECT_EQ(map->m_currentCity, 0);
    Record().m_levels[1].bestScore = 100;
    map->OnClick(-1, nullptr, TMapWindow::kNextCityButton, nullptr);
    EXPECT_EQ(OpenTip(), nullptr) << "the tip closes as the next city comes";
    EXPECT_EQ(map->m_currentCity, 1);
}

// No tip is open after 1.0 seconds, but one is open after 1.6. Tip 10 is placed at (78 + 33, 232 +
// 100), which is (111, 332).
TEST_F(MapWindowTest, TheFirstPlacesTipComesAfterASecondAndAHalf) {
    Show({3});
    map->Update(1.0f);
    EXPECT_EQ(OpenTip(), nullptr);
    map->Update(0.6f);
    TipWindow* tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_tip, 10);
    ExpectPlacedAt(*tip, 78 + 100 / 3, 232 + 120 - 20);
}

// Reward 1 is neither got nor new, so it does not fly. The others are delayed counting back from
// the last one in steps of 4: index 3 at 0, index 2 at 4, index 0 at 8.
TEST_F(MapWindowTest, NewRewardsFlyInFourSecondsApartTheLastFirst) {
    for (int i = 0; i < 4; ++i) {
        auto& reward = GetRewards().emplace_back(CreateReward("scores"));
        reward->m_got = reward->m_new = i != 1;
    }
    Show({1});
    ASSERT_EQ(map->m_rewardPlaces.size(), 4u);
    EXPECT_EQ(map->m_rewardPlaces[1]->m_flying, nullptr);
    const size_t flying[] = {0, 2, 3};
    const float delays[] = {8.0f, 4.0f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(map->m_rewardPlaces[flying[i]]->m_flying, nullptr) << i;
        EXPECT_EQ(map->m_rewardPlaces[flying[i]]->m_flying->delay, delays[i]) << i;
    }
}

// While m_flying is set, entering the place opens nothing. Once it is cleared, the tip becomes the
// top screen, and leaving the place removes it and puts the map back on top.
TEST_F(MapWindowTest, TheRewardTipWaitsForTheFlightsAndLeavesTheMapOnTop) {
    auto& reward = GetRewards().emplace_back(CreateReward("scores"));
    reward->m_got = reward->m_new = true;
    reward->m_completeKey = "RewardDone";
    reward->m_tipX = 300;
    Show({1});
    TRewardPlace* place = map->m_rewardPlaces[0];
    TMyWindowManager* manager = TMyWindowManager::Instance();
    map->OnMouseEnter(place);
    EXPECT_EQ(manager->FindWindow(WindowId::RewardTip), nullptr) << "a reward still flies";
    place->m_flying.reset();
    map->OnMouseEnter(place);
    ASSERT_EQ(manager->GetTopScreen(), map->m_rewardTip.get());
    ASSERT_NE(map->m_rewardTip->m_textLabel, nullptr);
    EXPECT_EQ(map->m_rewardTip->m_textLabel->m_textKey, "RewardDone");
    EXPECT_EQ(map->m_rewardTip->m_x + map->m_rewardTip->m_width / 2, 300)
        << "centred on its point, with no arrow";
    const TSimpleTextImage& text = *map->m_rewardTip->m_textLabel;
    EXPECT_EQ(map->m_rewardTip->m_height, text.m_y + text.m_height + text.m_y)
        << "as tall as its text with the room above it also below";
    map->OnMouseLeave(place);
    EXPECT_EQ(manager->FindWindow(WindowId::RewardTip), nullptr);
    EXPECT_EQ(manager->GetTopScreen(), map);
}

// A release at (20, 20) misses every place, so no fader starts and the level stays -1. The press
// lands on place 0, at its centre (128, 292), but the release at x 384 falls in place 2 (334 to
// 434). The level started is the one under the release, 2.
TEST_F(MapWindowTest, AReleaseOnAPlacePlaysItsLevelAndOutsideEveryPlaceNothing) {
    Show({3, 3});
    TMyWindowManager* manager = TMyWindowManager::Instance();
    map->OnMouseUp(20, 20, TMyWindowManager::kLeftButton);
    EXPECT_EQ(manager->GetActiveFader(), nullptr);
    EXPECT_EQ(Record().m_level, -1);
    map->OnMouseDown(128, 292, TMyWindowManager::kLeftButton);
    EXPECT_TRUE(map->m_places[0]->pressed);
    map->OnMouseUp(384, 292, TMyWindowManager::kLeftButton);
    EXPECT_FALSE(map->m_places[0]->pressed);
    EXPECT_EQ(Record().m_stage, 0);
    EXPECT_EQ(Record().m_level, 2);
    EXPECT_NE(manager->GetActiveFader(), nullptr) << "the room screen comes through the fader";
}

} // namespace
