#pragma once
// The text tables of scene and interface descriptions: rows separated by ";",
// entries by "," and entry parts by "."; pieces are trimmed and empty pieces
// dropped, so an empty row takes no place.

#include <string>

#include "game/objects/objectrecords.h"

// Empties the table and fills it from the text, or from the alias text when the
// text is empty. An entry of one part fills the last text; two, the first and
// the last; three, all three; more (or dots only) leaves all three empty.
void ParseActionTable(ObjectActionTable& table, const std::string& text, const std::string& alias);
// One row of plain names per ";"-row.
void ParseNameTable(const std::string& text, NameTable& table);
// One part is a name with the default delay; two, a name and a delay; more (or
// dots only) keeps an empty name and the default delay.
void ParseMessageTable(RoomMessageTable& table, const std::string& text);
