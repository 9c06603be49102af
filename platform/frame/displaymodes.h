#pragma once
// Display geometry for the frame layer: the display that holds the main
// window (display 0 while there is none), its desktop, work area and modes.

#include "platform/frame/framelayer.h"

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform {

// Each answers zeros (or nothing) when there is no display.
void GetDesktopSize(SDL_Window* window, int32_t& width, int32_t& height);
Rect GetUsableBounds(SDL_Window* window);
WindowFrameSizes GetFrameSizes(SDL_Window* window);
// The refresh rate of the display's current mode in Hz; 0 when it reports none.
int32_t GetRefreshRate(SDL_Window* window);
// The display's modes in SDL's order, without modes of no size; a display
// that lists none answers its desktop mode.
std::vector<DisplayMode> ListDisplayModes(SDL_Window* window);

} // namespace platform
