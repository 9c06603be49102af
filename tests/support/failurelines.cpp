/*
 * Points the platform layer's failure sink at one file-wide vector while a FailureLines lives;
 * construction and destruction both empty that vector, so each instance starts with no lines.
 */
#include "tests/support/failurelines.h"

#include "platform/os/failurereport.h"

namespace testsupport {

namespace {
std::vector<std::string> g_lines;

void Collect(const char* line) {
    g_lines.emplace_back(line);
}
} // namespace

FailureLines::FailureLines() {
    g_lines.clear();
    platform::SetFailureSink(Collect);
}

FailureLines::~FailureLines() {
    platform::SetFailureSink(nullptr);
    g_lines.clear();
}

const std::vector<std::string>& FailureLines::Lines() const {
    return g_lines;
}

void FailureLines::Clear() {
    g_lines.clear();
}

} // namespace testsupport
