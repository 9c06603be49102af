#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fullfilesystem.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {
const char kBanner[] = "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";
// "Sat Dec 12 10:00:00 2026: " is 26 bytes for every four-digit year.
constexpr size_t kStampLength = 26;

// The stamp against a shape: A upper-case letter, a lower-case letter, 9 digit,
// _ digit or blank (the day of the month); anything else stands for itself.
bool IsStamp(const std::string& text) {
    const std::string shape = "Aaa Aaa _9 99:99:99 9999: ";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        const bool fits = shape[i] == 'A'   ? isupper(c)
                          : shape[i] == 'a' ? islower(c)
                          : shape[i] == '9' ? isdigit(c)
                          : shape[i] == '_' ? (c == ' ' || isdigit(c))
                                            : c == shape[i];
        if (!fits) return false;
    }
    return true;
}

bool IsWholeLine(const std::string& line, const std::string& message) {
    return line.size() == kStampLength + message.size() && IsStamp(line.substr(0, kStampLength)) &&
           line.compare(kStampLength, std::string::npos, message) == 0;
}

// Each test writes into a fresh folder and turns the log off afterwards.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { OpenLog(folder.Path().c_str()); }
    void TearDown() override { OpenLog(nullptr); }
    std::string Content() const { return folder.Read("logfile.txt"); }

    testsupport::TempFolder folder;
};
} // namespace

TEST_F(LogTest, LineIsStampColonSpaceMessageNewline) {
    WriteLog("first message");
    WriteLog("100% second");
    const std::string content = Content();
    const size_t split = content.find('\n') + 1;
    EXPECT_TRUE(IsWholeLine(content.substr(0, split - 1), "first message")) << content;
    EXPECT_TRUE(IsWholeLine(content.substr(split), "100% second\n")) << content;
}

TEST_F(LogTest, OpeningDeletesThePreviousLog) {
    WriteLog("old run");
    OpenLog(folder.Path().c_str());
    EXPECT_FALSE(std::filesystem::exists(folder / "logfile.txt"));
    WriteLog("new run");
    EXPECT_TRUE(IsWholeLine(Content(), "new run\n")) << Content();
}

// Two copies of the game on one folder: the second writes a log of its own,
// and the first one's log keeps every line it writes.
TEST_F(LogTest, ASecondCopyOnTheFolderWritesALogOfItsOwn) {
    WriteLog("first copy");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OpenLog(folder.Path().c_str());
        WriteLog("second copy");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    WriteLog("first copy again");
    const std::string first = Content();
    const size_t split = first.find('\n') + 1;
    EXPECT_TRUE(IsWholeLine(first.substr(0, split - 1), "first copy")) << first;
    EXPECT_TRUE(IsWholeLine(first.substr(split), "first copy again\n")) << first;
    const std::string second = folder.Read("logfile-2.txt");
    EXPECT_TRUE(IsWholeLine(second, "second copy\n")) << second;
    // Once the first copy has closed its log, the next run takes the first name again.
    OpenLog(nullptr);
    OpenLog(folder.Path().c_str());
    WriteLog("next run");
    EXPECT_TRUE(IsWholeLine(Content(), "next run\n")) << Content();
}

