#pragma once
// The lines of a log text that hold a piece of text, for checks that a
// failure is named exactly once.

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> LinesWith(const std::string& log, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(log);
    for (std::string line; std::getline(stream, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
}

} // namespace testsupport
