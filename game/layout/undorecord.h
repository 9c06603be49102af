#pragma once
// What undo needs to take one tile change back: nine 32-bit fields.

#include <cstdint>
#include <vector>

struct UndoRecord {
    // 0 removed tile or changed face; 1 chain tile; 2 tile moved; 3 free-tiles
    // bonus tile; 4 slot change.
    static constexpr int32_t kRemoved = 0, kChain = 1, kMoved = 2, kFreeTilesBonus = 3,
                             kSlotChange = 4;

    int32_t tile = 0;
    int32_t face = 0;
    int32_t kind = kRemoved;
    float column = 0.0f, row = 0.0f, layer = 0.0f; // kind 2: the former position
    float extra[3] = {0.0f, 0.0f, 0.0f};           // the variants' records
};

// The records of one player action, in the order made.
using UndoStep = std::vector<UndoRecord>;
