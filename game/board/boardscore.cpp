// The board's score, its buttons and its reactions to the layout and to its
// effects.

#include <algorithm>

#include "game/board/boardmahjong.h"
#include "game/gamefunctions.h"
#include "game/presentation/bonustext.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/mahjonghinteffect.h"
#include "game/presentation/scoreeffect2.h"
#include "game/presentation/simpleeffect2.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "game/layout/tilesets.h"
#include "game/ui/gamecursors.h"
#include "game/ui/gamemenuwindow.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/standartregeneratebutton.h"

namespace {
// Hint and shuffle costs are taken off through AddScore; the time bonus and slot bonus points are
// added the same way.
constexpr int32_t kHintCost = 30, kShuffleCost = 50, kTimeBonusPoints = 100, kSlotBonusPoints = 10;
constexpr float kCopyLife = 0.25f;
constexpr float kRingScale = 2.0f, kRingTime = 0.7f, kRemovalRingScale = 3.0f,
                kRemovalRingTime = 0.3f;
constexpr float kFreeTilesTime = 30.0f;
// The offset from a tile's centre used for hint markers and bonus rings.
constexpr int32_t kMarkerDx = 5, kMarkerDy = -5;
constexpr int32_t kScreenCentreX = 512, kScreenCentreY = 384;
constexpr float kBannerHold = 0.5f, kBannerFadeOut = 1.5f;
// The remover effect starts this far above the bonus tile's centre.
constexpr int32_t kRemoverRise = 20;

// Points per tile by the tileset group of its face.
int32_t PointsPerTile(Layout_t& layout, const TileCell& tile) {
    // Faces are 1-based indexes into the tile infos: face 3 reads entry 2, whose group 1 or 2
    // gives 10, group 777 gives 200, and any other group gives 5.
    const std::vector<TileInfo>* entries = layout.GetTileInfos();
    const int32_t face = tile.face;
    // Missing infos, face 0 or below, or a face beyond the table all fall back to 5.
    if (!entries || face < 1 || size_t(face) > entries->size()) return 5;
    const int32_t group = (*entries)[size_t(face - 1)].group;
    if (group == 1 || group == 2) return 10;
    return group == 777 ? 200 : 5;
}

void StartRecharge(TStandartRegenerateButton* button) {
    if (!button) return;
    // The recharge runs from 0 to 1 over the button's recharge time, and the button stays disabled
    // meanwhile; OnButtonRecharged plays a sound when it ends.
    button->m_recharge.Start(0.0f, 1.0f, button->m_rechargeTime, true);
    button->m_pending = true;
    button->m_disabled = true;
}

int32_t MiddleX(TMyWindow* widget) {
    // The horizontal centre of the widget, or 0 for null.
    return widget ? widget->GetX() + widget->GetWidth() / 2 : 0;
}

} // namespace

void TBoardMahjong::AddScore(int32_t points) {
    TProgressRecord& record = TProgress::Instance().Current();
    // The score is clamped at 0, so a score of 20 minus the 30-point hint cost gives 0, not -10;
    // the reward totals get the same value.
    record.m_score = std::max(0, record.m_score + points);
    TRewardConnector::Instance().m_currentScore = record.m_score;
}

void TBoardMahjong::ShowBonusText(int32_t value, int32_t y, int32_t x, bool asText) {
    // Both kinds go to the texts list; note that the parameters come as y then x, while the
    // effects take x then y.
    if (asText)
        texts.Add(new TBonusText(value, x, y), 0);
    else
        texts.Add(new TScoreEffect2(ScoreRecord{value, x, y}), 0);
}

void TBoardMahjong::UpdateButtonStates() {
    if (undoButton)
        undoButton->m_disabled =
            state != kPlaying || ActiveLayout().bonusMode != Layout_t::kNoBonusMode;
}

// ---- buttons

void TBoardMahjong::OnClick(int, TMyWindow*, int, TMyButton* button) {
    OnButtonClick(button);
}

void TBoardMahjong::OnEnter(int, TMyWindow*, int, TMyButton* button) {
    OnButtonEnter(button);
}

void TBoardMahjong::OnRecharged(int, TMyWindow*, int, TMyButton*) {
    OnButtonRecharged();
}

void TBoardMahjong::OnButtonClick(TMyButton* button) {
    if (!button) return;
    switch (button->m_windowId) {
    case kArrowId:
        // The arrow shows the free-tiles picture both on click and on hover.
        return freeTiles.Show();
    case kHintId:
        return OnHint();
    case kMenuId:
        return OnMenu();
    case kUndoId:
        return OnUndo();
    case kShuffleId:
        return OnShuffle();
    case kCheckBoxId:
        // The checkbox state is saved in the progress record and also switches the layout's grey
        // mode.
        TProgress::Instance().Current().m_boardOption = button->m_checked;
        ActiveLayout().greyMode = button->m_checked;
        return;
    default:
        return;
    }
}

