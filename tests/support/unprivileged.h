#pragma once
// Root may write any file, so read-only files and folders hold only for an
// ordinary user. These make such tests work under root too: they run the
// file access as the user "nobody", and change nothing for anyone else.

#include <string>
#include <vector>

namespace testsupport {

// While it lives, the process's file access is checked as "nobody" when the
// test runs as root. Folders it must reach are to be opened to everyone first.
class UnprivilegedScope {
public:
    UnprivilegedScope();
    ~UnprivilegedScope();
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

private:
    bool m_switched = false;
};

// The program and arguments that start `program` as "nobody" under root, or
// unchanged otherwise; the first entry is the program to start.
std::vector<std::string> UnprivilegedCommand(const std::string& program,
                                             const std::vector<std::string>& arguments);

} // namespace testsupport
