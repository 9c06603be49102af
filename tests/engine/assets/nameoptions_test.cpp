/*
 * Checks the functions that read and rewrite the options part of an asset name, the text after its
 * first '?'. Commas split the words, and so does any later '?'. A table pairs each operation with
 * a name, a comma list of words and the expected text, and Apply sends each row to its function.
 * The second test parses into a set and joins it back. The expectations keep the words sorted by
 * byte, each once and case-sensitive, with an empty word kept and sorted first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/nameoptions.h"

using namespace KS50;

namespace {

enum class Operation { Strip, Add, Remove };

struct NameCase {
    Operation operation;
    const char* name;
    const char* words;
    const char* expected;
};

// Example rows: "a.png?slow,alpha" plus "proxyload,keepsurface" merges into four words in byte
// order. A name that ends in a bare '?' counts as having no words, so removing from "a.png?" gives
// plain "a.png". Removing every word also drops the '?'.
const NameCase kNameCases[] = {
    {Operation::Strip, "a.png", "", "a.png"},
    {Operation::Strip, "a.png?x?y", "", "a.png"},
    {Operation::Strip, "?slow", "", ""},
    {Operation::Add, "a.png", "slow,proxyload", "a.png?proxyload,slow"},
    {Operation::Add, "a.png?slow,alpha", "proxyload,keepsurface",
     "a.png?alpha,keepsurface,proxyload,slow"},
    {Operation::Add, "a.png?x?y", "z", "a.png?x,y,z"},
    {Operation::Add, "a.png?slow,slow", "slow", "a.png?slow"},
    {Operation::Add, "a.png?slow", "", "a.png?slow"},
    {Operation::Add, "a.png", "x,,y", "a.png?,x,y"},
    {Operation::Add, "a.png?Slow", "slow", "a.png?Slow,slow"},
    {Operation::Remove, "a.png?slow,proxyload", "slow,proxyload", "a.png"},
    {Operation::Remove, "a.png?alpha,,slow", "slow", "a.png?,alpha"},
    {Operation::Remove, "a.png?alpha,,slow", "", "a.png?,alpha,slow"},
    {Operation::Remove, "a.png?slow,slow,alpha", "slow", "a.png?alpha"},
    {Operation::Remove, "a.png", "slow", "a.png"},
    {Operation::Remove, "a.png?", "slow", "a.png"},
};

// The switch covers all three enumerators, so the empty KString after it comes back only for a
// value outside them.
KString Apply(const NameCase& c) {
    switch (c.operation) {
    case Operation::Strip:
        return StripNameOptions(c.name);
    case Operation::Add:
        return AddNameOptions(c.name, c.words);
    case Operation::Remove:
        return RemoveNameOptions(c.name, c.words);
    }
    return KString();
}

} // namespace

// The trace names the row, so a failure says which case broke.
TEST(NameOptions, StripAddAndRemoveKeepASortedSetWithTheEmptyWord) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(std::string(c.name) + " with " + c.words);
        EXPECT_STREQ(Apply(c).CStr(), c.expected);
    }
}

// The second parse gets a name without '?' and leaves the four words in place, so parsing adds to
// the set and does not replace it. Join puts '?' before the words but gives empty text, not "?",
// for an empty set.
TEST(NameOptions, ParseAddsEveryWordOnceAndJoinRebuildsThePart) {
    NameOptionSet set;
    ParseNameOptions("a.png?b,a?b,,c", set);
    EXPECT_EQ(set, (NameOptionSet{"", "a", "b", "c"}));
    ParseNameOptions("no options", set);
    EXPECT_EQ(set.size(), 4u);
    EXPECT_STREQ(JoinNameOptions(set).CStr(), "?,a,b,c");
    EXPECT_STREQ(JoinNameOptions(NameOptionSet{}).CStr(), "");
}
