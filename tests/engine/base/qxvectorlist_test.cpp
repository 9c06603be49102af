#include <gtest/gtest.h>

#include <vector>

#include "engine/base/qxvectorlist.h"

using namespace KS50;

namespace {

// The elements as a forward walk from Begin to End sees them.
std::vector<int> Forwards(const TQxList<int>& list) {
    std::vector<int> items;
    for (auto it = list.Begin(), end = list.End(); !it->Equals(*end); it->Next())
        items.push_back(it->Get());
    return items;
}

std::vector<int> Backwards(const TQxList<int>& list) {
    std::vector<int> items;
    for (auto it = list.RBegin(), end = list.REnd(); !it->Equals(*end); it->Next())
        items.push_back(it->Get());
    return items;
}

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
    EXPECT_TRUE(list.IsVectorForm());
}

TEST(QxVectorList, InsertsBeforeAndErasesAtAnIterator) {
    TQxVectorList<int> list = ListOf({1, 2, 3});
    auto it = list.Begin();
    it->Next();
    EXPECT_TRUE(list.Insert(*it, 9));
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 9, 2, 3}));
    EXPECT_TRUE(list.Insert(*list.End(), 7));
    EXPECT_TRUE(list.Erase(*list.Begin()));
    EXPECT_EQ(Forwards(list), (std::vector<int>{9, 2, 3, 7}));
}

TEST(QxVectorList, IteratorsWriteClonesAndStepBothWays) {
    TQxVectorList<int> list = ListOf({1, 2, 3});
    auto it = list.Begin();
    it->Next();
    it->Get() = 20;
    auto copy = it->Clone();
    it->Next();
    EXPECT_EQ(copy->Get(), 20);
    EXPECT_FALSE(copy->Equals(*it));
    it->Prev();
    EXPECT_TRUE(copy->Equals(*it));
    // A reverse iterator's Prev steps forwards.
    auto back = list.RBegin();
    back->Prev();
    EXPECT_TRUE(back->Equals(*list.End()));
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 20, 3}));
}

TEST(QxVectorList, IteratorsOfAnotherListAreRefused) {
    TQxVectorList<int> list = ListOf({1, 2});
    TQxVectorList<int> other = ListOf({5});
    EXPECT_FALSE(list.Insert(*other.Begin(), 9));
    EXPECT_FALSE(list.Erase(*other.Begin()));
    EXPECT_FALSE(list.Erase(*list.End()));
    EXPECT_FALSE(list.Begin()->Equals(*other.Begin()));
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 2}));
}

TEST(QxVectorList, FrontOperationsAndSortAreNotSupported) {
    TQxVectorList<int> list = ListOf({3, 1, 2});
    EXPECT_FALSE(list.PushFront(0));
    EXPECT_FALSE(list.PopFront());
    EXPECT_FALSE(list.Sort());
    EXPECT_EQ(Forwards(list), (std::vector<int>{3, 1, 2}));
}

TEST(QxVectorList, PopBackClearAndAppendAll) {
    TQxVectorList<int> list = ListOf({1, 2});
    EXPECT_TRUE(list.PopBack());
    EXPECT_EQ(Forwards(list), (std::vector<int>{1}));
    EXPECT_TRUE(list.AppendAll(ListOf({4, 5})));
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 4, 5}));
    EXPECT_TRUE(list.Clear());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.PopBack()); // nothing to drop
    EXPECT_TRUE(list.Begin()->Equals(*list.End()));
}
