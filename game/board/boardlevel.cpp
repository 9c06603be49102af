// A level from its start to its end: the level-name banner, the layout
// dealt and appearing, the end banner, the evaluation and the answers of the
// dialogs the board opens.

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/board/boardmahjong.h"
#include "game/gamefunctions.h"
#include "game/player/playerprofiles.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/shadow.h"
#include "game/presentation/simpleeffect2.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/player/ratelevel.h"
#include "game/player/rewardconnector.h"
#include "game/player/rewards.h"
#include "game/player/stages.h"
#include "game/layout/tilesets.h"
#include "game/ui/gamecursors.h"
#include "game/ui/helpwindow.h"
#include "game/ui/levelcompletewindow.h"
#include "game/ui/levelnamewindow.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mapwindow.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/standartregeneratebutton.h"
#include "game/ui/windowids.h"

namespace {
constexpr float kBlinkTime = 60.0f, kBlinkHold = 90.0f;
constexpr int32_t kScreenCentreX = 512, kScreenCentreY = 384;
constexpr float kBannerHold = 0.5f, kBannerFadeOut = 1.5f;
constexpr float kPanelFadeTime = 2.0f, kPanelStartAlpha = 0.01f, kPanelShownAlpha = 0.05f;
constexpr int32_t kPanelOneX = 508, kPanelFourX = 408, kPanelY = 678;
constexpr float kOneMinute = 60.0f;
constexpr float kEndFadeDelay = 0.5f, kCopyLife = 0.25f;
constexpr int32_t kMaxScore = 99999, kMinScore = 100;
constexpr int32_t kBonusTilesTip = 8;
constexpr float kHelpDelay = 1.5f;
constexpr int32_t kOutcomeLastLevel = 2;
constexpr int32_t kReplay = 1, kToMainMenu = 2, kNextLevel = 3;
constexpr int32_t kMenuMainMenu = 3, kMenuRestart = 5;
constexpr int32_t kShadowFader = 1;

// Leaves the layout fully shown and without tiles.
void ClearLayout(Layout_t& layout) {
    layout.fadeState = Layout_t::kShown;
    layout.layoutAlpha = 1.0f;
    layout.ClearTiles();
}

// A slot counts as loaded only with a texture of positive width.
bool HasPicture(const StaticImage& image) {
    return image.GetTexture() && image.GetTexture()->GetWidth() > 0;
}

void SaveProgress() {
    if (TPlayerProfiles* profiles = GetPlayerProfiles()) profiles->SaveProgress();
}

// Null for an index out of range or for a level that is not a mahjong level, so callers never
// index past the catalogue.
const TLevelInfoMahjong* MahjongLevel(const TStages& stages, int32_t stage, int32_t level) {
    if (stage < 0 || size_t(stage) >= stages.m_stages.size()) return nullptr;
    const TStage& s = *stages.m_stages[size_t(stage)];
    if (level < 0 || size_t(level) >= s.m_levels.size()) return nullptr;
    return dynamic_cast<const TLevelInfoMahjong*>(s.m_levels[size_t(level)].get());
}

} // namespace

// ---- start

void TBoardMahjong::StartLevel() {
    TGameCursors::Instance()->SetDefault();
    state = kStarting;
    // Cleared before anything can fail, so a level that does not start leaves an empty board.
    ClearLayout(ActiveLayout());
    openDialogs = 0;
    if (!TakeLevel()) {
        state = kIdle;
        return;
    }
    Layout_t& layout = ActiveLayout();
    ClearLayout(layout);
    layout.done = false;
    SelectTileset();
    if (!TilesetHasTiles()) {
        state = kIdle;
        if (listener) listener->OnLevelNotStarted(this);
        return;
    }
    Layout_t::ReloadOverlays();
    // The game type picks the background pair; the first level shows it at once, a later one loads
    // it into the hidden slot.
    const BackPicture& pair = TStages::Instance().BackPair(size_t(GameTypeInfo(gameType).backPair));
    background.SetPictures(pair.m_back, pair.m_hero);
    background.blinkTime = kBlinkTime;
    // With the fade times Reset gives, the hero begins fading in about 60 s into the pair and
    // starts fading out once it has been fully shown and 90 s have passed since its fade-in began.
    background.blinkHold = kBlinkHold;
    for (ObjectsManager* list : {&texts, &tileEffects, &markers, &tileRings})
        list->Clear();
    // The figures belong to the deal that goes: the new one shows its own
    // once its tiles are on the board.
    if (matchesValue) matchesValue->ClearText();
    if (tilesValue) tilesValue->ClearText();
    ringKeeper.rings.clear();
    countedTiles.clear();
    appearEffect.reset();
    bonusRing.reset();
    // Tiles are dealt only in StartLayout, which OnDialogResult calls for WindowId::LevelName.
    auto* banner = new TLevelNameWindow(this);
    banner->SetLevel(stageIndex + 1, levelIndex + 1, GameTypeName(gameType));
    TMyWindowManager::Instance()->ShowScreen(banner, false, 0);
    elapsed = 0.0f;
    levelFinished = timeStopped = resultRecorded = false;
    const bool option = TProgress::Instance().Current().m_boardOption;
    if (checkBox) checkBox->m_checked = option;
    layout.greyMode = option;
    freeTilesTimer = 0.0f;
    levelCompleteDialog = nullptr;
    bottomPanel.SetAlpha(0.0f);
    // Both start true and, if still true when the result is recorded, each adds to its count in
    // the reward totals.
    noShuffle = noHint = true;
}

