/*
 * Cuts one strip picture into three source rectangles and draws a line by placing them along it,
 * rotated to its angle. Setup must run first, since Draw does nothing while the middle piece has
 * no width. One StaticImage is reused, with position, angle and source set anew for each piece.
 */
#include "linedrawer.h"

#include <cmath>

#include "game/ui/uibasebox.h"

namespace {

struct Point {
    float x, y;
};

// v over its length, or v itself when that is 0.
Point Unit(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    return length == 0.0f ? Point{x, y} : Point{x / length, y / length};
}

} // namespace

void TLineDrawer::Setup(const TUIBaseBox& record) {
    image.Load(record.param);
    const int32_t w = image.GetWidth(), h = image.GetHeight();
    const int32_t middleWidth = record.width;
    // Image width 50 and middle 30 give caps of 10: left from 0, middle from 10, right from 40.
    const int32_t cap = (w - middleWidth) / 2;
    leftCap = {0, 0, cap, h};
    middle = {cap, 0, middleWidth, h};
    rightCap = {middleWidth + cap, 0, cap, h};
}

void TLineDrawer::SetPoints(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    x1 = fromX, y1 = fromY, x2 = toX, y2 = toY;
}

void TLineDrawer::Draw() {
    // Without a middle piece there is nothing to count the pieces by.
    if (!IsVisible() || middle.width <= 0) return;
    const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return;
    const float angle = std::atan2(dy, dx);
    const Point p1{static_cast<float>(x1), static_cast<float>(y1)};
    const Point p2{static_cast<float>(x2), static_cast<float>(y2)};
    const int32_t cap = leftCap.width, w = middle.width;
    // A line shorter than both caps shows only the left cap, unrotated, at the start point.
    if (2.0f * static_cast<float>(cap) > length) {
        DrawPiece(p1.x, p1.y, 0.0f, leftCap);
        return;
    }
    // Length 105, cap 10 and middle 30 give three full pieces and a partial of 5.
    const int32_t rest = static_cast<int32_t>(length - static_cast<float>(cap));
    const int32_t count = rest / w, partial = rest % w;
    Point centre = p1;
    // The first middle lies half a cap plus half a piece from the start; later ones are a whole
    // piece apart.
    float step = static_cast<float>(w) / 2.0f + static_cast<float>(cap) / 2.0f;
    for (int32_t i = 0; i < count; ++i) {
        const Point direction = Unit(p2.x - centre.x, p2.y - centre.y);
        centre = {centre.x + direction.x * step, centre.y + direction.y * step};
        DrawPiece(centre.x, centre.y, angle, middle);
        step = static_cast<float>(w);
    }
    if (partial > 0) {
        const Point back = Unit(p1.x - p2.x, p1.y - p2.y);
        const float shift = static_cast<float>(cap) / 2.0f + static_cast<float>(partial) / 2.0f;
        // Cut from the start of the middle source, placed half a cap plus half its width back from
        // the end.
        DrawPiece(p2.x + back.x * shift, p2.y + back.y * shift, angle,
                  Piece{cap, 0, partial, middle.height});
    }
    DrawPiece(p1.x, p1.y, angle, leftCap);
    DrawPiece(p2.x, p2.y, angle, rightCap);
}

void TLineDrawer::DrawPiece(float x, float y, float angle, const Piece& piece) {
    image.SetPositionF(x, y, true);
    image.SetAngle(angle);
    image.SetSourceRectXYWH(piece.x, piece.y, piece.width, piece.height);
    image.Draw(1.0f);
}
