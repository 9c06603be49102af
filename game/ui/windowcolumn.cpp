/*
 * Positions a column's windows: their heights set the vertical spacing, then each is centred
 * across.
 */
#include "game/ui/windowcolumn.h"

#include "game/ui/mywindow.h"

void TWindowColumn::Arrange() {
    if (windows.empty()) return;
    int32_t total = 0;
    for (TMyWindow* window : windows)
        total += window->GetHeight();
    // Example: height 300 with three windows of 60 gives gap 40 and tops at y, y+100, y+200. The
    // division truncates toward zero.
    const int32_t gap = (height - total) / static_cast<int32_t>(windows.size());
    int32_t top = y;
    for (TMyWindow* window : windows) {
        window->SetPosition(window->GetX(), top);
        top += window->GetHeight() + gap;
    }
    for (TMyWindow* window : windows)
        window->SetPosition(x + (width - window->GetWidth()) / 2, window->GetY());
}
