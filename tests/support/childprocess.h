#pragma once
// A program started by a test, with its standard output on a pipe.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    // Starts `program` with the arguments and extra "NAME=value" environment
    // entries; with `withErrors` its standard error comes through the same pipe.
    // The stop signals (SIGTERM, SIGINT, SIGHUP) start at their default action,
    // whatever the test's own, but those in `ignored`, which start ignored, as
    // under nohup.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}, bool withErrors = false,
                 const std::vector<int>& ignored = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output without its newline; empty when the program
    // closed its output or nothing came within the time.
    std::string ReadLine(int timeoutMs);
    // Waits for the exit and returns the exit code; -1 after a signal or time-out.
    int Wait(int timeoutMs);
    void Kill();
    // Sends the signal while the program runs.
    void Signal(int signal);
    // The signal that ended the program; 0 while it runs or when it exited.
    int EndingSignal() const;

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_pending;
    bool m_exited = false;
    int m_status = 0;
};

} // namespace testsupport
