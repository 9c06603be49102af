/*
 * Spawns a test program and reads its output: the constructor joins stdout, and stderr when asked,
 * onto one pipe, ReadLine splits it into lines, and Wait, Signal and Kill act on the pid until
 * waitpid reaps it. After reaping, m_exited stops any further signal to that pid.
 */
#include "tests/support/childprocess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

// The pointers alias texts, ending in the null entry exec needs; texts must stay unchanged until
// the spawn is done.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A spawned program keeps the signals ignored here; every other stop signal
// is set back to its default action in it.
class StopSignalsForChild {
public:
    // Ignored signals are set to SIG_IGN here because a spawned program inherits ignored
    // dispositions; the others go into the POSIX_SPAWN_SETSIGDEF set so the child gets their
    // default action.
    explicit StopSignalsForChild(const std::vector<int>& ignored) {
        posix_spawnattr_init(&m_attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : kStopSignals) {
            if (std::find(ignored.begin(), ignored.end(), signal) == ignored.end()) {
                sigaddset(&defaults, signal);
                continue;
            }
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            m_saved.emplace_back(signal, sigaction_t{});
            sigaction(signal, &ignore, &m_saved.back().second);
        }
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~StopSignalsForChild() {
        for (const auto& [signal, action] : m_saved)
            sigaction(signal, &action, nullptr);
        posix_spawnattr_destroy(&m_attributes);
    }
    StopSignalsForChild(const StopSignalsForChild&) = delete;
    StopSignalsForChild& operator=(const StopSignalsForChild&) = delete;
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

private:
    using sigaction_t = struct sigaction;
    posix_spawnattr_t m_attributes;
    std::vector<std::pair<int, sigaction_t>> m_saved;
};

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, bool withErrors,
                           const std::vector<int>& ignored) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp(environment);
    // The given entries come before the inherited ones.
    for (char** entry = environ; *entry; ++entry)
        envp.emplace_back(*entry);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (withErrors) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    // With the read end closed in the child and the write end closed in the parent below, reads
    // see end of file once the child side closes the pipe.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args = PointersTo(argv), env = PointersTo(envp);
    // Alive only until the constructor ends, so the parent ignores these signals only around
    // posix_spawn.
    const StopSignalsForChild signals(ignored);
    if (posix_spawn(&m_pid, program.c_str(), &actions, signals.Attributes(), args.data(),
                    env.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    m_output = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    // A child still running is killed and reaped so none is left as a zombie.
    if (m_pid > 0 && !m_exited) {
        Kill();
        Wait(5000);
    }
    if (m_output >= 0) close(m_output);
}

// Returns the next line without its newline, or an empty string on time-out, end of file or read
// error, just as for a blank line; bytes after the last newline wait in m_pending.
std::string ChildProcess::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t newline = m_pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return line;
        }
        // Recomputed each pass so the whole call stays within timeoutMs.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{m_output, POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) return "";
        char buffer[256];
        const ssize_t got = read(m_output, buffer, sizeof buffer);
        if (got <= 0) return "";
        m_pending.append(buffer, static_cast<size_t>(got));
    }
}

int ChildProcess::Wait(int timeoutMs) {
    // Polls every 10 ms: with timeoutMs 25 it checks at 0, 10, 20 and 30 ms, then returns -1.
    for (int waited = 0; !m_exited && m_pid > 0; waited += 10) {
        if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_exited = true;
            break;
        }
        if (waited >= timeoutMs) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal gives -1 here; EndingSignal names the signal.
    return m_exited && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

void ChildProcess::Kill() {
    Signal(SIGKILL);
}

void ChildProcess::Signal(int signal) {
    // Once reaped, the pid may belong to another process, so nothing is sent.
    if (m_pid > 0 && !m_exited) kill(m_pid, signal);
}

int ChildProcess::EndingSignal() const {
    return m_exited && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0;
}

} // namespace testsupport
