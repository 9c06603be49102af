/*
 * Runs the find-number game on top of Layout_t. The deal gives each pair a face and the entry
 * whose mast makes kDealSum with it. Removal checks two tiles' masts against the target held in
 * slot 0. After each deal and each removal, NewTarget uses PickTarget to choose a sum that two
 * free ordinary tiles can still make, and ShowTarget draws it; undo shows a recorded target again.
 * The constructor creates slot 0, which Deal, OnPairRemoved and NewTarget index.
 */
#include "layoutfindnumber.h"

#include "engine/base/log.h"
#include "game/support/shuffle.h"
#include "game/layout/tilesets.h"

namespace {

constexpr int32_t kSlotX = 586, kSlotY = 725;

// Every integer from `from` to `to` inclusive, in shuffled order; `from` greater than `to` gives
// an empty list.
std::vector<int32_t> Numbers(int32_t from, int32_t to) {
    std::vector<int32_t> numbers;
    for (int32_t n = from; n <= to; ++n)
        numbers.push_back(n);
    StandardShuffle(numbers);
    return numbers;
}

} // namespace

LayoutFindNumber_t::LayoutFindNumber_t() {
    SlotPanelKind = 1;
    CreateSlots({{kSlotX, kSlotY}});
}

int32_t LayoutFindNumber_t::Undo() {
    // UndoQuietly hands the callback each undo record, whose face puts that record's target back
    // into the slot.
    return UndoQuietly([this](const UndoRecord& record) { ShowTarget(record.face); });
}

void LayoutFindNumber_t::DrawSlots() {
    DrawFilledSlots();
}

void LayoutFindNumber_t::UpdateSlots(float seconds) {
    UpdateFilledSlots(seconds);
}

// The second face of each pair is the entry, as index plus one, whose mast equals kDealSum minus
// the first face's mast. For a first face with mast 3, the rule looks for mast 7 and takes the
// first match in the complements order, which is reshuffled at each pass. With no match the second
// face is 0.
void LayoutFindNumber_t::Deal(bool requireMove) {
    StartDeal();
    std::vector<int32_t> faces;
    GetFaceList(faces);
    if (faces.empty()) {
        KS50::WriteLog("LayoutFindNumber_t::Deal: the tileset has no numbers; the faces stay as "
                       "they are");
        return;
    }
    StandardShuffle(faces);
    struct Complement {
        int32_t number, entry;
    };
    std::vector<Complement> complements;
    const std::vector<TileInfo>& entries = *GetTileInfos();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].type == TileType::Ordinary)
            complements.push_back({entries[i].mast, int32_t(i)});
    uint32_t counter = 0;
    const auto next = [&faces, &counter]() { return faces[counter % faces.size()]; };
    DealRule rule;
    rule.startPass = [&complements]() { StandardShuffle(complements); };
    rule.pair = [&](size_t, size_t) {
        const int32_t face = next();
        ++counter;
        const int32_t wanted = kDealSum - EntryOfFace(face)->mast;
        for (const Complement& complement : complements)
            if (complement.number == wanted) return std::pair{face, complement.entry + 1};
        return std::pair{face, 0};
    };
    rule.leftoverPair = [&rule]() { return rule.pair(0, 0); };
    rule.leftoverSingle = next;
    rule.rebuild = [this]() { RebuildPairs(); };
    DealByRule(rule, requireMove);
    ApplySpecialTileImages();
    // The slot is emptied and a target is picked from the new faces. RebuildPairs runs again
    // because CanPairBySum depends on the target, and the pairs built during the deal used
    // whatever the slot held then.
    ClearSlots();
    NewTarget();
    RebuildPairs();
}

void LayoutFindNumber_t::ClearSlots() {
    for (LayoutSlot& slot : slots)
        slot.face = -1;
}

// Masts are compared, not faces, so two entries with the same number match; a face with no entry
// gives false.
bool LayoutFindNumber_t::Matches(int32_t a, int32_t b, bool byFace) {
    const TileInfo* first = EntryOfFace(byFace ? a : Tile(a).face);
    const TileInfo* second = EntryOfFace(byFace ? b : Tile(b).face);
    return first && second && first->mast == second->mast;
}

void LayoutFindNumber_t::RebuildPairs() {
    RebuildPairsBy([this](int32_t a, int32_t b) { return CanPairBySum(a, b); });
}

bool LayoutFindNumber_t::CanRemovePair(int32_t a, int32_t b) {
    return CanPairBySum(a, b) && BothFree(a, b);
}

void LayoutFindNumber_t::OnPairRemoved(int32_t, int32_t) {
    // The old target is recorded before NewTarget replaces it, so undo can show it again.
    RecordSlotChange(0, slots[0].face);
    NewTarget();
}

// Face numbers are entry index plus one: ordinary entries at indices 0, 2 and 3 give 1, 3 and 4. A
// missing tileset leaves the list empty.
void LayoutFindNumber_t::GetFaceList(std::vector<int32_t>& list) {
    list.clear();
    const std::vector<TileInfo>* entries = GetTileInfos();
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i)
        if ((*entries)[i].type == TileType::Ordinary) list.push_back(static_cast<int32_t>(i) + 1);
}

// A non-ordinary tile pairs only when both tiles are PairOnly. Two ordinary tiles pair when their
// masts add up to slot 0's face, so with target 12, masts 5 and 7 pair; with no slot or an empty
// one (-1), any two do.
bool LayoutFindNumber_t::CanPairBySum(int32_t a, int32_t b) {
    const TileInfo* first = EntryOfFace(Tile(a).face);
    const TileInfo* second = EntryOfFace(Tile(b).face);
    if (!first || !second) return false;
    if (first->type != TileType::Ordinary || second->type != TileType::Ordinary)
        return first->type == TileType::PairOnly && second->type == TileType::PairOnly;
    if (slots.empty() || slots[0].face == -1) return true;
    return first->mast + second->mast == slots[0].face;
}

int32_t LayoutFindNumber_t::PickTarget() {
    std::vector<int32_t> free;
    if (!ListFreeTiles(free)) return -1;
    // Each unordered pair of free tiles is checked once, so n free tiles cost n(n-1)/2 checks per
    // sum.
    const auto makes = [&](int32_t sum) {
        for (size_t j = 0; j < free.size(); ++j)
            for (size_t k = j + 1; k < free.size(); ++k) {
                const TileInfo* first = EntryOfFace(Tile(free[j]).face);
                const TileInfo* second = EntryOfFace(Tile(free[k]).face);
                if (first && second && first->type == TileType::Ordinary &&
                    second->type == TileType::Ordinary && first->mast + second->mast == sum)
                    return true;
            }
        return false;
    };
    // Sums 1 to 10 are tried first in a shuffled order, then 10 to 19, and the first sum some pair
    // makes is returned; 10 lies in both ranges.
    for (const auto& [from, to] : {std::pair{1, 10}, std::pair{10, 19}})
        for (int32_t sum : Numbers(from, to))
            if (makes(sum)) return sum;
    return -1;
}

bool LayoutFindNumber_t::NewTarget() {
    // The slot is emptied first, so when no sum is left it stays empty and CanPairBySum lets any
    // two ordinary tiles pair.
    slots[0].face = -1;
    const int32_t target = PickTarget();
    if (target == -1) return false;
    ShowTarget(target);
    return true;
}

void LayoutFindNumber_t::ShowTarget(int32_t target) {
    // The picture comes from FindFaceByType with the target number passed as the type.
    ShowSlot(slots[0], target, FindFaceByType(target));
}