// Never reads outside the catalogue: level -1 is the stage's first level, and
// a record pointing past the catalogue starts its first level.
bool TBoardMahjong::TakeLevel() {
    TProgressRecord& record = TProgress::Instance().Current();
    const TStages& stages = TStages::Instance();
    // Writes into the progress record itself, so the clamped or fallback level is what gets saved.
    if (record.m_level < 0) record.m_level = 0;
    const TLevelInfoMahjong* info = MahjongLevel(stages, record.m_stage, record.m_level);
    // Example: stage 2 has 30 levels and the record asks for level 40: this is logged and the
    // record moves to level 1 of stage 1.
    if (!info && MahjongLevel(stages, 0, 0)) {
        KS50::WriteLog(KS50::Format(
            "TBoardMahjong::StartLevel: no mahjong level %d of stage %d; level 1 of stage 1 starts",
            record.m_level, record.m_stage));
        record.m_stage = record.m_level = 0;
        info = MahjongLevel(stages, 0, 0);
    } else if (!info) {
        KS50::WriteLog(KS50::Format(
            "TBoardMahjong::StartLevel: no mahjong level %d of stage %d, and none to start instead",
            record.m_level, record.m_stage));
        return false;
    }
    stageIndex = record.m_stage;
    levelIndex = record.m_level;
    // stageIndex is in range here, since info was found for it.
    stage = stages.m_stages[size_t(stageIndex)].get();
    level = *info;
    gameType = level.m_layType;
    return true;
}

// A level that names no tileset plays on the one the player chose in the game
// menu, so that the choice outlasts the level and the run.
void TBoardMahjong::SelectTileset() {
    if (!level.m_tileset.empty()) return TTilesets::SelectByName(level.m_tileset);
    const GameTypeSettings* settings = TStages::Instance().FindGameTypeSettings(gameType);
    if (!settings || settings->m_tilesets.empty()) return;
    TPlayerProfiles* profiles = GetPlayerProfiles();
    // The profile's choice for this game type, or an empty name when no profiles exist.
    TTilesets::SelectByName(settings->LevelTileset(profiles ? profiles->GetTileset(gameType) : ""));
}

// Without faces every tile would show a bare body, and no pair could match.
bool TBoardMahjong::TilesetHasTiles() const {
    const Tileset* tileset = TTilesets::Current();
    if (tileset && !tileset->entries.empty()) return true;
    KS50::WriteLog(KS50::KString::Printf("TBoardMahjong::StartLevel: tileset \"%s\" has no tiles; "
                                         "level %d of stage %d is not started",
                                         tileset ? tileset->name.c_str() : "", levelIndex,
                                         stageIndex));
    return false;
}

// A layout that does not load leaves the board idle: an empty layout would
// count as cleared.
void TBoardMahjong::StartLayout() {
    Layout_t& layout = ActiveLayout();
    layout.layoutListener = this;
    // LoadXml failing returns before Deal, so no empty layout reaches CheckLevelEnd.
    if (!layout.LoadXml(level.m_fileName)) {
        state = kIdle;
        return;
    }
    layout.Deal(true);
    layout.RebuildPairs();
    // The score starts from zero for each dealt layout.
    TProgress::Instance().Current().m_score = 0;
    layout.layoutAlpha = 1.0f;
    layout.bonusMode = Layout_t::kNoBonusMode;
    layout.fadeState = Layout_t::kShown;
    appearEffect = std::make_unique<BoardAppearEffect2>(layout, this);
    ShowBottomPanel(kPanelFadeTime, kPanelStartAlpha);
}