void TBoardMahjong::OnButtonEnter(TMyButton* button) {
    if (button && button->m_windowId == kArrowId) freeTiles.Show();
}

void TBoardMahjong::OnButtonRecharged() {
    // Both recharging buttons end with this same sound.
    PlayGameSound("hint");
}

void TBoardMahjong::OnHint() {
    Layout_t& layout = ActiveLayout();
    // Nothing is charged when the result is already kept or the layout has no hint to give.
    if (resultRecorded || !layout.NextHint()) return;
    TRewardConnector::Instance().m_noHintCount = 1;
    if (hintButton) ShowBonusText(-kHintCost, hintButton->GetY(), MiddleX(hintButton), true);
    AddScore(-kHintCost);
    PlayGameSound("hint");
    markers.Clear();
    std::vector<int32_t> matching;
    layout.CollectMatching(matching);
    // The first hint after a selection marks every matching tile when there are at least two;
    // later hints mark only the pair at hintIndex, skipping -1 entries, until OnTileSelected
    // clears the flag.
    if (matching.size() >= 2 && !allMatchesMarked) {
        for (int32_t tile : matching)
            AddMarker(layout.Tile(tile));
        allMatchesMarked = true;
    } else {
        for (const auto& pair : layout.pairs[size_t(layout.hintIndex)])
            for (int32_t tile : {pair.first, pair.second})
                if (tile != -1) AddMarker(layout.Tile(tile));
    }
    StartRecharge(hintButton);
    noHint = false;
}

void TBoardMahjong::OnShuffle() {
    Layout_t& layout = ActiveLayout();
    // A shuffle needs an active layout and a level whose result is not yet kept; otherwise nothing
    // is charged.
    if (!layout.active || resultRecorded) return;
    if (shuffleButton)
        ShowBonusText(-kShuffleCost, shuffleButton->GetY() - 10, MiddleX(shuffleButton), true);
    AddScore(-kShuffleCost);
    PlayGameSound("shuffle");
    markers.Clear();
    layout.StartShuffle();
    StartRecharge(shuffleButton);
    noShuffle = false;
}

void TBoardMahjong::OnMenu() {
    Layout_t& layout = ActiveLayout();
    // The layout fades out from full alpha while the menu is open; the menu reports back to the
    // board.
    layout.layoutAlpha = 1.0f;
    layout.fadeState = Layout_t::kFadeOut;
    TMyWindowManager::Instance()->AddDialog(new TGameMenuWindow("ui/gamemenu.xml", this));
}

void TBoardMahjong::OnUndo() {
    Layout_t& layout = ActiveLayout();
    // Undo is ignored under the same conditions as shuffle, and it costs nothing.
    if (!layout.active || resultRecorded) return;
    PlayGameSound("undo");
    layout.Undo();
}

// ---- markers, copies and rings

void TBoardMahjong::AddMarker(const TileCell& tile) {
    markers.Add(
        new MahjongHintEffect(float(CentreX(tile) + kMarkerDx), float(CentreY(tile) + kMarkerDy)),
        0);
}

void TBoardMahjong::AddFadingCopy(TileCell& tile, float delay) {
    // A tile with no image gets no copy; the copy lasts kCopyLife after its delay.
    if (!tile.image) return;
    tileEffects.Add(new SimpleEffect2(CentreX(tile), CentreY(tile), &tile, delay, kCopyLife,
                                      tile.image->GetTexture()),
                    0);
}

void TBoardMahjong::AddRing(ObjectsManager& list, const TileCell& tile, float scale, float time,
                            int32_t dx, int32_t dy) {
    // The ring is centred on the tile and shifted by dx and dy.
    list.Add(new EffectChange3One(CentreX(tile), CentreY(tile), dx, dy, scale, time), 0);
}

void TBoardMahjong::ReplaceBonusRing(const TileCell& tile) {
    // Only one bonus ring exists at a time; the new one frees the old, and its layer decides where
    // OnLayerDrawn draws it.
    bonusRing = std::make_unique<EffectChange3One>(CentreX(tile), CentreY(tile), kMarkerDx,
                                                   kMarkerDy, kRingScale, kRingTime);
    bonusRingLayer = tile.layer;
}

// ---- layout events

