/*
 * Checks DrawObject's defaults, the RandomInt and RandomFloat helpers, the corner rules of TRect
 * and the default TColor. RandomTest builds a platform around a TPlatformData and seeds the
 * generator held there, since the random helpers draw from it. Both objects are created with new
 * in SetUp, and TearDown calls TPlatform::Destroy instead of deleting them.
 */
#include "game/presentation/drawobject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/base/color.h"
#include "engine/render/rect.h"
#include "tests/support/gldriver.h"

namespace {

// The platform facade owns the generator the random functions draw from.
class RandomTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::KeepGlDriverLoaded();
        KS50::RecordStartupPaths();
        data = new KS50::TPlatformData("", 0, true);
        new KS50::TPlatform(data);
        data->m_random.Seed(20261214);
    }
    void TearDown() override { KS50::TPlatform::Destroy(); }

    KS50::TPlatformData* data = nullptr;
};

} // namespace

TEST(DrawObjectTest, ConstructedUnfinishedVisibleInPassZero) {
    DrawObject object;
    EXPECT_FALSE(object.IsFinished());
    EXPECT_TRUE(object.IsVisible());
    EXPECT_EQ(object.drawPass, DrawObject::kPassNormal);
    // The base Update returns false; IsFinished follows the finished field.
    EXPECT_FALSE(object.Update(1.0f));
    object.SetVisible(false);
    EXPECT_FALSE(object.IsVisible());
    object.finished = true;
    EXPECT_TRUE(object.IsFinished());
}

TEST_F(RandomTest, RandomIntReachesBothEnds) {
    struct Case {
        int32_t low, high;
        size_t values;
    };
    // Both bounds are inclusive: 0..3 gives 4 distinct values, -40..40 gives 81 and 5..5 only 5.
    const Case cases[] = {{0, 3, 4}, {-40, 40, 81}, {5, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        std::set<int32_t> seen;
        for (int i = 0; i < 20000; ++i) {
            const int32_t value = RandomInt(c.low, c.high);
            ASSERT_GE(value, c.low);
            ASSERT_LE(value, c.high);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), c.values);
    }
}

TEST_F(RandomTest, RandomIntRepeatsForTheSameSeed) {
    std::vector<int32_t> first, second;
    // Reseeding with 7 replays the same 50 draws.
    data->m_random.Seed(7);
    for (int i = 0; i < 50; ++i)
        first.push_back(RandomInt(-40, 40));
    data->m_random.Seed(7);
    for (int i = 0; i < 50; ++i)
        second.push_back(RandomInt(-40, 40));
    EXPECT_EQ(first, second);
}

TEST_F(RandomTest, RandomFloatStaysInItsRange) {
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = RandomFloat(-2.0f, 3.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, -2.0f);
    EXPECT_LT(lowest, -1.99f);
    // Values lie in [-2, 3): draws come within 0.01 of both ends but never reach 3, and equal
    // bounds give that bound.
    EXPECT_LT(highest, 3.0f);
    EXPECT_GT(highest, 2.99f);
    EXPECT_EQ(RandomFloat(4.0f, 4.0f), 4.0f);
}

TEST(RectTest, SetTakesASizeAndTheConstructorTheCorners) {
    KS50::TRect rect;
    rect.Set(10, 20, 30, 40);
    // Set takes left, top, width and height, so right = 10 + 30 and bottom = 20 + 40, while the
    // braced constructor takes the corners.
    EXPECT_EQ(rect, (KS50::TRect{10, 20, 40, 60}));
    const KS50::TRect corners{1, 2, 3, 4};
    EXPECT_EQ(corners.right, 3);
    EXPECT_EQ(KS50::TColor(), KS50::TColor(0.0f, 0.0f, 0.0f, 0.0f));
}