void TBoardMahjong::ShowBottomPanel(float fadeTime, float startAlpha) {
    // The time bar appears only in the one-minute type, full at 60 seconds.
    timeBar.m_visible = gameType == GameType::OneMinute;
    timeBar.m_maximum = timeBar.m_value = kOneMinute;
    const int32_t kind = ActiveLayout().SlotPanelKind;
    // Kind 0 has no panel; kind 4 uses the four-slot picture at x 408, any other the single one at
    // x 508.
    if (kind == 0) return bottomPanel.SetAlpha(0.0f);
    const bool four = kind == 4;
    bottomPanel.CopyFrom(four ? panelFour : panelOne, true);
    bottomPanel.SetPosition(four ? kPanelFourX : kPanelOneX, kPanelY, false);
    // A panel already fully shown is not faded again.
    if (bottomPanel.alpha < 1.0f) bottomPanel.Fade(startAlpha, 1.0f, fadeTime);
}

void TBoardMahjong::FadeOutPanels() {
    // Fades only a panel above 0.05 alpha, to 0.01 over 2 s.
    if (bottomPanel.alpha > kPanelShownAlpha)
        bottomPanel.Fade(bottomPanel.alpha, kPanelStartAlpha, kPanelFadeTime);
}

void TBoardMahjong::OnTilesAppeared() {
    appearEffect.reset();
    if (gameTypeLabel) gameTypeLabel->SetTextKey(GameTypeName(gameType));
    TProgressRecord& record = TProgress::Instance().Current();
    record.m_levelInProgress = record.m_levelStartedOnce = true;
    state = kPlaying;
    Layout_t& layout = ActiveLayout();
    layout.ResetState();
    layout.active = true;
    // On a run's first level slot B holds no picture yet, so no cross fade is armed.
    if (HasPicture(background.backA) && HasPicture(background.backB))
        background.crossFadeArmed = true;
    TRewardConnector& totals = TRewardConnector::Instance();
    totals.m_currentScore = totals.m_pairsCount = totals.m_spare = 0;
    // Checked at once, so a deal that is cleared or has no moves is noticed before the first
    // click.
    CheckLevelEnd(&layout);
    if (TProgress::Instance().m_modeIndex == 0)
        ShowHelpPage(layout.HasBonusTiles() ? kBonusTilesTip : GameTypeInfo(gameType).tip);
    SaveProgress();
}

void TBoardMahjong::ShowHelpPage(int32_t tip) {
    // Tips seen are kept in the first progress record, whichever record is current.
    bool* seen = TProgress::Instance().m_records[0].m_tipsSeen;
    // Each tip shows once; an index outside the table shows nothing.
    if (tip < 0 || tip >= TProgressRecord::kTipCount || seen[tip]) return;
    seen[tip] = true;
    auto* help = new THelpWindow(this);
    help->Advance(tip - 1);
    // One page only: the paging buttons are hidden and the close button shown.
    for (const char* name : {"help_prev", "help_next"})
        if (TMyWindow* button = help->FindChild(name)) button->SetVisible(false);
    if (TMyWindow* button = help->FindChild("help_close")) button->SetVisible(true);
    help->m_singlePage = true;
    help->m_showDelay = kHelpDelay;
    TMyWindowManager::Instance()->AddDialog(help);
}

// ---- end

void TBoardMahjong::CheckLevelEnd(Layout_t* layout) {
    // Once the level is finished nothing is checked again.
    if (levelFinished || !layout) return;
    if (layout->IsCleared()) {
        timeStopped = true;
        OnLevelComplete(layout);
        if (!resultRecorded) RecordLevelResult();
    } else if (layout->NoMoves()) {
        PlayGameSound("nomoremoves");
        ShowNoMovesWindow();
    }
}

void TBoardMahjong::ShowNoMovesWindow() {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    // At most one no-moves window, and none once the player ticked its check box.
    if (manager->FindWindow(WindowId::NoMoves)) return;
    if (TProgress::Instance().Current().m_dialogSuppressed) return;
    auto* window = new TFlyWindow(true, "ui/onepara.xml", this);
    window->m_windowId = WindowId::NoMoves;
    manager->AddDialog(window);
}

