/*
 * Forks a child that runs the test body under a file-size limit, with its standard error on a pipe
 * that the parent drains before it collects the exit status.
 */
#include "tests/support/fullfilesystem.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace testsupport {

namespace {
// The child's standard error, read until the child closes it.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            return text;
    }
}
} // namespace

LimitedRun RunWithFileSizeLimit(long fileBytes, const std::function<void()>& body) {
    LimitedRun run;
    int errors[2];
    if (pipe(errors) != 0) return run;
    // Flushing before the fork keeps text buffered in the parent from being written a second time
    // by the child.
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        close(errors[0]);
        dup2(errors[1], STDERR_FILENO);
        close(errors[1]);
        // Past the limit a write fails with EFBIG instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(fileBytes), static_cast<rlim_t>(fileBytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
        body();
        std::fflush(stderr);
        _exit(0);
    }
    close(errors[1]);
    // Reading to end of file comes before waitpid, so the child cannot block on a full pipe; the
    // pipe ends when the child exits.
    run.errors = ReadAll(errors[0]);
    close(errors[0]);
    int status = 0;
    // A child ended by a signal leaves exitCode at -1, as does a failed pipe or fork.
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace testsupport
