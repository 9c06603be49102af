#pragma once
// What the tests of 3D assets share: a log read back, an asset cache for the
// builders to register in, and comparisons of vectors and matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"
#include "engine/base/matrix.h"
#include "engine/base/vector.h"
#include "tests/support/tempfolder.h"

namespace core3d {

constexpr float kTolerance = 1e-5f;

inline void ExpectNear(const KS50::TVec3& actual, const KS50::TVec3& expected,
                       float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const KS50::TVec4& actual, const KS50::TVec4& expected,
                       float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectNear(const KS50::TMat4& actual, const KS50::TMat4& expected,
                       float tolerance = kTolerance) {
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        ExpectNear(actual[row], expected[row], tolerance);
    }
}

// The rotation of `angle` radians about `axis`, as (x, y, z, w).
inline KS50::TVec4 AxisAngle(KS50::TVec3 axis, float angle) {
    axis.Normalize();
    return KS50::TVec4(axis * std::sin(angle / 2), std::cos(angle / 2));
}

// A column-convention translation: the offset in the fourth column.
inline KS50::TMat4 Translation(float x, float y, float z) {
    KS50::TMat4 m;
    m[0].w = x;
    m[1].w = y;
    m[2].w = z;
    return m;
}

// Uniform scale s, then the translation, in the column convention.
inline KS50::TMat4 ScaledTranslation(float s, float x, float y, float z) {
    KS50::TMat4 m = Translation(x, y, z);
    m[0].x = m[1].y = m[2].z = s;
    return m;
}

class Core3dTest : public ::testing::Test {
protected:
    void SetUp() override {
        KS50::OpenLog(m_logs.Path().c_str());
        manager = std::make_unique<KS50::TAssetManager>();
    }
    void TearDown() override {
        manager.reset();
        KS50::OpenLog(nullptr);
    }

    // How often `text` stands in the log.
    int CountInLog(const std::string& text) const {
        const std::string log = m_logs.Read("logfile.txt");
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<KS50::TAssetManager> manager;

private:
    testsupport::TempFolder m_logs;
};

} // namespace core3d
