#pragma once
// The system clipboard as UTF-8 text.

#include <string>

namespace platform {

// False when the clipboard cannot be reached (no window system).
bool SetClipboardText(const std::string& text);
// Empty when the clipboard cannot be reached or holds no text.
std::string GetClipboardText();

} // namespace platform
