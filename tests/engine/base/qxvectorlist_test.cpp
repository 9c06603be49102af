/*
 * Tests TQxVectorList, the array-backed form of TQxList, through the same base interface used for
 * the linked form. The helpers walk any TQxList from either end, so every check compares plain
 * vectors. The last test runs one sequence of operations on both forms through TQxList pointers
 * and expects the same answers from each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/qxlinklist.h"
#include "engine/base/qxvectorlist.h"

using namespace KS50;

namespace {

// The elements as a forward walk from Begin to End sees them.
std::vector<int> Forwards(const TQxList<int>& list) {
    std::vector<int> items;
    for (auto it = list.Begin(); it != list.End(); ++it)
        items.push_back(*it);
    return items;
}

std::vector<int> Backwards(const TQxList<int>& list) {
    std::vector<int> items;
    for (auto it = list.RBegin(); it != list.REnd(); ++it)
        items.push_back(*it);
    return items;
}

// Returned by value, so the caller gets its own list.
TQxVectorList<int> ListOf(std::initializer_list<int> values) {
    TQxVectorList<int> list;
    for (int value : values)
        list.PushBack(value);
    return list;
}

} // namespace

TEST(QxVectorList, KeepsInsertionOrderForwardsAndBackwards) {
    TQxVectorList<int> list = ListOf({1, 2, 3});
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Backwards(list), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.Front(), 1);
    EXPECT_EQ(list.Back(), 3);
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_TRUE(list.IsArrayBacked());
}

TEST(QxVectorList, InsertsBeforeAndErasesAtAnIterator) {
    TQxVectorList<int> list = ListOf({1, 2, 3});
    auto it = list.Begin();
    ++it;
    // it points at 2, and the 9 goes in before it.
    EXPECT_TRUE(list.Insert(it, 9));
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 9, 2, 3}));
    EXPECT_TRUE(list.Insert(list.End(), 7));
    // Adding 7 at End and removing the leading 1 leaves {9, 2, 3, 7}.
    EXPECT_TRUE(list.Erase(list.Begin()));
    EXPECT_EQ(Forwards(list), (std::vector<int>{9, 2, 3, 7}));
}

TEST(QxVectorList, IteratorsWriteCopyAndStepBothWays) {
    TQxVectorList<int> list = ListOf({1, 2, 3});
    auto it = list.Begin();
    ++it;
    *it = 20;
    auto copy = it;
    ++it;
    EXPECT_EQ(*copy, 20);
    // The copy did not move when it advanced.
    EXPECT_FALSE(copy == it);
    --it;
    EXPECT_TRUE(copy == it);
    // A reverse iterator's Prev steps forwards, and it is no forward position.
    auto back = list.RBegin();
    --back;
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 20, 3}));
    // Erase accepts only forward iterators of this list.
    EXPECT_FALSE(list.Erase(list.RBegin()));
}

TEST(QxVectorList, IteratorsOfAnotherListAreRefused) {
    TQxVectorList<int> list = ListOf({1, 2});
    TQxVectorList<int> other = ListOf({5});
    EXPECT_FALSE(list.Insert(other.Begin(), 9));
    EXPECT_FALSE(list.Erase(other.Begin()));
    // End names no element, so erasing it fails just as it does in the linked form.
    EXPECT_FALSE(list.Erase(list.End()));
    EXPECT_FALSE(list.Begin() == other.Begin());
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 2}));
}

// The two forms answer every operation the same way.
TEST(QxVectorList, AnswersAsTheLinkedFormDoes) {
    TQxVectorList<int> vector;
    TQxLinkList<int> linked;
    TQxList<int>* lists[] = {&vector, &linked};
    for (TQxList<int>* list : lists) {
        SCOPED_TRACE(list->IsArrayBacked() ? "vector" : "linked");
        // Popping an empty list reports success in both forms.
        EXPECT_TRUE(list->PopFront()); // nothing to drop
        EXPECT_TRUE(list->PushBack(3));
        EXPECT_TRUE(list->PushFront(1));
        EXPECT_TRUE(list->PushBack(2));
        EXPECT_TRUE(list->PushFront(3));
        // After the pushes the list is {3, 1, 3, 2}; sorting gives {1, 2, 3, 3}.
        EXPECT_TRUE(list->Sort());
        EXPECT_EQ(Forwards(*list), (std::vector<int>{1, 2, 3, 3}));
        EXPECT_TRUE(list->PopFront());
        EXPECT_TRUE(list->PopBack());
        // Append takes an array-backed list for both forms, so it accepts any TQxList as its
        // source.
        EXPECT_TRUE(list->Append(ListOf({4, 5})));
        // The pops left {2, 3}; the appended 4 and 5 follow them.
        EXPECT_EQ(Forwards(*list), (std::vector<int>{2, 3, 4, 5}));
        EXPECT_TRUE(list->Clear());
        EXPECT_TRUE(list->IsEmpty());
        EXPECT_TRUE(list->Begin() == list->End());
        EXPECT_TRUE(list->RBegin() == list->REnd());
    }
}
