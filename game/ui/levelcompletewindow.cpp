/*
 * The level-complete dialog starts in kWaiting and moves to kCounting once it has arrived. Update
 * then raises the shown score by a fixed step each frame until it reaches the level's score, and
 * switches to kGivingStars. In that state a gold star is revealed each m_starInterval seconds
 * until the earned number show, then the state becomes kDone and a new best starts the badge's
 * shrinking tween. The totals column is filled once, at construction, from the reward counters,
 * and both label columns are spread down their boxes.
 */
#include "game/ui/levelcompletewindow.h"

#include <algorithm>
#include <string>

#include "game/support/formatstring.h"
#include "game/presentation/soundsystem.h"
#include "game/player/rewardconnector.h"
#include "game/player/stages.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/uibasebox.h"
#include "game/ui/uiinfoholder.h"
#include "game/ui/windowids.h"

namespace {

// The score counts up in about 75 frames: a score of 15000 steps by 200. A score under 75 would
// give a step of 0, so it steps by 100 and reaches the total in one frame.
constexpr int32_t kStepFrames = 75, kSmallScoreStep = 100;
// The badge shrinks from 1.3 to its own size over one second.
constexpr float kBadgeFrom = 1.3f, kBadgeTo = 1.0f, kBadgeTime = 1.0f;
constexpr size_t kColumnLength = 6;
// The two arrays are parallel: index i of each belongs to the same row.
constexpr const char* kNameLabels[kColumnLength] = {"totalscoreslbl",     "lvlwith3starslbl",
                                                    "percentcompletelbl", "removedcollslbl",
                                                    "usedhintlbl",        "usedshufflelbl"};
constexpr const char* kValueLabels[kColumnLength] = {"totalscoreslblvle",     "lvlwith3starslblvle",
                                                     "percentcompletelblvle", "removedcollslblvle",
                                                     "usedhintlblvle",        "usedshufflelblvle"};

TSimpleTextImage* TextChild(const TMyWindow& window, const char* name) {
    return dynamic_cast<TSimpleTextImage*>(window.FindChild(name));
}

// Completed levels as a whole percentage of the catalogue; 0 without levels.
int32_t PercentComplete(int32_t completed) {
    const int32_t levels = TStages::Instance().LevelCount();
    // The product is taken in 64 bits so that completed * 100 cannot overflow. 45 of 120 levels
    // gives 37; the division truncates.
    return levels > 0 ? int32_t(int64_t{completed} * 100 / levels) : 0;
}

} // namespace

TLevelCompleteWindow::TLevelCompleteWindow(TFlyWindowListener* listener,
                                           const std::array<int32_t, 6>& result)
    : TFlyWindow(true, "ui/levelcomplete.xml", listener), m_levelResult(result) {
    m_windowId = WindowId::LevelComplete;
    m_scoreLabel = TextChild(*this, "lvlscore");
    PlaceImages();
    // The step is per frame, not per second: CountScore does not use dt.
    m_scoreStep = m_levelResult[kScore] / kStepFrames;
    if (m_scoreStep == 0) m_scoreStep = kSmallScoreStep;
    if (m_scoreLabel) m_scoreLabel->SetText("0");
    FillStatistics();
    LayoutLabelColumn("labelsbox1", kNameLabels);
    LayoutLabelColumn("labelsbox2", kValueLabels);
}

void TLevelCompleteWindow::PlaceImages() {
    for (int32_t i = 0; i < kStarCount; ++i) {
        // A missing "StarN" box puts that star at 0,0.
        const TUIBaseBox* place = m_ownHolder->Find("Star" + std::to_string(i + 1));
        const int32_t x = place ? place->x : 0, y = place ? place->y : 0;
        m_greyStars[size_t(i)].Load("textures/gui/levelcomplete/graystar");
        m_goldStars[size_t(i)].Load("textures/gui/levelcomplete/goldstar");
        m_greyStars[size_t(i)].SetPosition(x, y, true);
        m_goldStars[size_t(i)].SetPosition(x, y, true);
        m_goldStars[size_t(i)].visible = false;
    }
    const TUIBaseBox* place = m_ownHolder->Find("NewHighScore");
    m_badge.Load("textures/loc/newhighscore");
    m_badge.SetPosition(place ? place->x : 0, place ? place->y : 0, true);
    m_badge.visible = false;
    // The badge already sits at its starting scale, since the tween is advanced and applied every
    // frame, before it has started.
    m_badgeScale.Set(kBadgeFrom);
}