TEST_F(LogTest, OpeningAMissingFolderCreatesIt) {
    const std::string missing = folder / "logs";
    OpenLog(missing.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    EXPECT_FALSE(std::filesystem::exists(missing + "/logfile.txt"));
    WriteLog("there");
    EXPECT_TRUE(IsWholeLine(folder.Read("logs/logfile.txt"), "there\n"));
}

TEST_F(LogTest, MemoryNoticeLeavesTheLogAlone) {
    WriteLog("before");
    for (const char* notice : {"__MEMORYMAX__=536870912", "__MEMORYMAX__", "__MEMORYMAX__="}) {
        SCOPED_TRACE(notice);
        OpenLog(notice);
        EXPECT_FALSE(std::filesystem::exists(notice));
    }
    WriteLog("after");
    const std::string content = Content();
    EXPECT_TRUE(IsWholeLine(content.substr(0, content.find('\n')), "before"));
    EXPECT_TRUE(IsWholeLine(content.substr(content.find('\n') + 1), "after\n")) << content;
}

// A fault met by every load of one file is told once; a log opened anew
// tells it again.
TEST_F(LogTest, ALineWrittenOnceIsWrittenOnlyTheFirstTimeSinceTheLogOpened) {
    WriteLogOnce("fault in a.png");
    WriteLogOnce("fault in b.png");
    WriteLogOnce("fault in a.png");
    WriteLog("plain line");
    WriteLog("plain line");
    const std::string content = Content();
    size_t lines = 0;
    for (size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u) << content;
    EXPECT_EQ(content.find("a.png"), content.rfind("a.png")) << content;
    OpenLog(folder.Path().c_str());
    WriteLogOnce("fault in a.png");
    EXPECT_TRUE(IsWholeLine(Content(), "fault in a.png\n")) << Content();
}

TEST_F(LogTest, NullTurnsTheLogOff) {
    WriteLog("kept");
    OpenLog(nullptr);
    WriteLog("dropped");
    EXPECT_TRUE(IsWholeLine(Content(), "kept\n"));
}

TEST_F(LogTest, WrapsOnlyAbove102400) {
    constexpr size_t kShortLine = kStampLength + 5; // "next\n", "then\n"
    const size_t afterBanner = 51200 + strlen(kBanner);
    struct Case {
        uint32_t offset; // where the first line leaves the write position
        bool wraps;
    };
    for (const Case c : {Case{102400, false}, Case{102401, true}}) {
        SCOPED_TRACE(c.offset);
        OpenLog(folder.Path().c_str());
        WriteLog(std::string(c.offset - kStampLength - 1, 'a').c_str());
        WriteLog("next");
        std::string content = Content();
        if (!c.wraps) {
            EXPECT_TRUE(IsWholeLine(content.substr(c.offset), "next\n"));
            EXPECT_EQ(content.size(), c.offset + kShortLine);
        } else {
            EXPECT_EQ(content.compare(51200, strlen(kBanner), kBanner), 0);
            EXPECT_TRUE(IsWholeLine(content.substr(afterBanner, kShortLine), "next\n"));
            // The file keeps its length: older text stays behind the write position.
            EXPECT_EQ(content.size(), c.offset);
            EXPECT_EQ(content.substr(afterBanner + kShortLine, 3), "aaa");
        }
        // Without the wrap, "next" left the position above 102400, so "then"
        // wraps; after the wrap, "then" follows "next".
        WriteLog("then");
        content = Content();
        const size_t thenAt = afterBanner + (c.wraps ? kShortLine : 0);
        EXPECT_EQ(content.compare(51200, strlen(kBanner), kBanner), 0);
        EXPECT_TRUE(IsWholeLine(content.substr(thenAt, kShortLine), "then\n"));
    }
}

// Eight threads log at once; the lock must keep every line whole and in its
// own place, across many wraps.
TEST_F(LogTest, ThreadsNeverShareALine) {
    constexpr int kThreads = 8;
    constexpr int kLines = 1000;
    constexpr size_t kMessageLength = 37; // with stamp and newline, 64 bytes
    auto message = [](int thread, int line) {
        std::string text =
            "thread " + std::to_string(thread) + " line " + std::to_string(line) + " ";
        return text + std::string(kMessageLength - text.size(), '.');
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i)
                WriteLog(message(t, i).c_str());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    WriteLog("end");

    // Checks that the text is whole lines and that each thread's lines follow
    // one another without a gap; returns the number of lines.
    auto checkLines = [&](const std::string& text, bool fromStart) {
        std::istringstream lines(text);
        std::map<int, int> lastLine;
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            int thread = -1, index = -1;
            const std::string body = line.substr(std::min(line.size(), kStampLength));
            EXPECT_EQ(sscanf(body.c_str(), "thread %d line %d", &thread, &index), 2) << line;
            EXPECT_TRUE(IsWholeLine(line, message(thread, index))) << line;
            const auto previous = lastLine.find(thread);
            const int expectedIndex =
                previous != lastLine.end() ? previous->second + 1 : (fromStart ? 0 : index);
            EXPECT_EQ(index, expectedIndex) << line;
            lastLine[thread] = index;
            ++count;
        }
        return count;
    };
    const std::string content = Content();
    // The first 51200 bytes still hold the first 800 lines ever written.
    EXPECT_EQ(checkLines(content.substr(0, 51200), true), 800);
    // Then the banner, and the latest pass up to the closing line; older text
    // from an earlier pass may follow it.
    ASSERT_EQ(content.compare(51200, strlen(kBanner), kBanner), 0);
    const size_t latest = 51200 + strlen(kBanner);
    const size_t end = content.find(": end\n", latest);
    ASSERT_NE(end, std::string::npos);
    const size_t endLine = content.rfind('\n', end) + 1;
    EXPECT_TRUE(IsWholeLine(content.substr(endLine, end + 6 - endLine), "end\n"));
    EXPECT_GT(checkLines(content.substr(latest, endLine - latest), false), 700);
}

TEST_F(LogTest, UnwritableLogGoesToStandardErrorWithItsReason) {
    folder.Write("blocked", ""); // a file where the log folder should be
    const std::string blocked = folder / "blocked";
    testing::internal::CaptureStderr();
    OpenLog(blocked.c_str());
    WriteLog("first");
    WriteLog("second");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("cannot write the log " + blocked + "/logfile.txt: Not a directory\n"),
              0u)
        << errors;
    EXPECT_EQ(errors.find("cannot write"), errors.rfind("cannot write")) << "said once";
    EXPECT_NE(errors.find(": first\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find(": second\n"), std::string::npos) << errors;
}

// On a full file system the log file opens but no line reaches it.
TEST_F(LogTest, ALogThatCannotGrowIsToldOnStandardErrorOnce) {
    const std::string log = folder / "full";
    const testsupport::LimitedRun run = testsupport::RunWithFileSizeLimit(0, [&] {
        OpenLog(log.c_str());
        WriteLog("first");
        WriteLog("second");
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors.find("cannot write the log " + log + "/logfile.txt: File too large\n"), 0u)
        << run.errors;
    EXPECT_EQ(run.errors.find("cannot write"), run.errors.rfind("cannot write")) << "said once";
    EXPECT_NE(run.errors.find(": first\n"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(": second\n"), std::string::npos) << run.errors;
    EXPECT_EQ(folder.Read("full/logfile.txt"), "");
}
