/*
 * Replaces link() and renameat2() in the test program, each steered by a flag that a guard object
 * sets and clears: link() fails with the chosen error, and renameat2() with flags fails with
 * EINVAL.
 */
#include "tests/support/limitedfilesystem.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {
int g_linkError = 0; // 0: links are made
bool g_renameFlagsRefused = false;
} // namespace

extern "C" int link(const char* from, const char* to) noexcept {
    if (g_linkError == 0) return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
    errno = g_linkError;
    return -1;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
    // A call without flags goes straight to the kernel through syscall, so plain renames still
    // work while flags are refused.
    if (flags == 0 || !g_renameFlagsRefused)
        return static_cast<int>(syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
    errno = EINVAL;
    return -1;
}

namespace testsupport {

LinksFailingWith::LinksFailingWith(int error) {
    g_linkError = error;
}

LinksFailingWith::~LinksFailingWith() {
    g_linkError = 0;
}

RenameFlagsRefused::RenameFlagsRefused() {
    g_renameFlagsRefused = true;
}

RenameFlagsRefused::~RenameFlagsRefused() {
    g_renameFlagsRefused = false;
}

} // namespace testsupport
