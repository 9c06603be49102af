#include "cursor.h"

#include <SDL.h>

#include <memory>

#include "platform/frame/sdlsession.h"

namespace platform {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// SDL keeps every cursor it made and frees them when video shuts down; freeing
// one here could outlive that, so cursors are left to it.
void Use(SDL_Cursor* cursor) {
    SDL_SetCursor(cursor);
}

} // namespace

bool SetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotX,
                    int32_t hotY) {
    if (!pixels || width <= 0 || height <= 0 || !IsSdlVideoStarted()) return false;
    // Blue, green, red, alpha bytes are one little-endian ARGB word.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return false;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface.get(), hotX, hotY);
    if (!cursor) return false;
    Use(cursor);
    return true;
}

void SetArrowCursor() {
    if (!IsSdlVideoStarted()) return;
    if (SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) Use(arrow);
}

} // namespace platform
