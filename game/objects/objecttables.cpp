/*
 * Parses text tables whose rows are split on ";" and whose entries are split on ",", turning each
 * entry into a record. ParseRows does the splitting for all three public parsers, and each parser
 * passes in its own entry maker. Action and message entries are split once more on "." into parts.
 */
#include "objecttables.h"

#include <vector>

#include "game/support/numbers.h"
#include "game/support/stringhelpers.h"

namespace {

// Splits the text into rows, each row into entries, and makes one record of each entry.
template <typename Entry, typename MakeEntry>
void ParseRows(const std::string& text, std::vector<std::vector<Entry>>& table,
               MakeEntry makeEntry) {
    // The table is cleared first, so parsing again replaces the old rows instead of adding to
    // them.
    table.clear();
    std::vector<std::string> rows, entries;
    SplitString(text.c_str(), ';', rows);
    for (const std::string& row : rows) {
        SplitString(row.c_str(), ',', entries);
        // Every row that SplitString returns gets its own vector, even when that row has no
        // entries.
        std::vector<Entry>& out = table.emplace_back();
        for (const std::string& entry : entries)
            out.push_back(makeEntry(entry));
    }
}

// For example, "a.b.c" gives first "a", middle "b" and last "c". "a.b" gives first "a" and last
// "b". "b" gives only last "b".
ObjectActionEntry MakeActionEntry(const std::string& text) {
    std::vector<std::string> parts;
    SplitString(text.c_str(), '.', parts);
    ObjectActionEntry entry;
    switch (parts.size()) {
    case 1:
        entry.last = parts[0];
        break;
    case 2:
        entry.first = parts[0];
        entry.last = parts[1];
        break;
    case 3:
        entry.first = parts[0];
        entry.middle = parts[1];
        entry.last = parts[2];
        break;
    default:
        break;
    }
    return entry;
}

RoomMessageEntry MakeMessageEntry(const std::string& text) {
    std::vector<std::string> parts;
    SplitString(text.c_str(), '.', parts);
    RoomMessageEntry entry;
    // For example, "open.500" gives the name "open" and a delay read by ReadIntPrefix from "500".
    // Plain "open" keeps the delay at 250.
    if (parts.size() == 1 || parts.size() == 2) entry.name = parts[0];
    if (parts.size() == 2) entry.delay = ReadIntPrefix(parts[1].c_str());
    return entry;
}

} // namespace

void ParseActionTable(ObjectActionTable& table, const std::string& text, const std::string& alias) {
    // The alias text is used only when the main text is empty, for example when the long attribute
    // is missing but its short form is present.
    ParseRows(text.empty() ? alias : text, table, &MakeActionEntry);
}

void ParseNameTable(const std::string& text, NameTable& table) {
    // Names are stored exactly as SplitString returns them; no further splitting is done.
    ParseRows(text, table, [](const std::string& name) { return name; });
}

void ParseMessageTable(RoomMessageTable& table, const std::string& text) {
    ParseRows(text, table, &MakeMessageEntry);
}
