#pragma once
// Small drawing and lookup functions that the board, the screens and the
// widgets share.

#include <cstdint>

#include "engine/base/color.h"

class TFlyWindowListener;
class TipWindow;

// The tip window for the tip, pushed over the current screen and placed next
// to (x, y), or centred on it without an arrow. Null outside mode 0, and for
// a tip already seen unless forced; an open tip window is returned as it is.
TipWindow* ShowTipWindow(int32_t tip, int32_t x, int32_t y, bool force, bool playSound,
                         bool withArrow = true);
// Closes the open tip window and marks its tip seen; with `onlyAfterDelay`
// only once it has been shown for more than 5 seconds.
void CloseTipWindow(bool onlyAfterDelay);
// Opens the player-name dialog reporting to the listener.
void ShowUserNameWindow(TFlyWindowListener* listener);

// Fills the rectangle on the screen; nothing is drawn at y of 0 or less.
void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, const KS50::TColor& color);
// A one-pixel outline: top, bottom, left and right, each through FillRect.
void DrawRectFrame(int32_t x, int32_t y, int32_t width, int32_t height, const KS50::TColor& color);
// The star rating's column of a game type; 0 for the usual game and any other.
int32_t VariantColumn(int32_t gameType);
