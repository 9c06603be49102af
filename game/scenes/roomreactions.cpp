// A room's reactions to a tile layout placed in it and to the effects it runs.

#include <tinyxml.h>

#include "game/layout/layout.h"
#include "game/presentation/effectchange3one.h"
#include "game/presentation/effectparticle.h"
#include "game/presentation/mahjonghinteffect.h"
#include "game/presentation/simpleeffect2.h"
#include "game/presentation/soundsystem.h"
#include "game/scenes/baseroom.h"
#include "game/scenes/roomowner.h"
#include "game/layout/tilecell.h"

namespace {

// Fade time of the short-lived copies left where tiles or bonus tiles vanish.
constexpr float kCopyLife = 0.25f;
// Copies of moved tiles wait kMovedWait and then fade over kMovedLife, far longer than the other
// copies.
constexpr float kMovedWait = 5.0f, kMovedLife = 10.0f;
// Offset of markers and rings from a tile centre.
constexpr int32_t kMarkerDx = 5, kMarkerDy = -5;
constexpr float kRingScale = 2.0f, kRingTime = 0.7f;
// The remover starts at the bonus centre with y reduced by this amount: 300 becomes 280.
constexpr int32_t kRemoverRise = 20;
// The matchShowTime used while the free-tiles bonus runs.
constexpr float kFreeTilesTime = 30.0f;

// The tile of a record of the step being removed, or null.
TileCell* StepTile(Layout_t& layout, size_t index) {
    // Both the record index and its tile index are checked: a step holding one record gives null
    // for index 1.
    if (index >= layout.currentStep.size()) return nullptr;
    const int32_t tile = layout.currentStep[index].tile;
    if (tile < 0 || tile >= Layout_t::kMaxTiles) return nullptr;
    return &layout.Tile(tile);
}

bool ValidTile(int32_t tile) {
    return tile >= 0 && tile < Layout_t::kMaxTiles;
}

} // namespace

void TBaseRoom::AddFadingCopy(TileCell& tile, float delay, float fadeTime) {
    KS50::TTextureRef texture;
    // A tile without an image still gets its effect, with an empty texture.
    if (tile.image) texture = tile.image->GetTexture();
    removalEffects.Add(
        new SimpleEffect2(CentreX(tile), CentreY(tile), &tile, delay, fadeTime, texture), 0);
}

void TBaseRoom::AddFadingCopies(const std::vector<int32_t>& tiles, float delay, float fadeTime) {
    Layout_t* layout = GetLayout();
    if (!layout) return;
    for (int32_t tile : tiles)
        if (ValidTile(tile)) AddFadingCopy(layout->Tile(tile), delay, fadeTime);
}

void TBaseRoom::AddRing(const TileCell& tile) {
    removalEffects.Add(new EffectChange3One(CentreX(tile), CentreY(tile), kMarkerDx, kMarkerDy,
                                            kRingScale, kRingTime),
                       0);
}

// The first argument is ignored; the two tiles come from the first two records of the layout's
// current step.
void TBaseRoom::OnPairRemoved(TileCell*, Layout_t* layout) {
    PlayGameSound("RemoveColl");
    hintEffects.Clear();
    // OnListEmpty clears this again and then checks for the end of the level.
    removalRunning = true;
    TileCell* first = layout ? StepTile(*layout, 0) : nullptr;
    TileCell* second = layout ? StepTile(*layout, 1) : nullptr;
    for (TileCell* tile : {first, second})
        if (tile) AddFadingCopy(*tile, 0.0f, kCopyLife);
    // Two EffectMultiply effects are always added, at (0, 0) for a missing tile.
    for (TileCell* tile : {first, second})
        removalEffects.Add(new EffectMultiply(tile ? CentreX(*tile) : 0, tile ? CentreY(*tile) : 0),
                           0);
    if (owner) owner->OnLayoutPairRemoved(layout);
}

void TBaseRoom::OnTileSelected(TileCell* tile, Layout_t* layout) {
    if (tile) {
        PlayGameSound("SelectColl");
        // Matching tiles are marked only while matchShowTime is positive, which the free-tiles
        // bonus sets, and only when at least two tiles match.
        if (matchShowTime > 0.0f && layout) {
            hintEffects.Clear();
            std::vector<int32_t> matching;
            layout->CollectMatching(matching);
            layout->comboCounter = 0;
            if (matching.size() >= 2)
                for (int32_t index : matching) {
                    const TileCell& match = layout->Tile(index);
                    hintEffects.Add(new MahjongHintEffect(float(CentreX(match) + kMarkerDx),
                                                          float(CentreY(match) + kMarkerDy)),
                                    0);
                }
        }
    }
    // Runs even for a null tile, so the next layout hint starts again with the partner tile.
    hintShown = false;
}

void TBaseRoom::OnSwapBonus(TileCell* first, TileCell* second, TileCell* bonus, Layout_t*) {
    // Resetting bonusEffect ends the endless ring started by OnBonusTile.
    bonusEffect.reset();
    if (bonus) AddFadingCopy(*bonus, 0.0f, kCopyLife);
    if (first && second) AddSwapFlights(removalEffects, *first, *second, this);
    PlayGameSound("swapbonus");
}

