#pragma once
// A textured line between two points, from one strip picture made of a left
// cap, a middle piece and a right cap: the caps sit on the end points and
// middle pieces, the last one cut short, fill the gap between them.

#include <cstdint>

#include "game/presentation/drawobject.h"
#include "game/objects/staticimage.h"

class TUIBaseBox;

class TLineDrawer : public DrawObject {
public:
    struct Piece {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };

    // The strip is the record's "param" picture; the record's width is the
    // middle piece's, the caps share the rest.
    void Setup(const TUIBaseBox& record);
    // Nothing while invisible, for a zero-length line, or without a middle
    // piece (never set up).
    void Draw() override;
    void SetPoints(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

    Piece leftCap, rightCap, middle;
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    StaticImage image;

private:
    void DrawPiece(float x, float y, float angle, const Piece& piece);
};
