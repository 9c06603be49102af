// The run entry end to end, in a child process with a real window and GL
// context on the offscreen driver.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/stopsignals.h"
#include "tests/support/childprocess.h"
#include "tests/support/tempfolder.h"
#include "tests/support/unprivileged.h"

using testsupport::ChildProcess;

namespace {

class RunEndToEnd : public testing::Test {
protected:
    // Every line the probe prints, until it ends; its exit code in `exitCode`.
    std::vector<std::string> Run(const std::string& scenario,
                                 std::vector<std::string> switches = {},
                                 const char* program = QX_RUN_PROBE,
                                 std::vector<std::string> environment = {}) {
        switches.insert(switches.begin(), scenario);
        environment.push_back("XDG_DATA_HOME=" + data.Path());
        environment.push_back("XDG_RUNTIME_DIR=" + data.Path());
        ChildProcess probe(program, switches, environment);
        return ReadAll(probe);
    }
    std::vector<std::string> ReadAll(ChildProcess& probe) {
        std::vector<std::string> lines;
        for (std::string line; !(line = probe.ReadLine(20000)).empty();)
            lines.push_back(line);
        exitCode = probe.Wait(20000);
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The probe names no publisher, so its folder sits under the default one.
    std::string Log() { return data.Read("Quillon/runprobe/logfile.txt"); }

    testsupport::TempFolder data;
    int exitCode = -2;
};

} // namespace

TEST_F(RunEndToEnd, WindowEventsReachTheGame) {
    const std::vector<std::string> lines = Run("events");
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Has(lines, "pixel 0 255 0")) << "a frame was rendered";
    // key down 'A' with Shift; U+1F600 as one character; only Shift+Insert as
    // Paste; Alt+F1 gives nothing; a double click; the wheel towards the user.
    const std::vector<std::string> wanted = {
        "event 7 65", "event 9 128512", "event 7 -124", "event 1 0 10 20", "event 2 7", "event 0 0",
    };
    std::vector<std::string> events;
    for (const std::string& line : lines)
        if (line.rfind("event ", 0) == 0) events.push_back(line);
    ASSERT_EQ(events.size(), wanted.size()) << "got " << events.size() << " events";
    for (size_t i = 0; i < wanted.size(); ++i)
        EXPECT_EQ(events[i].rfind(wanted[i], 0), 0u) << events[i] << " wanted " << wanted[i];
    EXPECT_EQ(events[0], "event 7 65 0 0 1") << "Shift on the key";
    EXPECT_EQ(events[2].substr(events[2].rfind(' ')), " 9") << "Shift and extended on Paste";
    EXPECT_EQ(lines.back(), "shutdown");
}

TEST_F(RunEndToEnd, RunsWithoutAnySoundDevice) {
    // OpenAL pointed at a backend that does not exist opens no device at all.
    const std::vector<std::string> lines =
        Run("events", {}, QX_RUN_PROBE, {"ALSOFT_DRIVERS=nosuchbackend"});
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Has(lines, "pixel 0 255 0"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "shutdown");
    const std::string log = Log();
    const std::string notice = "Sound: no sound device; playing silently";
    const size_t first = log.find(notice);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(notice, first + 1), std::string::npos) << "said once\n" << log;
    EXPECT_EQ(log.find("DX Error"), std::string::npos) << log;
}

