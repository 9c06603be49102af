#pragma once
// The lines of a log text that hold a piece of text, for checks that a
// failure is named exactly once.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline std::vector<std::string> LinesWith(const std::string& log, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(log);
    for (std::string line; std::getline(stream, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
}

// Each (name, text): exactly one line of the log holds the name, and that line
// holds the text.
inline void ExpectOneLineEach(const std::string& log,
                              const std::vector<std::pair<std::string, std::string>>& named) {
    for (const auto& [name, text] : named) {
        const std::vector<std::string> lines = LinesWith(log, name);
        ASSERT_EQ(lines.size(), 1u) << name << "\n" << log;
        EXPECT_NE(lines[0].find(text), std::string::npos) << lines[0];
    }
}

} // namespace testsupport
