#pragma once
// The built-in system cursor image, offered as "__systemcursor__.png".

namespace KS50 {

// Registers the built-in image unless a file of that name is already known.
// For now no image is built in, so nothing is registered.
void RegisterSystemCursorImage();

} // namespace KS50
