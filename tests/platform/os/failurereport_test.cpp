#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/failurereport.h"

namespace {

std::vector<std::string> g_lines;

void Collect(const char* line) {
    g_lines.emplace_back(line);
}

class FailureReport : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        platform::SetFailureSink(Collect);
    }
    void TearDown() override { platform::SetFailureSink(nullptr); }
};

TEST_F(FailureReport, EachFailureIsOneLineWithItsValues) {
    struct Case {
        const char* message;
        const char* line;
    } cases[] = {
        {"plain", "plain"},
        {"0:3(5): error: `x' undeclared\n0:4(1): error: syntax error\n",
         "0:3(5): error: `x' undeclared; 0:4(1): error: syntax error"},
        {"windows\r\nline ends\r\n", "windows; line ends"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        g_lines.clear();
        platform::ReportFailure("%s %d: %s", "shader", 7, c.message);
        ASSERT_EQ(g_lines.size(), 1u);
        EXPECT_EQ(g_lines[0], std::string("shader 7: ") + c.line);
    }
}

} // namespace
