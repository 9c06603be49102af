/*
 * Checks FloatArray's logging of bad sizes and indexes by capturing the log file, then the cubic
 * segments CalcNaturalCubic builds through integer values. LogOf opens the log in a temporary
 * folder, runs the body, closes the log and reads logfile.txt, so each check sees only the body's
 * messages. Each segment is the polynomial a + b·t + c·t² + d·t³ for t from 0 to 1. The spline
 * tests check that neighbouring segments meet in value, slope and curvature.
 */
#include "game/presentation/cubicsegment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/presentation/floatarray.h"
#include "tests/support/tempfolder.h"

namespace {

// Each logged array error is framed by one such banner line, so counting banners counts errors.
const std::string kBanner = "------------------------------------------ ARRAY ERROR "
                            "-------------------------------------------------- ";

// Runs body with the log open in a fresh folder and returns what it wrote.
template <typename Body> std::string LogOf(Body body) {
    const testsupport::TempFolder folder;
    KS50::OpenLog(folder.Path().c_str());
    body();
    // Passing nullptr closes the log before its file is read.
    KS50::OpenLog(nullptr);
    return folder.Read("logfile.txt");
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    // The search restarts one past each hit, so overlapping occurrences are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(FloatArrayTest, SizeOfZeroOrLessLogsAndHasNoStorage) {
    for (const int32_t size : {0, -3}) {
        SCOPED_TRACE(size);
        float value = -1.0f;
        const std::string log = LogOf([&] {
            // A size of zero or below logs a size error and leaves no storage. The read of index 0
            // then logs a bounds error too and yields 0.
            FloatArray array(size);
            EXPECT_EQ(array.Size(), 0);
            value = array.At(0);
        });
        EXPECT_EQ(Count(log, kBanner), 2u);
        EXPECT_EQ(Count(log, "Array size error!"), 1u);
        EXPECT_EQ(Count(log, "Bounds error!"), 1u);
        EXPECT_EQ(value, 0.0f);
    }
}

TEST(FloatArrayTest, IndexesOutsideLogAndGiveTheFirstElement) {
    FloatArray array(3);
    array.At(0) = 7.0f;
    array.At(2) = 9.0f;
    for (const int32_t index : {-1, 3, 100}) {
        SCOPED_TRACE(index);
        float value = 0.0f;
        // Each index outside 0..2 logs one bounds error and reads element 0, here 7.
        const std::string log = LogOf([&] { value = array.At(index); });
        EXPECT_EQ(value, 7.0f);
        EXPECT_EQ(Count(log, kBanner), 1u);
        EXPECT_EQ(Count(log, "Bounds error!"), 1u);
    }
    // An index in range logs nothing.
    const std::string quiet = LogOf([&] { EXPECT_EQ(array.At(2), 9.0f); });
    EXPECT_EQ(quiet.find("error"), std::string::npos);
}

TEST(CubicSegmentTest, EvaluatesThePolynomial) {
    const CubicSegment segment{1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_FLOAT_EQ(segment.Eval(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(segment.Eval(1.0f), 10.0f);
    // At t = 0.5: 1 + 2·0.5 + 3·0.25 + 4·0.125 = 3.25.
    EXPECT_FLOAT_EQ(segment.Eval(0.5f), 1.0f + 1.0f + 0.75f + 0.5f);
}

TEST(CalcNaturalCubicTest, TooFewValuesGiveNoSegment) {
    const std::vector<int32_t> values{5, 9, 11};
    const std::string log = LogOf([&] {
        // The count is the number of segments and needs count + 1 values. So 3 segments from 3
        // values yield none, and nothing is logged.
        EXPECT_TRUE(CalcNaturalCubic(0, values).empty());
        EXPECT_TRUE(CalcNaturalCubic(-1, values).empty());
        EXPECT_TRUE(CalcNaturalCubic(3, values).empty());
    });
    EXPECT_EQ(log.find("error"), std::string::npos);
}

TEST(CalcNaturalCubicTest, EvenlySpacedCollinearValuesGiveStraightSegments) {
    const std::vector<int32_t> values{0, 50, 100};
    const std::vector<CubicSegment> segments = CalcNaturalCubic(2, values);
    ASSERT_EQ(segments.size(), 2u);
    for (size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        // Values 0, 50, 100 give straight lines: a is 50·i, the slope b is 50 and the curved terms
        // vanish.
        EXPECT_FLOAT_EQ(segments[i].a, 50.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(segments[i].b, 50.0f);
        EXPECT_NEAR(segments[i].c, 0.0f, 1e-4f);
        EXPECT_NEAR(segments[i].d, 0.0f, 1e-4f);
    }
    const std::vector<CubicSegment> one = CalcNaturalCubic(1, std::vector<int32_t>{-4, 8});
    ASSERT_EQ(one.size(), 1u);
    // From -4 to 8 the slope is 12, so t = 0.25 gives -4 + 3 = -1.
    EXPECT_FLOAT_EQ(one[0].Eval(0.25f), -1.0f);
}

TEST(CalcNaturalCubicTest, SmoothThroughEveryValueWithNaturalEnds) {
    const std::vector<int32_t> values{10, 80, -30, 45, 45, 200};
    const int32_t n = static_cast<int32_t>(values.size()) - 1;
    const std::vector<CubicSegment> s = CalcNaturalCubic(n, values);
    ASSERT_EQ(s.size(), static_cast<size_t>(n));
    // These are the first and second derivatives at t = 1, compared with the next segment's b and
    // 2c at t = 0.
    const auto slopeAt1 = [](const CubicSegment& g) { return g.b + 2 * g.c + 3 * g.d; };
    const auto curveAt1 = [](const CubicSegment& g) { return 2 * g.c + 6 * g.d; };
    for (int32_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s[i].Eval(0.0f), values[i], 1e-3f);
        EXPECT_NEAR(s[i].Eval(1.0f), values[i + 1], 1e-3f);
        if (i + 1 < n) {
            EXPECT_NEAR(slopeAt1(s[i]), s[i + 1].b, 1e-3f);
            EXPECT_NEAR(curveAt1(s[i]), 2 * s[i + 1].c, 1e-3f);
        }
    }
    // Natural ends mean a zero second derivative at the first segment's start and at the last
    // segment's end.
    EXPECT_NEAR(2 * s.front().c, 0.0f, 1e-3f);
    EXPECT_NEAR(curveAt1(s.back()), 0.0f, 1e-3f);
}
