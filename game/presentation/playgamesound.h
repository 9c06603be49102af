#pragma once
// Plays a game sound of "sounds.xml" by name. For now nothing plays; the call
// is noted.

#include <string>

void PlayGameSound(const std::string& name);
