#pragma once
// The first step of the program: the start-up settings file.

namespace KS50 {

// Numbers the main thread, records the start-up paths and stores every child
// element of the root of "::assets/settings.xml" as a setting (its name and
// text). A missing or malformed file sets nothing.
void LoadSettings();

} // namespace KS50
