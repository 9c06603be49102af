#pragma once
// Collects the platform layer's failure lines while it lives; the lines go
// back to standard error when it goes.

#include <string>
#include <vector>

namespace testsupport {

class FailureLines {
public:
    FailureLines();
    ~FailureLines();
    FailureLines(const FailureLines&) = delete;
    FailureLines& operator=(const FailureLines&) = delete;

    // Every line reported so far, oldest first.
    const std::vector<std::string>& Lines() const;
    void Clear();
};

} // namespace testsupport
