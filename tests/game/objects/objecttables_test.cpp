/*
 * Checks the parsers that turn texts into action, name and message tables. Rows are split at ';',
 * entries at ',' and parts at '.', with spaces trimmed.
 */
#include "game/objects/objecttables.h"

#include <gtest/gtest.h>

TEST(ObjectTablesTest, ActionEntriesFillTheirTextsByPartCount) {
    ObjectActionTable table;
    // "a" has one part, so it becomes the last text. "b.c" fills first and last, and "d.e.f" fills
    // all three. "g.h.i.j" and "..." have four parts and leave all three empty. Blank rows are
    // dropped.
    ParseActionTable(table, " a ; b.c , d.e.f ; g.h.i.j, ... ;; ", "ignored");
    ASSERT_EQ(table.size(), 3u) << "the empty row takes no place";
    ASSERT_EQ(table[0].size(), 1u);
    EXPECT_EQ(table[0][0].first, "");
    EXPECT_EQ(table[0][0].middle, "");
    EXPECT_EQ(table[0][0].last, "a");
    ASSERT_EQ(table[1].size(), 2u);
    EXPECT_EQ(table[1][0].first, "b");
    EXPECT_EQ(table[1][0].middle, "");
    EXPECT_EQ(table[1][0].last, "c");
    EXPECT_EQ(table[1][1].first, "d");
    EXPECT_EQ(table[1][1].middle, "e");
    EXPECT_EQ(table[1][1].last, "f");
    ASSERT_EQ(table[2].size(), 2u);
    for (const ObjectActionEntry& entry : table[2]) {
        EXPECT_EQ(entry.first, "");
        EXPECT_EQ(entry.middle, "");
        EXPECT_EQ(entry.last, "");
    }
}

TEST(ObjectTablesTest, ActionAliasOnlyWhenTheTextIsEmpty) {
    ObjectActionTable table;
    ParseActionTable(table, "", "x");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0][0].last, "x");
    // Each parse empties the table first. The alias fills the single entry only when the text is
    // empty, and an empty alias leaves no row.
    ParseActionTable(table, "y", "x");
    ASSERT_EQ(table.size(), 1u) << "emptied first";
    EXPECT_EQ(table[0][0].last, "y");
    ParseActionTable(table, "", "");
    EXPECT_TRUE(table.empty());
}

TEST(ObjectTablesTest, NameRows) {
    NameTable table;
    ParseNameTable("a, b ;c;", table);
    EXPECT_EQ(table, (NameTable{{"a", "b"}, {"c"}}));
}

TEST(ObjectTablesTest, MessageEntriesAndTheirDelays) {
    RoomMessageTable table;
    ParseMessageTable(table, "hello; bye.1000, soon.12ms ; a.b.c, ...");
    ASSERT_EQ(table.size(), 3u);
    ASSERT_EQ(table[0].size(), 1u);
    EXPECT_EQ(table[0][0].name, "hello");
    // An entry without a delay gets 250, and "12ms" still reads as 12. A three-part entry leaves
    // the name empty and the delay at 250.
    EXPECT_EQ(table[0][0].delay, 250);
    EXPECT_EQ(table[1][0].name, "bye");
    EXPECT_EQ(table[1][0].delay, 1000);
    EXPECT_EQ(table[1][1].delay, 12);
    ASSERT_EQ(table[2].size(), 2u);
    for (const RoomMessageEntry& entry : table[2]) {
        EXPECT_EQ(entry.name, "");
        EXPECT_EQ(entry.delay, 250);
    }
}
