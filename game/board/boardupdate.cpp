// The board's frame: update, drawing and input.

#include "engine/app/keycodes.h"
#include "engine/base/format.h"
#include "engine/base/settingsmap.h"
#include "game/board/boardmahjong.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/shadow.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/ui/classicwindow.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/standartregeneratebutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/pausewindow.h"
#include "game/ui/simpletextimage.h"

using namespace KS50;

namespace {
// The time bar shows this minus the layout clock, so a clock of 45 leaves 15 on the bar.
constexpr float kOneMinute = 60.0f;
// Half of the 1024 by 768 virtual screen, where the time-over banner is placed.
constexpr int32_t kScreenCentreX = 512, kScreenCentreY = 384;
constexpr float kBannerHold = 0.5f, kBannerFadeOut = 1.5f;
// The debug toggle; the keys it enables.
constexpr int32_t kDebugToggle = TKeyCode::F12;
// Built as F1 plus four and plus five, so these rely on the function-key codes running in order.
constexpr int32_t kF5 = TKeyCode::F1 + 4, kF6 = TKeyCode::F1 + 5;
} // namespace

// The layouts, bottom panel and dialog shadow keep animating under a dialog; everything after the
// openDialogs check pauses while one is open.
void TBoardMahjong::Update(float dt) {
    Layout_t& layout = ActiveLayout();
    layout.Update(dt);
    layout.UpdateSlots(dt);
    bottomPanel.Update(dt);
    // The shadow is dropped once its Update reports true.
    if (dialogShadow && dialogShadow->Update(dt)) dialogShadow.reset();
    if (openDialogs > 0) return;
    freeTiles.Update(dt);
    background.Update(dt);
    UpdateAppearEffect(dt);
    if (bonusRing && bonusRing->Update(dt)) bonusRing.reset();
    for (ObjectsManager* list : {&texts, &tileEffects, &markers, &tileRings})
        list->Update(dt);
    if (state == kPlaying) UpdatePlaying(dt);
    // Evaluation waits until the level has ended, no completion dialog is up and every tile effect
    // has drained, so the last removal effects play out first.
    if (state == kEnded && !levelCompleteDialog && tileEffects.IsEmpty()) EvaluateLevel();
}

// The effect's listener deletes it; it is held here meanwhile and kept only
// while the tiles are still appearing.
void TBoardMahjong::UpdateAppearEffect(float dt) {
    if (!appearEffect) return;
    // The pointer is emptied before Update, so the listener can replace the effect during Update.
    // The old effect is put back only if the board is still starting and nothing new took its
    // place; otherwise the local pointer deletes it on return.
    std::unique_ptr<BoardAppearEffect2> running = std::move(appearEffect);
    running->Update(dt);
    if (state == kStarting && !appearEffect) appearEffect = std::move(running);
}

void TBoardMahjong::UpdatePlaying(float dt) {
    // elapsed advances at rate times real time and freezes while timeStopped is set.
    if (!timeStopped) elapsed += rate * dt;
    // Counts down to zero and never goes below it.
    if (freeTilesTimer > 0.0f) freeTilesTimer = std::max(0.0f, freeTilesTimer - dt);
    if (gameType == GameType::OneMinute) UpdateTimeLimit();
    ShowCounters();
}

void TBoardMahjong::UpdateTimeLimit() {
    Layout_t& layout = ActiveLayout();
    timeBar.m_value = kOneMinute - layout.clock;
    TProgressRecord& record = TProgress::Instance().Current();
    // The body runs once per level, because clearing m_levelInProgress makes later frames return
    // here.
    if (!layout.TimeIsUp() || !record.m_levelInProgress) return;
    TGameCursors::Instance()->SetDefault();
    layout.bonusMode = Layout_t::kNoBonusMode;
    record.m_levelInProgress = false;
    // The time-over banner goes at the screen centre, with the board as its listener under
    // kTimeOverBanner.
    texts.Add(new EffectGo("textures/loc/timeisover", kScreenCentreX, kScreenCentreY, kBannerHold,
                           this, kTimeOverBanner, kBannerFadeOut),
              0);
    PlayGameSound("timeup");
    if (hintButton) hintButton->SetReady();
    if (shuffleButton) shuffleButton->SetReady();
    KeepResult();
}

