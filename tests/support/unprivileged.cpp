/*
 * When the process runs as root, UnprivilegedScope switches the effective group and user ids to
 * kNobody and restores root when it ends. UnprivilegedCommand puts setpriv in front of a program
 * so a child process runs with real and effective ids 65534 and no supplementary groups. Processes
 * not running as root are left unchanged.
 */
#include "tests/support/unprivileged.h"

#include <exception>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {
constexpr uid_t kNobody = 65534;
constexpr char kSetPriv[] = "/usr/bin/setpriv";
} // namespace

// Only the effective ids change, so the saved root id brings the rights back.
UnprivilegedScope::UnprivilegedScope() {
    if (geteuid() != 0) return;
    // The group goes first: once the effective user id is no longer 0, the effective group id can
    // no longer be changed.
    if (setegid(kNobody) != 0 || seteuid(kNobody) != 0)
        throw std::runtime_error("cannot run as nobody");
    m_switched = true;
}

UnprivilegedScope::~UnprivilegedScope() {
    if (!m_switched) return;
    // The user goes back to 0 first, since only that allows setegid(0). A failure terminates,
    // because a destructor cannot throw.
    if (seteuid(0) != 0 || setegid(0) != 0) std::terminate();
}

std::vector<std::string> UnprivilegedCommand(const std::string& program,
                                             const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    if (geteuid() == 0)
        command = {kSetPriv, "--reuid=65534", "--regid=65534", "--clear-groups", program};
    else
        command = {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

} // namespace testsupport
