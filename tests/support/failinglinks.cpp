/*
 * Replaces link() in the test program: while g_linkError is 0 it forwards to linkat on the working
 * folder, otherwise it sets errno to that error and returns -1.
 */
#include "tests/support/failinglinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {
int g_linkError = 0; // 0: links are made
} // namespace

extern "C" int link(const char* from, const char* to) noexcept {
    if (g_linkError == 0) return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
    errno = g_linkError;
    return -1;
}

namespace testsupport {

LinksFailingWith::LinksFailingWith(int error) {
    g_linkError = error;
}

LinksFailingWith::~LinksFailingWith() {
    g_linkError = 0;
}

} // namespace testsupport
