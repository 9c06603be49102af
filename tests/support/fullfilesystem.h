#pragma once
// Runs code in a child process in which every write to a file past a size
// fails, as it does on a full file system, while standard error still goes
// through (to a pipe).

#include <functional>
#include <string>

namespace testsupport {

struct LimitedRun {
    int exitCode = -1;  // -1 when the child ended by a signal
    std::string errors; // what the child wrote to standard error
};

// `body` runs in a forked child whose files cannot grow past `fileBytes`;
// the child ends with 0 when `body` returns.
LimitedRun RunWithFileSizeLimit(long fileBytes, const std::function<void()>& body);

} // namespace testsupport