void TBoardMahjong::ShowCounters() {
    // The counters stay as they are while the tiles are still appearing.
    if (appearEffect) return;
    Layout_t& layout = ActiveLayout();
    if (matchesValue)
        matchesValue->SetText(Format("%d", static_cast<int32_t>(layout.pairs.size())));
    if (tilesValue) tilesValue->SetText(Format("%d", layout.CountRemovable()));
}

void TBoardMahjong::Draw() {
    background.Draw();
    bottomPanel.Draw(1.0f);
    timeBar.Draw();
    DrawLayout();
    // The three effect lists are hidden while a dialog is open, but tile rings and the free-tiles
    // picture are still drawn.
    if (openDialogs == 0)
        for (ObjectsManager* list : {&markers, &texts, &tileEffects})
            list->Draw();
    tileRings.Draw();
    freeTiles.Draw();
    // The check box fades in and out with the free-tiles picture.
    if (checkBox) checkBox->SetAlpha(freeTiles.Alpha());
}

void TBoardMahjong::DrawLayout() {
    Layout_t& layout = ActiveLayout();
    // While starting, the appear effect is drawn if one is running, otherwise the bare layout.
    // Slots are drawn only while playing, and the other states draw no layout at all.
    if (state == kStarting && appearEffect) appearEffect->Draw();
    if (state == kStarting && !appearEffect) layout.DrawSelf();
    if (state != kPlaying) return;
    layout.DrawSelf();
    layout.DrawSlots();
}

void TBoardMahjong::DrawShadow() {
    if (dialogShadow) dialogShadow->Draw();
}

// ---- input

void TBoardMahjong::OnMouseMove(int32_t x, int32_t y) {
    cursorX = x;
    cursorY = y;
    // Hover feedback goes to the layout only during play.
    if (state == kPlaying) ActiveLayout().OnHover(x, y);
}

void TBoardMahjong::OnMouseButton(int32_t x, int32_t y, int32_t button) {
    // A level whose result is kept takes no more play.
    if (state != kPlaying || resultRecorded) return;
    if (button == TMyWindowManager::kLeftButton) ActiveLayout().OnClick(x, y, nullptr);
    // A right click leaves bonus mode and drops its ring.
    if (button == TMyWindowManager::kRightButton) {
        ActiveLayout().bonusMode = Layout_t::kNoBonusMode;
        bonusRing.reset();
    }
}

void TBoardMahjong::OnKeyDown(int32_t key) {
    // Anyone could win or freeze a level with these, so only a setting turns them on.
    if (key == kDebugToggle && GetSetting("debugkeys") == "1") debugKeys = !debugKeys;
    // Once enabled, every key also goes through the debug handler, and Escape is still handled
    // after it.
    if (debugKeys) OnDebugKey(key);
    if (key == TKeyCode::Escape) OnEscape();
}

void TBoardMahjong::OnDebugKey(int32_t key) {
    if (key == 'H' || key == 'h') {
        // Acts as a click on the hint button, with no parent window and parent id -1.
        if (hintButton) OnClick(-1, nullptr, kHintId, hintButton);
    } else if (key == kF5) {
        StartLevel();
    } else if (key == kF6) {
        ShowNoMovesWindow();
    } else if (key == TKeyCode::Delete) {
        // The clock is stopped before the level is reported complete.
        timeStopped = true;
        OnLevelComplete(&ActiveLayout());
    } else if (key == TKeyCode::PageDown) {
        // Update and the mouse handlers check for kPlaying, so the board stops playing and drawing
        // the layout.
        state = kStopped;
    } else if (key == '#') {
        CloseHelp();
        bonusRing.reset();
    }
}

void TBoardMahjong::OnEscape() {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    TMyWindow* modal = manager->GetTopModal();
    // With no dialog of the board's own, Escape opens the pause window unless another modal is on
    // top. With one open, it closes the top modal with result 0 when that modal is a classic
    // window.
    if (openDialogs == 0) {
        if (!modal) manager->AddDialog(new TPauseWindow(this));
        return;
    }
    if (auto* dialog = dynamic_cast<TClassicWindow*>(modal)) dialog->SetResult(0);
}