void TBaseRoom::OnRemoverBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                               Layout_t* layout) {
    bonusEffect.reset();
    if (bonus) AddFadingCopy(*bonus, 0.0f, kCopyLife);
    // The remover runs only with tiles, a bonus tile and a layout; out-of-range indices are
    // skipped.
    if (!tiles.empty() && bonus && layout) {
        std::vector<RemoverTarget> targets;
        for (int32_t tile : tiles)
            if (ValidTile(tile))
                targets.push_back(
                    {int32_t(layout->Tile(tile).centreX), int32_t(layout->Tile(tile).centreY)});
        removalEffects.Add(
            new EffectRemover(targets, CentreX(*bonus), CentreY(*bonus) - kRemoverRise, this, 0),
            0);
    }
    PlayGameSound("remover");
}

void TBaseRoom::OnChangeBonus(const std::vector<int32_t>& tiles, TileCell* bonus,
                              Layout_t* layout) {
    PlayGameSound("changebonus");
    bonusEffect.reset();
    if (bonus) AddFadingCopy(*bonus, 0.0f, kCopyLife);
    // OnChangeTiles passes no bonus and no layout, so the room's own layout is used.
    if (!layout) layout = GetLayout();
    if (!tiles.empty() && layout)
        removalEffects.Add(new EffectBonusChange(tiles, *layout, 0, this), 0);
}

void TBaseRoom::OnBonusTile(int32_t kind, TileCell* bonus) {
    if (!bonus) return;
    if (kind == kBonusSwap || kind == kBonusRemover) PlayGameSound("swap");
    if (kind == kBonusChange) PlayGameSound("change");
    // Each kind from kBonusSwap to kBonusRemover gets an endless ring, which OnLayerDrawn draws
    // only when the layout draws that tile.
    if (kind >= kBonusSwap && kind <= kBonusRemover) {
        auto ring = std::make_unique<EffectChange3One>(CentreX(*bonus), CentreY(*bonus), kMarkerDx,
                                                       kMarkerDy, kRingScale, kRingTime);
        ring->cycleLimit = EffectChange3One::kEndless;
        bonusEffect = std::move(ring);
        bonusTile = bonus->index;
    }
    if (kind == kBonusFreeTiles) {
        // Enables the match markers in OnTileSelected until OnBonusEnded sets this back to 0.
        matchShowTime = kFreeTilesTime;
        AddFadingCopy(*bonus, 0.0f, kCopyLife);
    }
}

void TBaseRoom::OnBonusEnded(int32_t kind, TileCell*) {
    if (kind >= kBonusSwap && kind <= kBonusRemover) bonusEffect.reset();
    if (kind == kBonusFreeTiles) {
        matchShowTime = 0.0f;
        hintEffects.Clear();
    }
}

void TBaseRoom::OnLayerDrawn(int32_t tile) {
    // Drawn during the tile's own layer pass, and only while a ring exists for that tile index.
    if (bonusEffect && bonusTile == tile) bonusEffect->Draw();
}

void TBaseRoom::OnTilesRemoved(const std::vector<int32_t>& tiles, TileCell* tile) {
    if (tile) AddFadingCopy(*tile, 0.0f, kCopyLife);
    PlayGameSound("RemoveColl");
    AddFadingCopies(tiles, 0.0f, kCopyLife);
}

void TBaseRoom::OnChangeTiles(const std::vector<int32_t>& tiles) {
    OnChangeBonus(tiles, nullptr, nullptr);
}

void TBaseRoom::OnTilesMoved(const std::vector<int32_t>& tiles,
                             const std::vector<int32_t>& others) {
    // Copies of the other tiles fade at once; copies of the moved tiles wait first.
    AddFadingCopies(others, 0.0f, kCopyLife);
    AddFadingCopies(tiles, kMovedWait, kMovedLife);
    hintEffects.Clear();
}

void TBaseRoom::OnRemoverStrike(EffectRemover* effect, int32_t index, int32_t) {
    Layout_t* layout = GetLayout();
    // Only strikes from an effect whose drawPass is 0, or from no effect, remove a tile; an entry
    // with no tile is ignored.
    if (!layout || (effect && effect->drawPass != 0)) return;
    TileCell* tile = layout->RemoverEntryTile(layout->removerList, index);
    if (!tile) return;
    // Removal uses the same removerList entry that RemoverEntryTile resolved, and the copy and
    // ring are then placed on its cell.
    layout->RemoveTile(layout->removerList[size_t(index)], UndoRecord::kRemoved, true, true);
    AddFadingCopy(*tile, 0.0f, kCopyLife);
    AddRing(*tile);
}

void TBaseRoom::OnRemoverFinished(int32_t) {
    if (Layout_t* layout = GetLayout()) layout->OnRemoverDone();
}

void TBaseRoom::OnSwapArrived(int32_t) {
    if (Layout_t* layout = GetLayout()) layout->ApplySwap();
}

void TBaseRoom::OnBonusChangeDone(int32_t) {
    CheckLayoutEnd(GetLayout());
}

void TBaseRoom::OnListEmpty() {
    removalRunning = false;
    CheckLayoutEnd(GetLayout());
}

void TBaseRoom::CheckLayoutEnd(Layout_t* layout) {
    // Once levelDone is set, no further check runs; a cleared layout wins over the no-moves sound.
    if (levelDone || !layout) return;
    if (layout->IsCleared())
        OnLevelComplete(layout);
    else if (layout->NoMoves())
        PlayGameSound("nomoremoves");
}