void TBoardMahjong::OnLevelComplete(Layout_t* layout) {
    // Its return value decides later whether the next level is offered.
    levelOutcome = TProgress::Instance().AdvanceLevel();
    if (levelFinished) return;
    levelFinished = true;
    ++TRewardConnector::Instance().m_completedLevels;
    TProgress::Instance().Current().m_levelInProgress = false;
    SaveProgress();
    // The banner carries kLevelCompleteBanner, the id OnEndBannerFinished waits for.
    texts.Add(new EffectGo("textures/loc/levelcompletetext", kScreenCentreX, kScreenCentreY,
                           kBannerHold, this, kLevelCompleteBanner, kBannerFadeOut),
              0);
    if (layout) {
        layout->bonusMode = Layout_t::kNoBonusMode;
        layout->done = true;
    }
    PlayGameSound("levelcomplete");
    bonusRing.reset();
    markers.Clear();
}

void TBoardMahjong::OnEndBannerFinished(EffectGo* banner) {
    // Only the level-complete and time-over banners end the level; any other banner is ignored.
    if (!banner || (banner->GetId() != kLevelCompleteBanner && banner->GetId() != kTimeOverBanner))
        return;
    timeBar.m_visible = false;
    Layout_t& layout = ActiveLayout();
    // Every tile still on the board is replaced by a copy that fades after a random delay of up to
    // half a second; indices outside the layout are skipped.
    for (const std::vector<int32_t>& layer : layout.drawLists)
        for (int32_t tile : layer)
            if (tile >= 0 && tile < layout.itemCount && layout.Tile(tile).present)
                AddFadingCopy(layout.Tile(tile), RandomFloat(0.0f, kEndFadeDelay));
    layout.effect.reset();
    layout.active = false;
    FadeOutPanels();
    state = kEnded;
}

// The level's end plays on (the removal rings, the banner, the tiles fading),
// but a close or a kill meanwhile must not lose what the player has won.
void TBoardMahjong::KeepResultIfCleared() {
    // Only a cleared level still being played whose result has not been recorded.
    if (state != kPlaying || levelFinished || resultRecorded || !ActiveLayout().IsCleared()) return;
    KeepResult();
}

void TBoardMahjong::KeepResult() {
    timeStopped = true;
    TProgress::Instance().Current().m_levelInProgress = false;
    RecordLevelResult();
}

void TBoardMahjong::RecordLevelResult() {
    // Set first, so that CheckLevelEnd and KeepResultIfCleared do not record the same level twice.
    resultRecorded = true;
    Layout_t& layout = ActiveLayout();
    levelTileCount = layout.itemCount;
    levelGameType = gameType;
    levelTime = int32_t(elapsed);
    int32_t bonus = 0;
    int32_t remaining = 0;
    for (int32_t tile = 0; tile < layout.itemCount; ++tile)
        if (layout.Tile(tile).present && layout.Tile(tile).type != TileType::PairOnly) ++remaining;
    stars = RateLevel(gameType, levelTime, levelTileCount, bonus, remaining);
    TProgressRecord& record = TProgress::Instance().Current();
    finalScore = record.m_score + bonus;
    const int32_t global = TStages::Instance().GlobalLevelIndex(stageIndex, levelIndex);
    // Example: a global index of 12 with 10 stored results grows the list to 13.
    if (global >= 0 && size_t(global) >= record.m_levels.size())
        record.m_levels.resize(size_t(global) + 1);
    // A negative global index writes to the first entry.
    TLevelResult& result = record.m_levels[size_t(std::max(global, 0))];
    TRewardConnector& totals = TRewardConnector::Instance();
    // These counters compare with the best stars before they are raised below, so each counts a
    // level only the first time.
    if (result.bestStars == 0 && stars > 0) ++totals.m_ratedLevels;
    if (stars == 3 && result.bestStars != 3) ++totals.m_threeStarLevels;
    finalScore = std::min(finalScore, kMaxScore);
    // Example: 120000 becomes 99999; 40 becomes 100, except in the one-minute type, which keeps
    // 40.
    if (gameType != GameType::OneMinute) finalScore = std::max(finalScore, kMinScore);
    TProgress::Instance().AddScore(finalScore);
    if (noHint) ++totals.m_noHintCount;
    if (noShuffle) ++totals.m_noShuffleCount;
    totals.m_currentScore = finalScore;
    totals.m_totalScore = record.m_runningTotal;
    // Compared before bestScore is raised.
    newBest = finalScore > result.bestScore;
    result.lastTime = int32_t(elapsed);
    result.bestScore = std::max(result.bestScore, finalScore);
    result.bestStars = std::max(result.bestStars, stars);
    std::vector<TReward*> earned;
    levelRewardEarned = CheckRewards(earned, totals);
    SaveProgress();
}

