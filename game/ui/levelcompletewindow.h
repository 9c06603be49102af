#pragma once
// The level-complete dialog: the score counts up, then the earned stars come
// one by one, then a new best shows its badge; beside them the player's
// totals. Its buttons close it with their ids: 1 repeat, 2 main menu, 3 next.

#include <array>
#include <cstdint>

#include "game/presentation/animobject2.h"
#include "game/objects/staticimage.h"
#include "game/ui/flywindow.h"
#include "game/ui/tween.h"

class TSimpleTextImage;

class TLevelCompleteWindow : public TFlyWindow {
public:
    static constexpr int32_t kReplay = 1, kMainMenu = 2, kNextLevel = 3;
    static constexpr int32_t kStarCount = 3;
    // The result's slots the dialog reads.
    static constexpr size_t kScore = 0, kStars = 4, kNewBest = 5;
    // Waiting for the fly-in, counting the score, giving stars, done.
    enum CountState : int32_t { kCounting = 0, kGivingStars = 1, kDone = 2, kWaiting = 3 };

    TLevelCompleteWindow(TFlyWindowListener* listener, const std::array<int32_t, 6>& result);

    // Counting starts once the dialog has arrived.
    void HookShown(TFlyWindow* window, int id) override;
    bool Update(float dt) override;
    // The background, then the grey stars and the gold ones shown so far.
    void DrawSelf() override;
    // The badge, over the children.
    void DrawOver() override;

    std::array<int32_t, 6> m_levelResult;
    int32_t m_countState = kWaiting;
    int32_t m_shownScore = 0;
    int32_t m_scoreStep = 0;
    int32_t m_starsShown = 0;
    float m_starTimer = 0.0f;
    float m_starInterval = 0.5f;
    bool m_rewardEarned = false;
    std::array<StaticImage, kStarCount> m_greyStars;
    std::array<StaticImage, kStarCount> m_goldStars;
    StaticImage m_badge;
    TTween m_badgeScale;
    // Runs from its start once the score has counted up.
    AnimObject2 m_animObject;
    TSimpleTextImage* m_scoreLabel = nullptr;

private:
    void PlaceImages();
    void CountScore();
    void GiveStars(float dt);
    void ShowScore();
    void FillStatistics();
    // The six labels placed down the box, the gap shared out evenly.
    void LayoutLabelColumn(const char* boxName, const char* const* labelNames);
    // Draws the image at the dialog's place and alpha.
    void DrawHere(StaticImage& image);
};