void TLevelCompleteWindow::FillStatistics() {
    const TRewardConnector& totals = TRewardConnector::Instance();
    // This order matches kValueLabels row for row.
    const std::string values[kColumnLength] = {
        FormatThousands(totals.m_totalScore),
        std::to_string(totals.m_threeStarLevels),
        FormatString("%d", PercentComplete(totals.m_ratedLevels)),
        std::to_string(totals.m_removedTiles),
        std::to_string(totals.m_noHintCount),
        std::to_string(totals.m_noShuffleCount)};
    for (size_t i = 0; i < kColumnLength; ++i) {
        TSimpleTextImage* label = TextChild(*this, kValueLabels[i]);
        if (!label) continue;
        // The two counters go through the text table, which gives them back.
        if (i >= 4)
            label->SetTextKey(values[i]);
        else
            label->SetText(values[i].c_str());
    }
}

void TLevelCompleteWindow::LayoutLabelColumn(const char* boxName, const char* const* labelNames) {
    const TUIBaseBox* box = m_ownHolder->Find(boxName);
    if (!box) return;
    TMyWindow* labels[kColumnLength] = {};
    int32_t heights = 0;
    for (size_t i = 0; i < kColumnLength; ++i) {
        labels[i] = FindChild(labelNames[i]);
        if (labels[i]) heights += labels[i]->GetHeight();
    }
    // The leftover height is divided by six, although only five gaps lie between the labels. With
    // a 300-pixel box and six 40-pixel labels, the gap is 10 and the last label ends 10 pixels
    // above the box's bottom. Labels taller than the box give a negative gap, and they overlap.
    const int32_t gap = (box->height - heights) / int32_t(kColumnLength);
    int32_t y = box->y;
    for (TMyWindow* label : labels) {
        if (!label) continue;
        const int32_t height = label->GetHeight();
        // Each label takes the box's left edge and width and keeps its own height.
        label->SetGeometry(box->x, y, box->width, height);
        y += height + gap;
    }
}

void TLevelCompleteWindow::HookShown(TFlyWindow*, int) {
    m_countState = kCounting;
}

bool TLevelCompleteWindow::Update(float dt) {
    const bool closed = TFlyWindow::Update(dt);
    // Nothing animates once the dialog is closing or closed.
    if (closed || m_closed) return closed;
    if (m_countState == kCounting)
        CountScore();
    else if (m_countState == kGivingStars)
        GiveStars(dt);
    m_badgeScale.Advance(dt);
    m_badge.SetScale(m_badgeScale.value);
    ShowScore();
    return closed;
}

void TLevelCompleteWindow::CountScore() {
    // The last step can overshoot; the score is then set to exactly the level's score.
    m_shownScore += m_scoreStep;
    if (m_shownScore < m_levelResult[kScore]) return;
    m_shownScore = m_levelResult[kScore];
    // The first star waits a full interval after the count ends.
    m_starTimer = m_starInterval;
    m_countState = kGivingStars;
    m_animObject.Reset();
}

// With no star earned the dialog stays here, and no badge shows.
void TLevelCompleteWindow::GiveStars(float dt) {
    if (m_starTimer > 0.0f) m_starTimer -= dt;
    // The star slot is clamped to 0..3, so a bad value cannot index past the three stars.
    const int32_t earned = std::clamp(m_levelResult[kStars], 0, kStarCount);
    if (m_starsShown >= earned || m_starTimer > 0.0f) return;
    m_goldStars[size_t(m_starsShown)].visible = true;
    PlayGameSound("gotstar");
    m_starTimer = m_starInterval;
    // While stars remain, the next one waits for the timer set just above.
    if (++m_starsShown < earned) return;
    m_countState = kDone;
    // The badge shows only for a new best.
    if (m_levelResult[kNewBest] == 0) return;
    m_badge.visible = true;
    m_badgeScale.Start(kBadgeFrom, kBadgeTo, kBadgeTime, true);
}

void TLevelCompleteWindow::ShowScore() {
    if (m_scoreLabel) m_scoreLabel->SetText(FormatThousands(m_shownScore).c_str());
}

void TLevelCompleteWindow::DrawSelf() {
    TFlyWindow::DrawSelf();
    for (StaticImage& star : m_greyStars)
        DrawHere(star);
    for (StaticImage& star : m_goldStars)
        DrawHere(star);
}

void TLevelCompleteWindow::DrawOver() {
    TFlyWindow::DrawOver();
    DrawHere(m_badge);
}

void TLevelCompleteWindow::DrawHere(StaticImage& image) {
    // Images are placed relative to the dialog's current draw position, so they fly in with it and
    // fade with it.
    image.SetOffset(DrawX(), DrawY());
    image.Draw(m_fade.value);
}
