#pragma once
// Flying score digits. For now they keep their timing and position and draw
// nothing.

#include <cstdint>

#include "game/presentation/drawobject.h"

// What the board hands over: the value and where it shows.
struct ScoreRecord {
    int32_t value = 0;
    int32_t x = 0, y = 0;
};

class TScoreEffect2 : public DrawObject {
public:
    explicit TScoreEffect2(const ScoreRecord& record);

    // Rises half a pixel a call; fades after 0.4 s by 0.04 a call.
    bool Update(float dt) override;

    int32_t value;
    float x, y;
    float alpha = 1.0f, fadeStep = 0.0f, elapsed = 0.0f;
};
