#pragma once
// Between the game's narrow byte strings and its wide (UTF-16) text.

#include <string>

// Each byte becomes the character of the same value (0 to 255).
std::u16string ToWide(const std::string& text);
// UTF-8; text with an unpaired surrogate gives the empty string.
std::string ToNarrow(const std::u16string& text);
// The letters a to z upper-cased; every other character kept.
std::u16string WUpper(const std::u16string& text);
