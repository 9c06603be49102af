#pragma once
// The find-number game: every ordinary face carries a number (its entry's
// mast) and the slot below the board a target; two free tiles go when their
// numbers add up to it. Each removal picks a new target among the sums the
// free tiles can still make.

#include "game/layout/layout.h"

class LayoutFindNumber_t : public Layout_t {
public:
    static constexpr int32_t kDealSum = 10;

    LayoutFindNumber_t();

    // Undoes removed tiles and targets, without telling the listener.
    int32_t Undo() override;
    void DrawSlots() override;
    void UpdateSlots(float seconds) override;
    // Every dealt pair adds up to 10; a number without a complement leaves the
    // second tile's face. Ends with a new target; the selection stays. An
    // empty face list is logged and leaves the faces.
    void Deal(bool requireMove) override;
    // No target.
    void ClearSlots() override;
    // Equal numbers; pair removal uses the sum instead.
    bool Matches(int32_t a, int32_t b, bool byFace) override;
    void RebuildPairs() override;
    bool CanRemovePair(int32_t a, int32_t b) override;
    // Records the target and picks a new one.
    void OnPairRemoved(int32_t candidateTile, int32_t selectedTile) override;
    // The faces of the ordinary entries, each once, in entry order.
    void GetFaceList(std::vector<int32_t>& list) override;

    // Two ordinary tiles adding up to the target, any two without one; two
    // type-6 tiles always.
    bool CanPairBySum(int32_t a, int32_t b);
    // A sum two free tiles make: 1 to 10 first, then 10 to 19, each in a
    // shuffled order; -1 when none.
    int32_t PickTarget();
    // False, the slot empty, when no sum is left.
    bool NewTarget();

private:
    // The slot holds `target`, shown with the picture of that type.
    void ShowTarget(int32_t target);
};
