/*
 * Drives TPrevueHandler with scripted name/value messages and checks the metrics lines it writes
 * and the play time it stores. Each test builds a handler, usually through MakeActive, which hands
 * it a temporary data folder. Send plays the messages in order and checks OnMessage's answer for
 * each one. Metrics and ReadTimeFile then read back metrics.txt and time.dat from that folder. A
 * fake timer and a fixed calendar time make every time column predictable, and TearDown clears the
 * global settings a test may set.
 */
#include "engine/app/prevuehandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/settingsmap.h"
#include "engine/base/timer.h"
#include "platform/os/localtime.h"
#include "platform/os/timer.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {

struct Message {
    const char* name;
    const char* value;
    bool taken; // what OnMessage answers
};

void Send(TPrevueHandler& handler, std::initializer_list<Message> messages) {
    for (const Message& message : messages) {
        // Names the message in any failure, since one Send covers many messages.
        SCOPED_TRACE(std::string(message.name) + " " + message.value);
        EXPECT_EQ(handler.OnMessage(message.name, message.value), message.taken);
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

uint32_t ReadTimeFile(const std::string& path) {
    const std::string bytes = ReadFile(path);
    // Any size but four bytes returns all ones, a value no test expects, so a missing or short
    // file fails the comparison instead of reading as zero.
    if (bytes.size() != 4) return 0xFFFFFFFFu;
    uint32_t value = 0;
    // The file is little-endian, folded from the last byte down: 127000 ms stored as 18 F0 01 00
    // reads back as 0x0001F018.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

void WriteTimeFile(const std::string& path, uint32_t milliseconds) {
    // The same four-byte layout ReadTimeFile reads, lowest byte first.
    const char bytes[4] = {static_cast<char>(milliseconds), static_cast<char>(milliseconds >> 8),
                           static_cast<char>(milliseconds >> 16),
                           static_cast<char>(milliseconds >> 24)};
    std::ofstream(path, std::ios::binary).write(bytes, 4);
}

class PrevueHandler : public testing::Test {
protected:
    // The engine's timer counts from here, whatever start earlier tests made.
    void SetUp() override {
        StartTimer();
        timer.Advance(1000);
    }
    void TearDown() override { ClearSettings(); }

    // The userdatadir message is not taken, yet it gives the handler the folder it writes to;
    // tests that need a handler without a folder build one directly.
    std::unique_ptr<TPrevueHandler> MakeActive() {
        auto handler = std::make_unique<TPrevueHandler>();
        EXPECT_FALSE(handler->OnMessage("userdatadir", data.Path().c_str()));
        return handler;
    }
    // Empty when nothing was written, so tests can compare against an empty string without
    // checking for the file first.
    std::string Metrics() const {
        return std::filesystem::exists(data / "metrics.txt") ? data.Read("metrics.txt") : "";
    }

    platform::FakeTimer timer{100000};
    // Supplies the date and time columns seen in every expected line.
    platform::FakeCalendarTime today{{2026, 12, 14, 15, 30, 5}};
    testsupport::TempFolder data;
};

// The session the game describes at start-up, a status block, elapsed blocks
// (one due, one of 0 minutes) and the computer's specification, over two runs.
void PlayOneRun(TPrevueHandler& handler, platform::FakeTimer& timer) {
    Send(handler, {{"commondatadir", "/common", false},
                   {"SessionTime", "1", false},
                   {"begin-session", "SessionData", true},
                   {"add-value", "1.0.0.0", true},
                   {"add-timer", "SessionTime", true},
                   {"add-state", "level", true},
                   {"add-state", "player", true},
                   {"end-session", "SessionData", true},
                   {"level", "12", false},
                   {"player", "Ann \"the\" best, really", false},
                   {"begin-status", "LevelDone", true},
                   {"add-state", "level", true},
                   {"add-value", "", true},
                   {"add-value", "1,5", true},
                   {"add-value", "7x", true},
                   {"score", "99", true}, // inside a block: taken, not kept
                   {"add-state", "score", true},
                   {"end-status", "", true},
                   {"begin-elapsed-1", "OneMinute", true},
                   {"add-timer", "SessionTime", true},
                   {"end-elapsed", "", true}});
    // Past the one-minute mark, so the elapsed block filled above is due; `score` now arrives
    // outside any block and is not taken.
    timer.Advance(61000);
    Send(handler, {{"score", "100", false},
                   {"begin-status", "Empty", true},
                   {"end-status", "", true},
                   {"begin-elapsed-0", "Never", true},
                   {"add-value", "y", true},
                   {"end-elapsed", "", true},
                   {"add-value", "after the block", false}});
    // Each run lasts 61000 + 2500 = 63500 ms, which is what the time file gains per run.
    timer.Advance(2500);
    handler.Shutdown();
}

} // namespace

TEST_F(PrevueHandler, ABlockScriptGivesTheGoldenLinesAndTimeAddsUpOverRuns) {
    // The specification the runs report; settings are global, so TearDown clears it afterwards.
    SetSetting("specs", "<specs><os>Linux</os><memory>8192</memory></specs>");
    for (int run = 0; run < 2; ++run) {
        auto handler = MakeActive();
        PlayOneRun(*handler, timer);
        // Ends the first handler before the second is made, so the second run starts from what the
        // first left in the data folder.
        handler.reset();
    }
    EXPECT_EQ(Metrics(), ReadFile(QX_FIXTURES_DIR "/metrics/tworuns.golden"));
    // Two runs of 63500 ms add up to 127000 in the time file.
    EXPECT_EQ(ReadTimeFile(data / "time.dat"), 2 * 63500u);
}

TEST_F(PrevueHandler, AnElapsedBlockWhoseTimePassedEarlierIsSkippedWhole) {
    // 45 minutes already counted, past the 30-minute block below, so that block is skipped.
    WriteTimeFile(data / "time.dat", 45 * 60000);
    auto handler = MakeActive();
    Send(*handler, {{"begin-elapsed-30", "HalfHour", true},
                    {"add-value", "x", true},
                    {"level", "3", true}, // consumed while skipping
                    {"begin-status", "Inner", true},
                    {"end-elapsed", "", true},
                    {"begin-status", "Level", true},
                    {"add-state", "level", true},
                    {"end-status", "", true}});
    // The stored 2,700,000 ms shows as 2700 seconds, and `level` is empty because the value sent
    // inside the skipped block was consumed, not kept.
    EXPECT_EQ(Metrics(), "Level,14.12.2026,15:30:05,2700,\"\"\r\n");
}

// Due blocks are written once a data folder is known, and a block that falls
// due while it is filled waits for its "end-".
TEST_F(PrevueHandler, ElapsedBlocksWaitForTheFolderAndForTheirEnd) {
    auto handler = std::make_unique<TPrevueHandler>();
    Send(*handler, {{"begin-elapsed-1", "First", true}, {"end-elapsed", "", true}});
    timer.Advance(120000);
    Send(*handler, {{"a", "1", false}, {"userdatadir", data.Path().c_str(), false}});
    // Sending the folder writes nothing by itself; the First block, due after 120 s, is written
    // only with the next message, `b`.
    EXPECT_EQ(Metrics(), "");
    Send(*handler, {{"b", "1", false}});
    const std::string first = "First,14.12.2026,15:30:05,120\r\n";
    EXPECT_EQ(Metrics(), first);
    Send(*handler,
         {{"begin-elapsed-2", "Second", true}, {"add-value", "a", true}, {"add-value", "b", true}});
    // Second is due (120 s against 2 minutes) but still open, so nothing is written until its
    // end-elapsed.
    EXPECT_EQ(Metrics(), first);
    Send(*handler, {{"end-elapsed", "", true}, {"c", "1", false}});
    EXPECT_EQ(Metrics(), first + "Second,14.12.2026,15:30:05,120,\"a\",\"b\"\r\n");
}

TEST_F(PrevueHandler, TimersStopResumeRestartAndAreSetByName) {
    auto handler = MakeActive();
    const auto elapsed = [&](const char* timerName) {
        // Query returns the time right-aligned in twelve characters, so 1500 comes back as eight
        // spaces and four digits.
        return std::string(handler->Query((std::string("elapsed-time:") + timerName).c_str(), "v"));
    };
    Send(*handler, {{"play", "1", false}});
    timer.Advance(1500);
    EXPECT_EQ(elapsed("play"), "        1500");
    Send(*handler, {{"play", "0", false}}); // stops at 1500
    timer.Advance(1000);
    Send(*handler, {{"play", "0", false}}); // a stopped timer stays
    EXPECT_EQ(elapsed("play"), "        1500");
    Send(*handler, {{"play", "2", false}}); // resumes
    timer.Advance(500);
    Send(*handler, {{"play", "3", false}}); // running: left alone
    EXPECT_EQ(elapsed("play"), "        2000");
    // Restarts from zero, so it reads 250 after 250 ms.
    Send(*handler, {{"play", "restart now", false}});
    timer.Advance(250);
    EXPECT_EQ(elapsed("play"), "         250");
    // Sets the named timer's value directly, in milliseconds.
    Send(*handler, {{"elapsed-time:play", "42", false}});
    EXPECT_EQ(elapsed("play"), "          42");
    // An unknown timer reads 0, and a state that was never sent returns the default it was asked
    // with.
    EXPECT_EQ(elapsed("unknown"), "           0");
    EXPECT_STREQ(handler->Query("level", "7"), "7");
    EXPECT_FALSE(handler->QueryRestartMode());
    EXPECT_FALSE(handler->QueryMuteGame());
}

TEST_F(PrevueHandler, AnOutputFileMessageRenamesTheMetricsFile) {
    auto handler = MakeActive();
    Send(*handler, {{"outputfile", "other.txt", false},
                    {"begin-status", "A", true},
                    {"end-status", "", true}});
    // The time column reads 0 because the fake timer has not moved since the handler was made.
    EXPECT_EQ(data.Read("other.txt"), "A,14.12.2026,15:30:05,0\r\n");
    EXPECT_EQ(Metrics(), "");
}

// The output path would otherwise name "/metrics.txt" at the file-system root.
TEST_F(PrevueHandler, WithoutADataFolderNothingIsWritten) {
    {
        auto handler = std::make_unique<TPrevueHandler>();
        Send(*handler, {{"outputfile", "metrics.txt", false},
                        {"begin-status", "S", true},
                        {"end-status", "", true}});
        handler->Shutdown();
    }
    EXPECT_FALSE(std::filesystem::exists("/metrics.txt"));
}
