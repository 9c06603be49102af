// The linked form of the engine's list.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/qxlinklist.h"

namespace {

using KS50::TQxLinkList;
using KS50::TQxList;

// Takes the base TQxList, so the same walk serves any form of the list.
std::vector<int> Walk(const TQxList<int>& list) {
    std::vector<int> values;
    for (auto it = list.Begin(); it != list.End(); ++it)
        values.push_back(*it);
    return values;
}

std::vector<int> WalkBackwards(const TQxList<int>& list) {
    std::vector<int> values;
    for (auto it = list.RBegin(); it != list.REnd(); ++it)
        values.push_back(*it);
    return values;
}

// Returns the list so a filled list can be passed straight into Append.
TQxLinkList<int>* Fill(TQxLinkList<int>& list, std::initializer_list<int> values) {
    for (int value : values)
        list.PushBack(value);
    return &list;
}

TEST(QxLinkList, AnEmptyListBeginsAtItsEnd) {
    TQxLinkList<int> list;
    // An empty list has no elements, so Begin already equals End in both directions.
    EXPECT_TRUE(list.Begin() == list.End());
    EXPECT_TRUE(list.RBegin() == list.REnd());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.IsArrayBacked());
    // Every whole-list operation succeeds on an empty list, including the pops, which have nothing
    // to remove.
    EXPECT_TRUE(list.Sort());
    EXPECT_TRUE(list.Clear());
    EXPECT_TRUE(list.PopBack());
    EXPECT_TRUE(list.PopFront());
    EXPECT_TRUE(list.Append(TQxLinkList<int>()));
    EXPECT_EQ(list.GetSize(), 0);
    // End names no element, so erasing it fails.
    EXPECT_FALSE(list.Erase(list.End()));
}

TEST(QxLinkList, ElementsGoWhereTheOperationsSay) {
    TQxLinkList<int> list;
    // Building {3, 1}, PushFront 0, inserting 9 before End and -1 before Begin gives {-1, 0, 3, 1,
    // 9}: Insert puts the value before the iterator.
    Fill(list, {3, 1});
    EXPECT_TRUE(list.PushFront(0));
    EXPECT_TRUE(list.Insert(list.End(), 9));
    EXPECT_TRUE(list.Insert(list.Begin(), -1));
    EXPECT_EQ(Walk(list), (std::vector<int>{-1, 0, 3, 1, 9}));
    EXPECT_EQ(WalkBackwards(list), (std::vector<int>{9, 1, 3, 0, -1}));
    EXPECT_EQ(list.Front(), -1);
    EXPECT_EQ(list.Back(), 9);
    list.Front() = -2; // both ends are references into the list
    list.Back() = 8;

    auto it = list.Begin();
    EXPECT_EQ(*it++, -2); // post-increment hands back the old position
    // it++ moves on to 3 before the erase runs, so it still points at a live element afterwards.
    EXPECT_TRUE(list.Erase(it++));
    EXPECT_EQ(*it, 3);
    list.PopFront();
    list.PopBack();
    // After erasing 0 the list is {-2, 3, 1, 8}, and dropping both ends leaves {3, 1}.
    EXPECT_EQ(Walk(list), (std::vector<int>{3, 1}));
    EXPECT_EQ(list.GetSize(), 2);

    TQxLinkList<int> other;
    EXPECT_TRUE(list.Append(*Fill(other, {7, 3})));
    const TQxLinkList<int> copy(list);
    list.Clear();
    // Append copied other's elements, and the copy made before Clear keeps all four.
    EXPECT_EQ(Walk(copy), (std::vector<int>{3, 1, 7, 3}));
    EXPECT_EQ(Walk(other), (std::vector<int>{7, 3}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST(QxLinkList, IteratorsOfAnotherListOrBackwardsAreRefused) {
    TQxLinkList<int> list, other;
    Fill(list, {1, 2});
    Fill(other, {5});
    // Insert and Erase check that the iterator belongs to this list and is a forward one, and
    // refuse it otherwise.
    EXPECT_FALSE(list.Insert(other.Begin(), 3));
    EXPECT_FALSE(list.Erase(other.Begin()));
    EXPECT_FALSE(list.Erase(list.RBegin()));
    // Iterators of different lists never compare equal, even when both are at their first
    // elements.
    EXPECT_FALSE(list.Begin() == other.Begin());
    EXPECT_FALSE(list.RBegin() == list.End());
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2}));
}

TEST(QxLinkList, IteratorsStepBothWaysAndWrite) {
    TQxLinkList<int> list;
    Fill(list, {1, 2, 3});
    auto it = list.Begin();
    ++it;
    // A copied iterator keeps its own position while the original moves on.
    const auto saved = it;
    *it = 20;
    ++it;
    EXPECT_EQ(*it, 3);
    --it;
    EXPECT_TRUE(it == saved);
    auto back = list.RBegin();
    EXPECT_EQ(*back, 3);
    // A reverse iterator's ++ moves toward the front: from 3 to the 20 written earlier.
    ++back;
    EXPECT_EQ(*back, 20);
    --back;
    EXPECT_EQ(*back, 3);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 20, 3}));
}

// Equal keys keep their order: the sort is stable.
struct Keyed {
    int key;
    char tag;
    // Only key is compared, so tag shows which of two equal keys came first.
    bool operator<(const Keyed& other) const { return key < other.key; }
};

TEST(QxLinkList, SortIsAscendingAndStable) {
    TQxLinkList<Keyed> list;
    for (const Keyed& k :
         {Keyed{2, 'a'}, Keyed{1, 'b'}, Keyed{2, 'c'}, Keyed{0, 'd'}, Keyed{1, 'e'}})
        list.PushBack(k);
    EXPECT_TRUE(list.Sort());
    std::string tags;
    for (auto it = list.Begin(); it != list.End(); ++it)
        tags += it->tag;
    // Sorted keys are 0, 1, 1, 2, 2; b before e and a before c keep their input order.
    EXPECT_EQ(tags, "dbeac");
    EXPECT_EQ(list.Back().tag, 'c');
    EXPECT_EQ(list.GetSize(), 5);
}

TEST(QxLinkList, ClearReleasesEachSharedReferenceOnce) {
    auto shared = std::make_shared<int>(5);
    {
        TQxLinkList<std::shared_ptr<int>> list;
        list.PushBack(shared);
        list.PushFront(shared);
        // One count for the local pointer and one for each of the two elements.
        EXPECT_EQ(shared.use_count(), 3);
        list.Clear();
        // Clear destroys each element, giving both counts back.
        EXPECT_EQ(shared.use_count(), 1);
        list.PushBack(shared);
    }
    // The list's destructor also released the element pushed after Clear.
    EXPECT_EQ(shared.use_count(), 1);
}

} // namespace
