#pragma once
// The logical-pairs game: two tiles go together when their faces are
// neighbours in the tileset, 1 with 2, 3 with 4 and so on, rather than equal.
// The tileset lists its ordinary faces first, in pair order.

#include "game/layout/layout.h"

class LayoutLogicPair_t : public Layout_t {
public:
    // Faces for logical pairs 1, 3, 5 ... of the tileset's ordinary entries,
    // the two halves of a pair on two tiles freed together. The selection
    // stays. Fewer than two ordinary entries are logged and leave the faces.
    void Deal(bool requireMove) override;
    // Ordinary faces 2k + 1 and 2k + 2; type-6 tiles only with each other.
    // The face form applies the same rule to the two faces.
    bool Matches(int32_t a, int32_t b, bool byFace) override;
    // Remover and change tiles become ordinary; with an odd number of them the
    // first other special tile (not type 6) too, so that the count stays even.
    void FixSpecialTiles() override;
};
