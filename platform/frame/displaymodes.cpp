/*
 * Reports on the display a window sits on: desktop size, usable bounds, refresh rate, modes and
 * border sizes, all read from SDL. Every call except GetFrameSizes starts SDL video first. A null
 * window reads display 0, as does one SDL cannot place. Failure gives zeros, an empty rect or the
 * default frame sizes.
 */
#include "platform/frame/displaymodes.h"

#include "platform/frame/sdlsession.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// Decorations of a usual desktop theme, for when the window system cannot tell.
constexpr WindowFrameSizes kDefaultFrameSizes{2, 4, 24};

int DisplayOf(SDL_Window* window) {
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    // SDL reports failure as a negative index, which is read as display 0 here.
    return index < 0 ? 0 : index;
}

DisplayMode ToDisplayMode(const SDL_DisplayMode& mode) {
    DisplayMode result;
    result.width = mode.w;
    result.height = mode.h;
    result.refreshRate = mode.refresh_rate;
    result.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
    return result;
}

} // namespace

void GetDesktopSize(SDL_Window* window, int32_t& width, int32_t& height) {
    SDL_DisplayMode mode{};
    if (!StartSdlVideo() || SDL_GetDesktopDisplayMode(DisplayOf(window), &mode) != 0) mode = {};
    width = mode.w;
    height = mode.h;
}

Rect GetUsableBounds(SDL_Window* window) {
    SDL_Rect bounds{};
    if (!StartSdlVideo() || SDL_GetDisplayUsableBounds(DisplayOf(window), &bounds) != 0) return {};
    // Width and height become far edges: x 0 and w 1920 give 1920.
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

WindowFrameSizes GetFrameSizes(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        return kDefaultFrameSizes;
    // SDL gives whole borders: the sides are the frame, the top adds the caption.
    WindowFrameSizes sizes;
    sizes.frame = std::max({left, right, bottom});
    // For example, borders of top 30 and sides 4 give a frame of 4 and a caption of 26. Taking the
    // largest side covers uneven borders.
    sizes.caption = std::max(0, top - sizes.frame);
    return sizes;
}

int32_t GetRefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (!StartSdlVideo() || SDL_GetCurrentDisplayMode(DisplayOf(window), &mode) != 0) return 0;
    return mode.refresh_rate;
}

std::vector<DisplayMode> ListDisplayModes(SDL_Window* window) {
    std::vector<DisplayMode> modes;
    if (!StartSdlVideo()) return modes;
    const int display = DisplayOf(window);
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
            modes.push_back(ToDisplayMode(mode));
    }
    SDL_DisplayMode desktop{};
    // When SDL lists no usable mode, the desktop mode alone stands in, so callers still get one
    // mode.
    if (modes.empty() && SDL_GetDesktopDisplayMode(display, &desktop) == 0)
        modes.push_back(ToDisplayMode(desktop));
    return modes;
}

} // namespace platform
