#pragma once
// Flying score digits: they rise half a pixel every update, hold for 0.4 s,
// then fade out over 25 updates.

#include <cstdint>
#include <memory>

#include "game/presentation/drawobject.h"

class TSimpleTextImage;

// The points of a removal and where they are shown.
struct ScoreRecord {
    int32_t value = 0;
    int32_t x = 0, y = 0;
};

class TScoreEffect2 : public DrawObject {
public:
    // The value in the font "numbers", its top left at the record's place.
    explicit TScoreEffect2(const ScoreRecord& score);
    ~TScoreEffect2() override;

    // Steps per call, not per second: the rise and the fade ignore dt.
    bool Update(float dt) override;
    void Draw() override;

    std::unique_ptr<TSimpleTextImage> text;
    float x, y;
    int32_t value;
    float alpha = 1.0f;
    float fadeStep = 0.0f;
    float elapsed = 0.0f;
};
