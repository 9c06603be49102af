/*
 * Checks that ReportFailure formats its printf-style arguments and writes each call as exactly one
 * line, the message's own line breaks turned into "; ".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/failurereport.h"
#include "tests/support/failurelines.h"

namespace {

TEST(FailureReport, EachFailureIsOneLineWithItsValues) {
    testsupport::FailureLines failures;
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
    // Trailing line ends are dropped and CRLF counts as one break; an empty message leaves only
    // the "shader 7: " prefix.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        failures.Clear();
        platform::ReportFailure("%s %d: %s", "shader", 7, c.message);
        ASSERT_EQ(failures.Lines().size(), 1u);
        EXPECT_EQ(failures.Lines()[0], std::string("shader 7: ") + c.line);
    }
}

} // namespace
