// The start of a level. For now the least form: the level's tileset,
// background and layout, dealt and played at once, without the level-name
// banner and the tiles' appearing.

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/boardmahjong.h"
#include "game/playerprofiles.h"
#include "game/presentation/effectchange3one.h"
#include "game/progress.h"
#include "game/rewardconnector.h"
#include "game/stages.h"
#include "game/tilesets.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/standartregeneratebutton.h"
#include "game/ui/simpletextimage.h"

namespace {
// The blink timing given to the background at each level start.
constexpr float kBlinkTime = 60.0f, kBlinkHold = 90.0f;

// Puts a layout back to fully shown at full alpha with no tiles.
void ClearLayout(Layout_t& layout) {
    layout.fadeState = Layout_t::kShown;
    layout.layoutAlpha = 1.0f;
    layout.ClearTiles();
}

// True only when the image has a texture whose width is above zero.
bool HasPicture(const StaticImage& image) {
    return image.GetTexture() && image.GetTexture()->GetWidth() > 0;
}
} // namespace

void TBoardMahjong::StartLevel() {
    TGameCursors::Instance()->SetDefault();
    state = kStarting;
    // This clears the layout of the previous game type. TakeLevel may change gameType, so the new
    // active layout is cleared again below. If TakeLevel fails, the board stays in kStarting with
    // the old layout emptied.
    ClearLayout(ActiveLayout());
    openDialogs = 0;
    if (!TakeLevel()) return;
    Layout_t& layout = ActiveLayout();
    ClearLayout(layout);
    layout.done = false;
    SelectTileset();
    Layout_t::ReloadOverlays();
    // The background pair is chosen by the backPair field of the game type's row.
    const BackPicture& pair = TStages::Instance().BackPair(size_t(GameTypeInfo(gameType).backPair));
    background.SetPictures(pair.m_back, pair.m_hero);
    background.blinkTime = kBlinkTime;
    background.blinkHold = kBlinkHold;
    for (ObjectsManager* list : {&texts, &tileEffects, &markers, &tileRings})
        list->Clear();
    bonusRing.reset();
    elapsed = 0.0f;
    levelFinished = timeStopped = false;
    // The board option in the progress record sets both the check box and the layout's grey mode.
    const bool option = TProgress::Instance().Current().m_boardOption;
    if (checkBox) checkBox->m_checked = option;
    layout.greyMode = option;
    freeTilesTimer = 0.0f;
    levelCompleteDialog = nullptr;
    bottomPanel.SetAlpha(0.0f);
    noShuffle = noHint = true;
    // OnTilesAppeared follows directly, so the board is already in kPlaying when StartLevel
    // returns.
    StartLayout();
    OnTilesAppeared();
}

bool TBoardMahjong::TakeLevel() {
    TProgressRecord& record = TProgress::Instance().Current();
    if (record.m_level < 0) record.m_level = 0;
    const TStages& stages = TStages::Instance();
    stageIndex = record.m_stage;
    levelIndex = record.m_level;
    // A negative stage index becomes a huge size_t and fails the bound check; stage -1, for
    // example, yields a null stage and the log entry.
    stage = size_t(stageIndex) < stages.m_stages.size() ? stages.m_stages[size_t(stageIndex)].get()
                                                        : nullptr;
    // Also null when the entry exists but is not a mahjong level.
    const auto* info =
        stage && size_t(levelIndex) < stage->m_levels.size()
            ? dynamic_cast<const TLevelInfoMahjong*>(stage->m_levels[size_t(levelIndex)].get())
            : nullptr;
    if (!info) {
        KS50::WriteLog(KS50::Format("TBoardMahjong::StartLevel: no mahjong level %d of stage %d",
                                    levelIndex, stageIndex));
        return false;
    }
    // The board keeps its own copy of the level info, and the game type comes from it.
    level = *info;
    gameType = level.m_layType;
    return true;
}

void TBoardMahjong::SelectTileset() {
    // The level's own tileset comes first, then the first tileset listed for the game type; with
    // neither, the current selection stays.
    if (!level.m_tileset.empty()) return TTilesets::SelectByName(level.m_tileset);
    const GameTypeSettings* settings = TStages::Instance().FindGameTypeSettings(gameType);
    if (settings && !settings->m_tilesets.empty()) TTilesets::SelectByName(settings->m_tilesets[0]);
}

void TBoardMahjong::StartLayout() {
    Layout_t& layout = ActiveLayout();
    layout.layoutListener = this;
    layout.LoadXml(level.m_fileName);
    // Pairs are rebuilt only after the deal has placed the tiles.
    layout.Deal(true);
    layout.RebuildPairs();
    TProgress::Instance().Current().m_score = 0;
    layout.layoutAlpha = 1.0f;
    layout.bonusMode = 0;
    layout.fadeState = Layout_t::kShown;
    // The bar is shown only for game type 21, and it starts full at 60 of 60.
    timeBar.m_visible = gameType == 21;
    timeBar.m_maximum = timeBar.m_value = 60.0f;
}

void TBoardMahjong::OnTilesAppeared() {
    if (gameTypeLabel) gameTypeLabel->SetTextKey(GameTypeName(gameType));
    TProgressRecord& record = TProgress::Instance().Current();
    record.m_levelInProgress = record.m_levelStartedOnce = true;
    state = kPlaying;
    Layout_t& layout = ActiveLayout();
    layout.ResetState();
    layout.active = true;
    // The background cross-fade is armed only when both pictures have a usable texture.
    if (HasPicture(background.backA) && HasPicture(background.backB))
        background.crossFadeArmed = true;
    TRewardConnector& totals = TRewardConnector::Instance();
    // The per-level totals reset here, but the completed-level count is kept.
    totals.m_currentScore = totals.m_pairsCount = totals.m_spare = 0;
    // The end check runs at once on the fresh deal.
    CheckLevelEnd(&layout);
    // Progress is saved with the level-in-progress flags already set.
    if (TPlayerProfiles* profiles = GetPlayerProfiles()) profiles->SaveProgress();
}
