#pragma once
// Small drawing and lookup functions that the board, the screens and the
// widgets share.

#include <cstdint>

#include "engine/base/color.h"

// Fills the rectangle on the screen; nothing is drawn at y of 0 or less.
void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, const KS50::TColor& color);
// A one-pixel outline: top, bottom, left and right, each through FillRect.
void DrawRectFrame(int32_t x, int32_t y, int32_t width, int32_t height, const KS50::TColor& color);
// The star rating's column of a game type; 0 for the usual game and any other.
int32_t VariantColumn(int32_t gameType);
