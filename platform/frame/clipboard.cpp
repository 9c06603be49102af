/*
 * Writes and reads the system clipboard through SDL, starting SDL's video first; when it cannot
 * start, the calls return false or empty.
 */
#include "clipboard.h"

#include <SDL.h>

#include "platform/frame/sdlsession.h"

namespace platform {

bool SetClipboardText(const std::string& text) {
    return StartSdlVideo() && SDL_SetClipboardText(text.c_str()) == 0;
}

std::string GetClipboardText() {
    if (!StartSdlVideo() || !SDL_HasClipboardText()) return std::string();
    char* text = SDL_GetClipboardText();
    // A null from SDL becomes an empty string.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

} // namespace platform
