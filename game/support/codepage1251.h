#pragma once
// The Cyrillic Windows code page (1251), in which the text table's values are
// stored. Bytes below 0x80 are ASCII; a table maps 0x80 to 0xFF.

#include <string>

// Every byte becomes its code-page character; 0x98, which the code page
// leaves unassigned, becomes U+0098.
std::u16string WidenCp1251(const std::string& text);
// Every character becomes its code-page byte; a character the code page
// cannot hold becomes '?'.
std::string NarrowCp1251(const std::u16string& text);
