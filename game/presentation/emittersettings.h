#pragma once
// What one emitter section of a particle file says: texture and shape, the
// flags, and the quantities as curves over the emitter's or a particle's
// progress.

#include <cstdint>
#include <string>

#include "game/presentation/valuecurve.h"

class IniSection;

struct EmitterSettings {
    // Reads every key; a missing key keeps its default, a flag is set only by
    // the value 1, and a missing curve has no keys (it evaluates to 0).
    void Read(const IniSection& section);

    std::string image;
    std::string shapeName;
    int32_t textRect[4] = {0, 0, 0, 0}; // left, top, width, height
    int32_t shape = 0;
    bool intense = true;
    float angle = 0.0f;
    int32_t angleType = 0;
    bool useDeltaAngle = false;
    bool drawReverse = false;
    int32_t pivotX = 0, pivotY = 0;
    bool drawAdditive = false;
    bool fixSize = true;
    bool neverEnding = false;
    // Read and kept; nothing drawn depends on them.
    bool flipX = false, flipY = false, startAll = false, randomFrame = false;
    int32_t startFrame = 0, frameDelay = 0, framesCount = 1;

    // Sampled at the emitter's progress.
    ValueCurve number, numberVar, emissionRange, life, lifeVar, width, height, startDirection,
        startSpread, trajectorySpeed;
    // Sampled at a particle's progress.
    ValueCurve size, sizeVar, spin, spinVar, velocity, weight, weightVar, tangentAccel, motionRand,
        alpha;
    ColorCurve color;
    // Read and kept; they change nothing.
    ValueCurve velocityVar, motionRandVar;
};

// "left,top,width,height" as far as the numbers go; the rest becomes 0.
void ParseTextRect(const std::string& text, int32_t rect[4]);
