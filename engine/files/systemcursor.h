#pragma once
// The built-in system cursor image, offered as "__systemcursor__.png".

namespace KS50 {

// The PNG bytes of the built-in 32 by 32 arrow.
extern const unsigned char kSystemCursorPng[];
extern const unsigned int kSystemCursorPngSize;

// Registers the built-in image as a memory file unless a file of that name is
// already known (a game's own assets keep theirs).
void RegisterSystemCursorImage();

} // namespace KS50
