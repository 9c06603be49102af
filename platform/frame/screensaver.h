#pragma once
// Keeping the display awake: the screen saver and display sleep are held off
// while asked.

namespace platform {

// Holds the screen saver off (true) or lets it run again (false).
void SetDisplayKeptAwake(bool awake);
bool IsDisplayKeptAwake();

} // namespace platform