namespace {

// The teardown in its order: the run entry's steps, with the platform's
// inside "platform"; each with what must and must not exist as it begins
// (windows, platform, sound, settings).
const std::vector<std::string> kShutdownSteps = {
    "step game windows=1 platform=1 sound=1 settings=1",
    "step windows windows=1 platform=1 sound=1 settings=1",
    "step gamestate windows=1 platform=1 sound=1 settings=1",
    "step platform windows=1 platform=1 sound=1 settings=1",
    "step silhouettes windows=1 platform=1 sound=1 settings=1",
    "step windowmanager windows=1 platform=1 sound=1 settings=1",
    "step tasks windows=0 platform=1 sound=1 settings=1",
    "step vectordrawing windows=0 platform=1 sound=1 settings=1",
    "step loader windows=0 platform=1 sound=1 settings=1",
    "step renderer windows=0 platform=1 sound=1 settings=1",
    "step sound windows=0 platform=1 sound=1 settings=1",
    "step facade windows=0 platform=1 sound=0 settings=1",
    "step stringtable windows=0 platform=0 sound=0 settings=1",
    "step assetmanager windows=0 platform=0 sound=0 settings=1",
    "step platformdata windows=0 platform=0 sound=0 settings=1",
    "step metrics windows=0 platform=0 sound=0 settings=1",
    "step settings windows=0 platform=0 sound=0 settings=1",
    "step fileregistry windows=0 platform=0 sound=0 settings=0",
    "step jpeg2000 windows=0 platform=0 sound=0 settings=0",
    "step facadetasks windows=0 platform=0 sound=0 settings=0",
    "step messages windows=0 platform=0 sound=0 settings=0",
};

std::vector<std::string> StepsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> steps;
    for (const std::string& line : lines)
        if (line.rfind("step ", 0) == 0) steps.push_back(line);
    return steps;
}

} // namespace

TEST_F(RunEndToEnd, FalseInitStillShutsDown) {
    const std::vector<std::string> lines = Run("failinit");
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(lines.front(), "init");
    EXPECT_EQ(lines[2], "shutdown") << "the game's callback is the first step";
    EXPECT_EQ(StepsOf(lines), kShutdownSteps) << "metrics are still considered";
    EXPECT_NE(Log().find("qxInit returned FALSE: going to immediate shutdown."), std::string::npos);
}

TEST_F(RunEndToEnd, QuittingWithLoadsQueuedTearsDownInOrder) {
    const std::vector<std::string> lines = Run("shutdown");
    EXPECT_EQ(exitCode, 7);
    EXPECT_EQ(StepsOf(lines), kShutdownSteps);
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    // The load under way may end while the loader stops; none starts after.
    const auto loaderStopped = at(kShutdownSteps[9]);
    EXPECT_LT(std::count(lines.begin(), lines.end(), "loaded"), 40) << "some loads were queued";
    EXPECT_EQ(std::count(lines.begin() + loaderStopped, lines.end(), "loaded"), 0);
    // Each handler is shut down and then deleted, once, inside the game-state step.
    const std::vector<std::string> handlerLines = {"handler 1 shutdown", "handler 1 deleted",
                                                   "handler 2 shutdown", "handler 2 deleted"};
    for (size_t i = 0; i < handlerLines.size(); ++i) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), handlerLines[i]), 1) << handlerLines[i];
        EXPECT_EQ(at(handlerLines[i]), at(kShutdownSteps[2]) + 1 + static_cast<long>(i));
    }
}