void TBoardMahjong::OnPairRemoved(TileCell* second, Layout_t* layout) {
    if (!second || !layout) return;
    const int32_t points = PointsPerTile(*layout, *second);
    // Every removed-tile record in the current step scores the second tile's points; two such
    // records on a group-1 face give 10 × 2 = 20.
    const auto removed =
        std::count_if(layout->currentStep.begin(), layout->currentStep.end(),
                      [](const UndoRecord& r) { return r.kind == UndoRecord::kRemoved; });
    if (removed >= 1) {
        PlayGameSound("removecoll");
        AddScore(points * int32_t(removed));
        ShowRemovalEffects(*layout, points);
    }
    // Tips show only on the first stage in mode 0: tip 0 from level index 4 on the plain layout,
    // and tip 9 beside the hint button.
    if (stageIndex != 0 || TProgress::Instance().m_modeIndex != 0) return;
    if (levelIndex >= 4 && layout == &plainLayout && gameTypeLabel)
        ShowTipWindow(0, MiddleX(gameTypeLabel),
                      gameTypeLabel->GetY() + gameTypeLabel->GetHeight() * 3 / 2, false, true);
    if (hintButton)
        ShowTipWindow(9, MiddleX(hintButton), hintButton->GetY() + hintButton->GetHeight() / 2,
                      false, true);
}

void TBoardMahjong::ShowRemovalEffects(Layout_t& layout, int32_t points) {
    CloseTipWindow(true);
    markers.Clear();
    TRewardConnector& totals = TRewardConnector::Instance();
    for (const UndoRecord& record : layout.currentStep) {
        TileCell& tile = layout.Tile(record.tile);
        // Records of other kinds, and tiles without an image, get no effects and are not counted.
        if (record.kind != UndoRecord::kRemoved || !tile.image) continue;
        AddFadingCopy(tile, 0.0f);
        AddRing(tileEffects, tile, kRemovalRingScale, kRemovalRingTime, 0, 0);
        texts.Add(new TScoreEffect2(ScoreRecord{points, CentreX(tile), CentreY(tile)}), 0);
        ++totals.m_removedTiles;
        // The flags grow on demand: tile 12 with 5 flags resizes the vector to 13.
        if (countedTiles.size() <= size_t(record.tile))
            countedTiles.resize(size_t(record.tile) + 1);
        countedTiles[size_t(record.tile)] = true;
    }
}

// Only tiles a pair removal counted lower the counter: swap, change and
// remover records are of kind 0 too.
void TBoardMahjong::OnUndoTile(const UndoRecord& record) {
    if (record.kind != UndoRecord::kRemoved || record.tile < 0) return;
    // A tile never counted, or already undone, leaves the counter alone; the counter is clamped at
    // 0.
    if (size_t(record.tile) >= countedTiles.size() || !countedTiles[size_t(record.tile)]) return;
    countedTiles[size_t(record.tile)] = false;
    int32_t& removed = TRewardConnector::Instance().m_removedTiles;
    removed = std::max(0, removed - 1);
}

void TBoardMahjong::OnTileSelected(TileCell* tile, Layout_t* layout) {
    if (tile && layout) {
        PlayGameSound("selectcoll");
        // While the free-tiles timer runs, each selection resets the combo counter and marks every
        // matching tile again.
        if (freeTilesTimer > 0.0f) {
            markers.Clear();
            layout->comboCounter = 0;
            std::vector<int32_t> matching;
            layout->CollectMatching(matching);
            if (matching.size() >= 2)
                for (int32_t index : matching)
                    AddMarker(layout->Tile(index));
        }
    }
    // Cleared on every call, even with a null tile, so the next hint marks all matches first.
    allMatchesMarked = false;
}

void TBoardMahjong::OnSwapBonus(TileCell* first, TileCell* second, TileCell* bonus,
                                Layout_t* layout) {
    markers.Clear();
    bonusRing.reset();
    if (bonus) AddFadingCopy(*bonus, 0.0f);
    // The flights report to the board, and their arrival applies the swap through
    // OnSwapEffectDone.
    if (first && second && layout) AddSwapFlights(tileEffects, *first, *second, this);
    PlayGameSound("swapbonus");
}

void TBoardMahjong::OnRemoverBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                                   Layout_t* layout) {
    bonusRing.reset();
    if (bonus) AddFadingCopy(*bonus, 0.0f);
    if (!tiles.empty() && bonus && layout) {
        std::vector<RemoverTarget> targets;
        // Targets follow the order of tiles, and OnRemoverStrike gets each target's index back to
        // find the tile in removerList.
        for (int32_t tile : tiles)
            targets.push_back({CentreX(layout->Tile(tile)), CentreY(layout->Tile(tile))});
        tileEffects.Add(
            new EffectRemover(targets, CentreX(*bonus), CentreY(*bonus) - kRemoverRise, this, 0),
            0);
    }
    PlayGameSound("remover");
}

void TBoardMahjong::OnChangeBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                                  Layout_t* layout) {
    PlayGameSound("changebonus");
    bonusRing.reset();
    if (bonus) AddFadingCopy(*bonus, 0.0f);
    // When the change effect ends, OnChangeEffectDone checks whether the level has ended.
    if (!tiles.empty() && layout)
        tileEffects.Add(new EffectBonusChange(tiles, *layout, 0, this), 0);
}

