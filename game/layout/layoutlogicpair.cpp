/*
 * Deals and matches logical pairs: each dealt pair gets an odd face and the face after it, and
 * Matches accepts only such neighbours. FixSpecialTiles hands the special tiles to
 * MakeChangeAndRemoverOrdinary.
 */
#include "layoutlogicpair.h"

#include "engine/base/log.h"
#include "game/support/shuffle.h"
#include "game/layout/tilesets.h"

namespace {} // namespace

void LayoutLogicPair_t::Deal(bool requireMove) {
    StartDeal();
    std::vector<int32_t> numbers; // the odd face of each logical pair
    if (const std::vector<TileInfo>* entries = GetTileInfos()) {
        int32_t ordinary = 0;
        for (const TileInfo& entry : *entries)
            if (entry.type == TileType::Ordinary) ++ordinary;
        // One odd face comes from each two ordinary entries. Five ordinary entries give faces 1
        // and 3, dealt with 2 and 4, and the fifth entry is never dealt.
        for (int32_t k = 0; k < ordinary / 2; ++k)
            numbers.push_back(2 * k + 1);
    }
    if (numbers.empty()) {
        KS50::WriteLog("LayoutLogicPair_t::Deal: the tileset has no logical pair; the faces stay "
                       "as they are");
        return;
    }
    StandardShuffle(numbers);
    uint32_t counter = 0;
    const auto next = [&numbers, &counter]() { return numbers[counter % numbers.size()]; };
    DealRule rule;
    rule.pair = [&](size_t, size_t) {
        const int32_t face = next();
        ++counter;
        return std::pair{face, face + 1};
    };
    rule.leftoverPair = [&rule]() { return rule.pair(0, 0); };
    rule.leftoverSingle = next;
    rule.rebuild = [this]() { RebuildPairs(); };
    DealByRule(rule, requireMove);
    ApplySpecialTileImages();
}

bool LayoutLogicPair_t::Matches(int32_t a, int32_t b, bool byFace) {
    const int32_t faceA = byFace ? a : Tile(a).face;
    const int32_t faceB = byFace ? b : Tile(b).face;
    const auto type = [this](int32_t face) {
        const TileInfo* entry = EntryOfFace(face);
        return entry ? entry->type : -1;
    };
    const int32_t typeA = type(faceA), typeB = type(faceB);
    if (typeA != TileType::Ordinary)
        return typeA == TileType::PairOnly && typeB == TileType::PairOnly;
    if (typeB != TileType::Ordinary) return false;
    // Either order counts: faces 3 and 4 match, but 4 and 5 do not, since 4 is even.
    return (faceA % 2 == 1 && faceB == faceA + 1) || (faceB % 2 == 1 && faceA == faceB + 1);
}

void LayoutLogicPair_t::FixSpecialTiles() {
    MakeChangeAndRemoverOrdinary();
}