void TBoardMahjong::EvaluateLevel() {
    // A cleared level's result was recorded at its last pair.
    if (!resultRecorded) RecordLevelResult();
    resultRecorded = false;
    CloseTipWindow(false);
    ShowDialogShadow(kShadowAlpha);
    if (gameTypeLabel) gameTypeLabel->ClearText();
    OpenLevelComplete();
    // OpenLevelComplete just set levelCompleteDialog, so it is not null here.
    levelCompleteDialog->m_rewardEarned = levelRewardEarned;
}

void TBoardMahjong::OpenLevelComplete() {
    auto* dialog = new TLevelCompleteWindow(
        this, {finalScore, levelTime, levelTileCount, levelGameType, stars, newBest ? 1 : 0});
    if (TMyWindow* next = dialog->FindChild("nextlevel"))
        next->m_disabled = levelOutcome == kOutcomeLastLevel;
    TMyWindowManager::Instance()->AddDialog(dialog);
    levelCompleteDialog = dialog;
}

// ---- dialog answers

void TBoardMahjong::OnDialogResult(TFlyWindow* window, int id, int result) {
    switch (id) {
    case WindowId::GameMenu:
        if (result == kMenuRestart) {
            SaveProgress();
            ActiveLayout().ClearSlots();
            StartLevel();
        } else if (result == kMenuMainMenu) {
            LeaveRoomFor<TMainMenu>();
        } else {
            // Any other answer resumes the game, fading the layout back in from transparent.
            ActiveLayout().layoutAlpha = 0.0f;
            ActiveLayout().fadeState = Layout_t::kFadeIn;
        }
        return;
    case WindowId::LevelName:
        return StartLayout();
    case WindowId::NoMoves:
        // The check box's state decides whether ShowNoMovesWindow opens again.
        if (TMyWindow* box = window ? window->FindChild("checkbox") : nullptr)
            if (auto* button = dynamic_cast<TMyButton*>(box))
                TProgress::Instance().Current().m_dialogSuppressed = button->m_checked;
        // Saved at once, as a seen tip: the main menu reads the progress again.
        SaveProgress();
        return;
    case WindowId::LevelComplete:
        return OnLevelCompleteResult(dynamic_cast<TLevelCompleteWindow*>(window), result);
    case WindowId::Pause:
        if (dialogShadow) dialogShadow->FadeOut();
        // The pause dialog's close clears the dialog count.
        openDialogs = 0;
        return;
    default:
        return;
    }
}

void TBoardMahjong::OnLevelCompleteResult(TLevelCompleteWindow* dialog, int result) {
    // Read before the dialog pointer is dropped.
    const bool rewardEarned = dialog && dialog->m_rewardEarned;
    levelCompleteDialog = nullptr;
    state = kIdle;
    ActiveLayout().ClearSlots();
    if (result == kReplay) return ReplayLevel();
    if (result == kToMainMenu) {
        if (dialogShadow) dialogShadow->FadeOut();
        return LeaveRoomFor<TMainMenu>();
    }
    if (result != kNextLevel) return;
    if (dialogShadow) dialogShadow->FadeOut();
    // An ordinary next level goes to the listener; after the last level or an earned reward the
    // map is shown instead.
    if (levelOutcome != kOutcomeLastLevel && !rewardEarned) return NotifyListener();
    LeaveRoomFor<TMapWindow>();
}

// The level just played again, whatever AdvanceLevel wrote into the record.
void TBoardMahjong::ReplayLevel() {
    TProgressRecord& record = TProgress::Instance().Current();
    // Puts back the stage and level just played, since AdvanceLevel may already have moved the
    // record on.
    record.m_stage = stageIndex;
    record.m_level = levelIndex;
    SaveProgress();
    ActiveLayout().ClearSlots();
    StartLevel();
}

// The room leaves, and with it whatever stands over it: a tip, the level-name
// banner. What the board changed in the progress (the check box, a level
// given up) is written first: the main menu reads the progress again.
template <class Screen> void TBoardMahjong::LeaveRoomFor() {
    SaveProgress();
    // The new screen replaces the room with the fader given by kShadowFader.
    TMyWindowManager::Instance()->ReplaceScreen(new Screen(), RoomWindow(), kShadowFader);
}