void TBoardMahjong::OnBonusApplied() {
    // Run when any of the three bonuses has been applied: the cursor goes back to default and undo
    // is re-enabled.
    TGameCursors::Instance()->SetDefault();
    UpdateButtonStates();
    markers.Clear();
}

void TBoardMahjong::OnBonusTile(int32_t kind, TileCell* bonus) {
    if (!bonus) return;
    if (kind == kBonusSwap || kind == kBonusRemover) PlayGameSound("swap");
    if (kind == kBonusChange) PlayGameSound("change");
    // Any kind from kBonusSwap through kBonusRemover gets the single bonus ring, drawn at the
    // bonus tile's layer.
    if (kind >= kBonusSwap && kind <= kBonusRemover) ReplaceBonusRing(*bonus);
    if (kind == kBonusFreeTiles) {
        // Starts the free-tiles window that OnTileSelected checks; OnBonusEnded sets it back to 0.
        freeTilesTimer = kFreeTilesTime;
        AddFadingCopy(*bonus, 0.0f);
    }
}

void TBoardMahjong::OnBonusEnded(int32_t kind, TileCell*) {
    if (kind >= kBonusSwap && kind <= kBonusRemover) bonusRing.reset();
    if (kind == kBonusFreeTiles) {
        freeTilesTimer = 0.0f;
        markers.Clear();
    }
}

// Drawn between the layers so that the layers above cover it.
void TBoardMahjong::OnLayerDrawn(int32_t layer) {
    if (bonusRing && bonusRingLayer == layer) bonusRing->Draw();
}

void TBoardMahjong::OnTimeBonus(TileCell*) {
    // The banner is centred on screen, and its end reaches OnEndBannerFinished with id
    // kTimeBonusBanner.
    texts.Add(new EffectGo("textures/loc/timebonus", kScreenCentreX, kScreenCentreY, kBannerHold,
                           this, kTimeBonusBanner, kBannerFadeOut),
              0);
    AddScore(kTimeBonusPoints);
}

void TBoardMahjong::OnTileRingAdd(TileCell* tile, int32_t key) {
    if (!tile) return;
    // Each ring is tagged with the key and kept both in the list and in the keeper, so
    // OnTileRingRemove can find every ring with that key.
    auto* ring = new EffectChange3One(CentreX(*tile), CentreY(*tile), kMarkerDx, kMarkerDy,
                                      kRingScale, kRingTime);
    ring->tag = key;
    tileRings.Add(ring, 0);
    ringKeeper.rings.push_back(ring);
}

void TBoardMahjong::OnTileRingRemove(TileCell*, int32_t key) {
    std::vector<EffectChange3One*>& rings = ringKeeper.rings;
    // Remove tells the keeper, which forgets the ring.
    for (size_t i = rings.size(); i-- > 0;) {
        // Erasing index i leaves the lower indexes in place, so counting down visits every ring
        // exactly once.
        EffectChange3One* ring = rings[i];
        if (ring->tag != key) continue;
        tileRings.Remove(ring);
        delete ring;
    }
}

void TBoardMahjong::RingKeeper::OnObjectRemoved(DrawObject* object) {
    // Drops every copy of the pointer from the keeper's list.
    rings.erase(std::remove(rings.begin(), rings.end(), object), rings.end());
}

void TBoardMahjong::OnTileBonusPoints(TileCell* tile) {
    if (!tile || !tile->image) return;
    const StaticImage& image = *tile->image;
    texts.Add(
        new TBonusText(kSlotBonusPoints, int32_t(image.x) + image.GetWidth() / 2, int32_t(image.y)),
        0);
    AddScore(kSlotBonusPoints);
}

// ---- effect listeners

void TBoardMahjong::OnRemoverStrike(EffectRemover*, int32_t index, int32_t) {
    Layout_t& layout = ActiveLayout();
    TileCell* tile = layout.RemoverEntryTile(layout.removerList, index);
    // A strike on a missing or already removed tile does nothing, so no tile is removed twice.
    if (!tile || !tile->present) return;
    const int32_t removed = layout.removerList[size_t(index)];
    // Recorded as a removed tile so that it can be undone like a pair removal.
    layout.RemoveTile(removed, UndoRecord::kRemoved, true, true);
    AddFadingCopy(*tile, 0.0f);
    AddRing(tileEffects, *tile, kRingScale, kRingTime, kMarkerDx, kMarkerDy);
    // The last strike may clear the layout, and then the result is kept at once.
    KeepResultIfCleared();
}

void TBoardMahjong::OnRemoverEffectDone() {
    ActiveLayout().OnRemoverDone();
}

void TBoardMahjong::OnSwapEffectDone() {
    ActiveLayout().ApplySwap();
}
