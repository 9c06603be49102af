/*
 * Starts an opener program without waiting for it, in a new process group, and hands the child to
 * ReapWhenDone. A function set by SetUrlOpener replaces that spawn in tests.
 */
#include "urlopener.h"

#include "platform/os/childreaper.h"

#include <spawn.h>

extern char** environ;

namespace platform {

namespace {
UrlOpener g_opener;
} // namespace

bool StartOpener(const std::string& program, const std::string& address) {
    // The argument array needs non-const char pointers, so both strings are copied and the
    // caller's strings stay untouched.
    std::string programText = program, addressText = address;
    char* arguments[] = {programText.data(), addressText.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A new process group, so that the opener outlives a terminal's signals to the game.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t child = 0;
    const int result =
        posix_spawnp(&child, programText.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) return false;
    // Only a child that actually started is handed over.
    ReapWhenDone(child);
    return true;
}

void SetUrlOpener(UrlOpener opener) {
    g_opener = std::move(opener);
}

bool OpenWithOpener(const std::string& program, const std::string& address) {
    // An empty function falls through to the real spawn.
    return g_opener ? g_opener(program, address) : StartOpener(program, address);
}

} // namespace platform
