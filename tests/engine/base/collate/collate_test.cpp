// Runs from a folder that holds "qxlocale.dll", so every comparison goes
// through the module.

#include "engine/base/collate.h"
#include "engine/base/kstring.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

using namespace KS50;

TEST(CollateModule, DecidesEveryComparison) {
    EXPECT_LT(CollateCompare("zz", "aaa", false), 0); // bytes alone would say "zz" is larger
    EXPECT_GT(KString("aaa").Compare(KString("zz")), 0);
    EXPECT_TRUE(KString("zz") < KString("aaa"));
    // The module alone decides: it is case-sensitive even when asked not to be.
    EXPECT_NE(KString("ABC").Compare(KString("abc"), KStringFlags::IgnoreCase), 0);
}

TEST(CollateModule, OrdersMapsKeyedByStrings) {
    std::map<KString, int> map{{KString("ccc"), 3}, {KString("a"), 1}, {KString("bb"), 2}};
    std::vector<int> order;
    for (const auto& [key, value] : map)
        order.push_back(value);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(CollateModule, FirstUseFromManyThreadsLoadsOnce) {
    std::vector<std::thread> threads;
    std::vector<int> results(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&results, i] { results[i] = CollateCompare("b", "aa", false); });
    for (std::thread& thread : threads)
        thread.join();
    for (int result : results)
        EXPECT_LT(result, 0);
}