// Only an inherited socket to a host of the same user makes a hosted run.
TEST_F(RunEndToEnd, HostWindowSwitchWithoutAHostSocketEndsBeforeAnyWindow) {
    // 1 is the probe's output, a pipe; 3e7 is not open.
    for (const char* host : {"-wnd=0", "-wnd=1", "-wnd=3e7", "-wnd=zz", "-wnd=-1"}) {
        SCOPED_TRACE(host);
        const std::vector<std::string> lines = Run("events", {host});
        EXPECT_EQ(exitCode, 255);
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(RunEndToEnd, InactiveWindowRendersAtMostTwentyFramesASecond) {
    const std::vector<std::string> lines = Run("pacing");
    std::vector<int> rates;
    for (const std::string& line : lines)
        if (int rate = 0; std::sscanf(line.c_str(), "frames %d", &rate) == 1) rates.push_back(rate);
    ASSERT_EQ(rates.size(), 2u); // a second active, then a second inactive
    EXPECT_GT(rates[0], 25) << "an active window renders continuously";
    EXPECT_LE(rates[1], 21) << "an inactive one sleeps 50 ms a frame";
}

TEST_F(RunEndToEnd, HarnessBesideTheProgramRewritesTheCommandLine) {
    // The module adds "-wnd=0", so a harnessed run ends before its init.
    const std::vector<std::string> lines = Run("events", {}, QX_HARNESSED_PROBE);
    EXPECT_EQ(exitCode, 255);
    EXPECT_TRUE(lines.empty());
}

TEST_F(RunEndToEnd, WithoutUsableVideoTheRunEndsWithMinusOneAndTheLogSaysWhy) {
    struct Case {
        const char* environment;
        const char* why; // starts the one log line that says why
    } cases[] = {
        {"SDL_VIDEODRIVER=nonexistent",
         "SDL could not start video (SDL_VIDEODRIVER nonexistent): "},
        {"SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so", "SDL_CreateWindow of 640x480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        ChildProcess probe(
            QX_RUN_PROBE, {"events"},
            {c.environment, "XDG_DATA_HOME=" + data.Path(), "XDG_RUNTIME_DIR=" + data.Path()});
        std::vector<std::string> lines;
        for (std::string line; !(line = probe.ReadLine(20000)).empty();)
            lines.push_back(line);
        EXPECT_EQ(probe.Wait(20000), 255);
        EXPECT_EQ(lines, (std::vector<std::string>{"init", "shutdown"}));
        const std::string log = Log();
        const size_t at = log.find(c.why);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(c.why, at + 1), std::string::npos) << "said once: " << log;
        // The library's own reason follows on the same line.
        const size_t end = log.find('\n', at);
        EXPECT_GT(end - at, std::string(c.why).size() + 5) << log;
    }
}

TEST_F(RunEndToEnd, UnusableLockFolderRunsWithoutSingleInstanceProtection) {
    // No runtime folder, and a data folder that may be read but not written:
    // neither the lock nor the log can be made there.
    std::filesystem::permissions(
        data.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                         std::filesystem::perms::others_exec);
    std::filesystem::create_directory(data / "readonly");
    std::filesystem::permissions(data / "readonly", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const std::vector<std::string> command =
        testsupport::UnprivilegedCommand(QX_RUN_PROBE, {"single"});
    ChildProcess probe(command[0], {command.begin() + 1, command.end()},
                       {"XDG_DATA_HOME=" + data.Path() + "/readonly", "XDG_RUNTIME_DIR="}, true);
    const std::vector<std::string> lines = ReadAll(probe);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Has(lines, "pixel 0 255 0")) << "a window showed a frame";
    const auto protection = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Single-instance protection: cannot create ") != std::string::npos;
    });
    ASSERT_NE(protection, lines.end());
    EXPECT_NE(protection->find("; running without it"), std::string::npos) << *protection;
}

TEST_F(RunEndToEnd, LinesBeforeTheLogOpensReachIt) {
    const std::string missing = data / "missing";
    Run("failinit", {"-wd=" + missing});
    EXPECT_NE(Log().find("Switching current directory to: " + missing + "\n"), std::string::npos)
        << Log();
    EXPECT_NE(Log().find("Cannot switch the current directory to " + missing +
                         ": No such file or directory\n"),
              std::string::npos)
        << Log();
}

