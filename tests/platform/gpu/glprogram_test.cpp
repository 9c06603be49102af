/*
 * Checks that BuildGlslProgram returns a nonzero program for a valid vertex and pixel shader pair
 * and 0 otherwise. Each failure must be reported as exactly one line captured by FailureLines.
 * That line begins with a fixed prefix that tells compile from link failure and carries text from
 * the driver's log. The fixture opens a 64 by 64 GL window so a context exists and shuts the frame
 * layer down after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame/framelayer.h"
#include "platform/gpu/glprogram.h"
#include "tests/support/failurelines.h"
#include "tests/support/glwindow.h"

namespace {

constexpr const char* kVertex = R"(#version 120
varying vec2 uv;
void main() {
    gl_Position = gl_Vertex;
    uv = gl_MultiTexCoord0.xy;
}
)";

constexpr const char* kPixel = R"(#version 120
varying vec2 uv;
void main() {
    gl_FragColor = vec4(uv, 0.0, 1.0);
}
)";

// Compiles, but reads a varying the vertex shader never writes.
constexpr const char* kUnlinkablePixel = R"(#version 120
varying vec3 missing;
void main() {
    gl_FragColor = vec4(missing, 1.0);
}
)";

// Fails to compile because undeclaredColour is never declared, so the driver's log names it.
constexpr const char* kBrokenPixel = R"(#version 120
void main() {
    gl_FragColor = undeclaredColour;
}
)";

class GlslProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::OpenGlWindow("glsl", 64, 64)); }
    void TearDown() override { platform::FrameLayer::Get().Shutdown(0); }

    testsupport::FailureLines failures;
};

TEST_F(GlslProgram, FailuresReportTheDriversLogInOneLine) {
    struct Case {
        const char* pixel;
        bool builds;
        const char* start;    // of the one reported line
        const char* mentions; // from the driver's own log
    } cases[] = {
        {kPixel, true, nullptr, nullptr},
        {kBrokenPixel, false, "GLSL fragment shader failed to compile: ", "undeclaredColour"},
        {kUnlinkablePixel, false, "GLSL program failed to link: ", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start ? c.start : "builds");
        // Cleared per case so the count of one line covers only this case's build.
        failures.Clear();
        EXPECT_EQ(platform::gpu::BuildGlslProgram(kVertex, c.pixel) != 0, c.builds);
        if (c.builds) {
            EXPECT_TRUE(failures.Lines().empty());
            continue;
        }
        ASSERT_EQ(failures.Lines().size(), 1u);
        const std::string& line = failures.Lines()[0];
        // rfind(start, 0) is 0 only when the line begins with the expected prefix.
        EXPECT_EQ(line.rfind(c.start, 0), 0u) << line;
        EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
    }
}

} // namespace
