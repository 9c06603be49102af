// The linked list behind the engine's list interface.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/qxlinklist.h"

namespace {

using KS50::TQxLinkList;
using KS50::TQxList;

std::vector<int> Walk(const TQxList<int>& list) {
    std::vector<int> values;
    for (auto it = list.Begin(); !(it == list.End()); ++it)
        values.push_back(*it);
    return values;
}

TEST(QxLinkList, AnEmptyListBeginsAtItsEnd) {
    TQxLinkList<int> list;
    EXPECT_TRUE(list.Begin() == list.End());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_TRUE(list.Clear());
    EXPECT_TRUE(list.Append(TQxLinkList<int>()));
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(QxLinkList, PushBackAppendAndCopyKeepTheOrder) {
    TQxLinkList<int> list;
    for (int value : {3, 1, 2})
        EXPECT_TRUE(list.PushBack(value));
    TQxLinkList<int> other;
    other.PushBack(7);
    other.PushBack(3);
    EXPECT_TRUE(list.Append(other));
    EXPECT_EQ(Walk(list), (std::vector<int>{3, 1, 2, 7, 3}));
    EXPECT_EQ(list.GetSize(), 5);
    EXPECT_EQ(Walk(other), (std::vector<int>{7, 3}));

    const TQxLinkList<int> copy(list);
    list.Clear();
    EXPECT_EQ(Walk(copy), (std::vector<int>{3, 1, 2, 7, 3}));
    EXPECT_EQ(Walk(list), std::vector<int>{});
}

TEST(QxLinkList, IteratorsWriteAndCopyTheirPosition) {
    TQxLinkList<int> list;
    list.PushBack(1);
    list.PushBack(2);
    auto it = list.Begin();
    auto saved = it;
    *++it = 20;
    EXPECT_EQ(*saved, 1);
    saved = it;
    EXPECT_TRUE(saved == it);
    EXPECT_TRUE(++it == list.End());
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 20}));
}

TEST(QxLinkList, ClearReleasesEachSharedReferenceOnce) {
    auto shared = std::make_shared<int>(5);
    {
        TQxLinkList<std::shared_ptr<int>> list;
        list.PushBack(shared);
        list.PushBack(shared);
        EXPECT_EQ(shared.use_count(), 3);
        list.Clear();
        EXPECT_EQ(shared.use_count(), 1);
        list.PushBack(shared);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

} // namespace