TEST_F(RunEndToEnd, StopSignalsEndTheRunPromptlyWhateverTheMainThreadDoes) {
    enum Ending {
        kOrderly,  // through the run's shutdown
        kWatchdog, // by the first signal, at the grace period's end
        kInsisted, // by the second signal, at once
    };
    const struct {
        const char* scenario;
        int signal;
        int second = 0; // sent `gapMs` after the first, when not 0
        int gapMs = 0;
        Ending ending = kOrderly;
    } cases[] = {
        {"idle", SIGTERM},
        {"idle", SIGINT},
        {"idle", SIGHUP},
        {"loop", SIGTERM},
        {"loop", SIGINT},
        {"loop", SIGHUP},
        {"lateloop", SIGTERM},
        {"stuck", SIGTERM, 0, 0, kWatchdog},
        {"stuck", SIGINT, 0, 0, kWatchdog},
        {"stuck", SIGHUP, 0, 0, kWatchdog},
        // Signals that come together are one request: a closing terminal's
        // two hang-ups, a log-out's SIGTERM and SIGHUP, two Ctrl-Cs at once.
        {"idle", SIGHUP, SIGHUP, 2},
        {"idle", SIGTERM, SIGHUP, 0},
        {"idle", SIGINT, SIGINT, 2},
        {"stuck", SIGHUP, SIGHUP, 2, kWatchdog},
        {"stuck", SIGINT, SIGTERM, 2, kWatchdog},
        // A later Ctrl-C is the user insisting; a later hang-up never is.
        {"stuck", SIGINT, SIGINT, 1000, kInsisted},
        {"stuck", SIGTERM, SIGHUP, 1000, kWatchdog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + " " + strsignal(c.signal) +
                     (c.second ? std::string(", ") + strsignal(c.second) + " after " +
                                     std::to_string(c.gapMs) + " ms"
                               : std::string()));
        ChildProcess probe(QX_RUN_PROBE, {c.scenario},
                           {"XDG_DATA_HOME=" + data.Path(), "XDG_RUNTIME_DIR=" + data.Path()});
        std::string line;
        while (!(line = probe.ReadLine(20000)).empty() && line != "ready") {
        }
        ASSERT_EQ(line, "ready");
        const auto sent = std::chrono::steady_clock::now();
        probe.Signal(c.signal);
        if (c.second != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
            probe.Signal(c.second);
        }
        const std::vector<std::string> lines = ReadAll(probe);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - sent)
                              .count();
        switch (c.ending) {
        case kOrderly:
            EXPECT_EQ(exitCode, 0);
            EXPECT_TRUE(Has(lines, "shutdown"));
            EXPECT_LT(took, platform::kStopGraceMs);
            break;
        case kWatchdog:
            EXPECT_EQ(probe.EndingSignal(), c.signal);
            EXPECT_FALSE(Has(lines, "shutdown"));
            EXPECT_GE(took, platform::kStopGraceMs);
            EXPECT_LT(took, platform::kStopGraceMs + 3000);
            break;
        case kInsisted:
            EXPECT_EQ(probe.EndingSignal(), c.second);
            EXPECT_FALSE(Has(lines, "shutdown"));
            EXPECT_GE(took, c.gapMs);
            EXPECT_LT(took, platform::kStopGraceMs);
            break;
        }
        const std::string stop = "stopped after";
        const size_t stopAt = Log().find(stop);
        if (std::string(c.scenario).find("loop") != std::string::npos) {
            ASSERT_NE(stopAt, std::string::npos) << Log();
            EXPECT_EQ(Log().find(stop, stopAt + 1), std::string::npos) << Log();
            EXPECT_NE(Log().find("without yielding: the program is ending"), std::string::npos);
        } else {
            EXPECT_EQ(stopAt, std::string::npos) << Log();
        }
    }
}

// A program started with hang-ups ignored, as under nohup, plays on when its
// terminal closes; the other stop signals still end it in order.
TEST_F(RunEndToEnd, AHangUpIgnoredAtStartStaysIgnored) {
    ChildProcess probe(QX_RUN_PROBE, {"idle"},
                       {"XDG_DATA_HOME=" + data.Path(), "XDG_RUNTIME_DIR=" + data.Path()}, false,
                       {SIGHUP});
    std::string line;
    while (!(line = probe.ReadLine(20000)).empty() && line != "ready") {
    }
    ASSERT_EQ(line, "ready");
    probe.Signal(SIGHUP);
    probe.Signal(SIGHUP);
    EXPECT_EQ(probe.Wait(1000), -1) << "ended by the hang-up";
    EXPECT_EQ(probe.EndingSignal(), 0);
    probe.Signal(SIGTERM);
    const std::vector<std::string> lines = ReadAll(probe);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Has(lines, "shutdown"));
}
