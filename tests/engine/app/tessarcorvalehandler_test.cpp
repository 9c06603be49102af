/*
 * Tests TTessarCorvaleHandler through the game state. The test plays the game by setting state
 * values with Say, and plays the host by sending window message numbers with Host. What the game
 * sends to the host is read from the test's end of a socket pair and put back together into texts.
 * Each test starts with a destroyed game state and a reset portal state, a sound manager with no
 * device at a known master volume, and a fake timer, so play clocks, break times and volume can be
 * checked exactly. The helpers HostPieces and FitXmlText are tested on their own with tables.
 */
#include "engine/app/tessarcorvalehandler.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/gamestate.h"
#include "engine/app/portalcommand.h"
#include "engine/base/timer.h"
#include "engine/sound/soundmanager.h"
#include "platform/audio/device.h"
#include "platform/frame/framelayer.h"
#include "platform/os/timer.h"
#include "tests/engine/app/platformfixture.h"

using namespace KS50;

namespace {

// The value is neither 0 nor 1, so a restored volume can be told apart from a muted one.
constexpr float kVolume = 0.75f;

// The game state with portal handlers whose host is the test, over a socket pair.
class PortalTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Clears the game state and portal state left by an earlier test, so one-shot flags such
        // as restart mode start fresh.
        TGameState::Destroy();
        TTessarCorvaleHandler::ResetPortalState();
        // The new manager is not kept here; Instance() on the next line finds it.
        new TSoundManager(std::unique_ptr<platform::audio::Device>());
        TSoundManager::Instance()->SetMasterVolume(kVolume);
        // ends[0] is handed to the frame layer as the host connection. ends[1] stays with the test
        // for reading.
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        ASSERT_TRUE(platform::FrameLayer::Get().ConnectHost(ends[0]));
        state = TGameState::Instance();
    }
    void TearDown() override {
        TGameState::Destroy();
        TTessarCorvaleHandler::ResetPortalState();
        // The frame layer's shutdown closes ends[0], so the test closes only its own end.
        PlatformFixture::TearDown(); // the frame layer's shutdown closes the game's end
        close(ends[1]);
    }

    void Say(const char* name, const char* value = "1") { state->SetState(name, value); }
    // Host message numbers reach the handlers through the "windowmessage" state value.
    void Host(int32_t number) { state->SetStateInt("windowmessage", number); }
    static float Volume() { return TSoundManager::Instance()->GetVolume(-1); }

    // The texts the host has been sent since the last call, put together from
    // the pieces that the frames carry.
    std::vector<std::string> HostTexts() {
        std::string bytes;
        char buffer[4096];
        // MSG_DONTWAIT drains only what is already buffered and stops at the first empty read, so
        // the test never blocks.
        for (ssize_t got; (got = recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            bytes.append(buffer, size_t(got));
        // Each frame is 12 bytes: a 4-byte message number, which must be zero, then 8 bytes of
        // text.
        EXPECT_EQ(bytes.size() % 12, 0u);
        std::vector<std::string> texts;
        std::string text;
        for (size_t at = 0; at + 12 <= bytes.size(); at += 12) {
            EXPECT_EQ(bytes.substr(at, 4), std::string(4, '\0')); // host message 0
            const std::string piece = bytes.substr(at + 4, 8);
            const size_t zero = piece.find('\0');
            text += piece.substr(0, zero);
            // A piece with no zero carries on the current text. A piece with a zero ends the text
            // there, and any bytes after the zero are ignored.
            if (zero == std::string::npos) continue;
            texts.push_back(text);
            text.clear();
        }
        // Text with no terminating zero left at the end means a text was cut off.
        EXPECT_TRUE(text.empty());
        return texts;
    }

    int ends[2] = {-1, -1};
    TGameState* state = nullptr;
    // The fake timer starts at 100000 ms, and Advance moves it on. Play times are reported in
    // whole seconds, so 6000 ms gives 6.
    platform::FakeTimer timer{100000};
    TTessarCorvaleHandler queries; // shares the portal state with the added ones
};

using Texts = std::vector<std::string>;

} // namespace

// The text and its terminating zero are split into 8-byte pieces, each held as two little-endian
// 32-bit words. An empty text gives one all-zero piece. Seven characters plus the zero fill
// exactly one piece, and 15 plus the zero fill two. Ten plus the zero use only 3 bytes of the
// second piece.
TEST(HostPieces, TextAndZeroGoOutInEightByteLittleEndianPieces) {
    const struct {
        const char* text;
        std::vector<THostPiece> pieces;
    } cases[] = {
        {"", {{0, 0}}},
        {"Restart", {{0x74736552, 0x00747261}}},                                   // 7: one piece
        {"ABCDEFGHIJKLMNO", {{0x44434241, 0x48474645}, {0x4C4B4A49, 0x004F4E4D}}}, // 15: two
        // The last piece keeps the previous piece's bytes after its zero.
        {"ABCDEFGHIJ", {{0x44434241, 0x48474645}, {0x44004A49, 0x48474645}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<THostPiece> pieces = HostPieces(c.text);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].wordParam, c.pieces[i].wordParam) << i;
            EXPECT_EQ(pieces[i].longParam, c.pieces[i].longParam) << i;
        }
    }
}

// The five XML special characters are escaped, and the budget counts the escaped bytes. A cut
// never splits an escape or a UTF-8 sequence: "ab" plus "&amp;" would be 7 bytes, over a budget of
// 5, so the result stops at "ab".
TEST(FitXmlText, EscapesAndCutsAtWholeCharactersWithinTheBudget) {
    const struct {
        const char* text;
        size_t budget;
        const char* fitted;
    } cases[] = {
        {"classic", 100, "classic"},
        {"a<b>&\"c'", 100, "a&lt;b&gt;&amp;&quot;c&apos;"},
        {"ab&cd", 5, "ab"},     // the escape would not fit whole
        {"x\xC3\xA9y", 2, "x"}, // nor would the two bytes of "é"
        {"x\xC3\xA9y", 3, "x\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FitXmlText(c.text, c.budget), c.fitted);
    }
}

// Tessar sends LoadBroadcast once, at 100 percent. Before a session the game is muted and held in
// a break. SessionReady goes out once however often it is said. Host message 7 starts the game:
// the break ends and the volume comes back.
TEST_F(PortalTest, TessarStartUpSendsLoadAndReadyOnceAndMutesUntilTheGameStarts) {
    TTessarCorvaleHandler::AddTessar();
    Say("loadbroadcast");
    EXPECT_EQ(HostTexts(),
              Texts{"LoadBroadcast(\"<data><percentcomplete>100</percentcomplete></data>\")"});
    EXPECT_EQ(Volume(), 0.0f); // no session yet
    EXPECT_TRUE(queries.QueryMuteGame());
    EXPECT_TRUE(queries.QueryGameBreak());
    Say("sessionready");
    Say("sessionready");
    Say("loadbroadcast"); // after the session-ready command: nothing
    EXPECT_EQ(HostTexts(), Texts{"SessionReady(\"<data></data>\")"});
    Host(7);
    EXPECT_FALSE(queries.QueryGameBreak());
    EXPECT_EQ(Volume(), kVolume);
    EXPECT_EQ(state->GetState("systemmode"), KString("tessar"));
}

// Corvale ignores loadbroadcast, and it keeps full volume even before a session.
TEST_F(PortalTest, CorvaleNeedsNoSessionForSound) {
    TTessarCorvaleHandler::AddCorvale();
    Say("loadbroadcast"); // tessar only
    Say("sessionready");
    EXPECT_EQ(HostTexts(), Texts{"SessionReady(\"<data></data>\")"});
    EXPECT_FALSE(queries.QueryGameBreak()); // corvale takes no break for it
    EXPECT_EQ(Volume(), kVolume);
    EXPECT_EQ(state->GetState("systemmode"), KString("corvale"));
}

// A score said before Host(7) is not sent. The 10 at 0 s goes out, the 20 at 3 s is dropped
// because it comes under 5 s after the last one, and the 30 at 6 s goes out.
TEST_F(PortalTest, ScoreBroadcastsComeAtLeastFiveSecondsApart) {
    TTessarCorvaleHandler::AddTessar();
    Say("score", "10"); // no session yet
    Host(7);
    Say("score", "10");
    timer.Advance(3000);
    Say("score", "20");
    timer.Advance(3000);
    Say("score", "30");
    EXPECT_EQ(HostTexts(),
              (Texts{"ScoreBroadcast(\"<game><score>10</score><time>0</time></game>\")",
                     "ScoreBroadcast(\"<game><score>30</score><time>6</time></game>\")"}));
}

// Both flags are taken on the first query and clear on the second. After Host(1) the next 7 is not
// a restart, but an 8 is.
TEST_F(PortalTest, JumpToMenuIsTakenOnceAndTheNextGameStartIsNoRestart) {
    TTessarCorvaleHandler::AddTessar();
    Host(7);
    EXPECT_TRUE(state->QueryRestartMode());
    EXPECT_FALSE(state->QueryRestartMode());
    Host(1);
    EXPECT_TRUE(state->QueryJumpToMenu());
    EXPECT_FALSE(state->QueryJumpToMenu());
    EXPECT_EQ(Volume(), 0.0f); // the session ended
    Host(7);
    EXPECT_FALSE(state->QueryRestartMode());
    Host(8);
    EXPECT_TRUE(state->QueryRestartMode());
}

// The break runs from the first Host(4) to Host(6): 2000 + 500 = 2500 ms; the second 4 changes
// nothing. Play time is 1500 + 1600 = 3100 ms, reported as 3 s.
TEST_F(PortalTest, ABreakFreezesThePlayClockAndTheEngineTimerAndCountsItsTime) {
    TTessarCorvaleHandler::AddTessar();
    Host(7);
    timer.Advance(1500);
    Host(4);
    const uint32_t atBreak = GetTimer();
    timer.Advance(2000);
    EXPECT_EQ(GetTimer(), atBreak);
    EXPECT_EQ(Volume(), 0.0f);
    Host(4); // already in a break
    timer.Advance(500);
    Host(6);
    EXPECT_EQ(TTessarCorvaleHandler::TotalBreakTime(), 2500u);
    EXPECT_EQ(GetTimer(), atBreak); // the timer goes on from where it stood, not back
    EXPECT_EQ(Volume(), kVolume);
    timer.Advance(1600);
    EXPECT_EQ(GetTimer(), atBreak + 1600);
    Say("score", "5");
    Say("gameover");
    // 3.1 s of play: the break's 2.5 s are not in it.
    EXPECT_EQ(HostTexts(), (Texts{"ScoreBroadcast(\"<game><score>5</score><time>3</time></game>\")",
                                  "ScoreSubmit(\"<game><score>5</score><time>3</time></game>\")",
                                  "GameEnd(\"<gamedata></gamedata>\")"}));
    EXPECT_TRUE(queries.QueryGameBreak()); // the game's end asks for one
}

// Host message 2 mutes the game, and the game's own mute switches cannot lift that mute; only host
// message 3 does. After that, the game's own mute is reported through QueryMuteGame.
TEST_F(PortalTest, HostMuteHoldsUntilTheHostLiftsIt) {
    TTessarCorvaleHandler::AddCorvale();
    Host(2);
    EXPECT_EQ(Volume(), 0.0f);
    Say("mute", "1");
    Say("mute", "0");
    EXPECT_EQ(Volume(), 0.0f);
    Host(3);
    EXPECT_EQ(Volume(), kVolume);
    Say("mute", "1");
    EXPECT_TRUE(state->QueryMuteGame());
    Say("mute", "0");
    EXPECT_EQ(Volume(), kVolume);
    Host(99); // an unknown number only updates the mute
    EXPECT_EQ(Volume(), kVolume);
}

// With Ostrel, neither the game's mute nor host message 2 lowers the volume, and no command is
// sent to the host.
TEST_F(PortalTest, OstrelAloneClaimsMuteWithoutMutingAndNamesItself) {
    TTessarCorvaleHandler::AddOstrel();
    Say("cmdline", "game -ostrel");
    Say("mute", "1");
    Host(2);
    EXPECT_EQ(Volume(), kVolume);
    EXPECT_EQ(state->GetState("systemmode"), KString("ostrel"));
    Say("gamemode", "classic");
    EXPECT_TRUE(HostTexts().empty());
}

// GamePause is sent only when the pause changes, and the game stays muted while paused. The 4 s
// spent paused are not counted, so the submitted time is 0. Corvale's ScoreSubmit also carries a
// level and a sublevel.
TEST_F(PortalTest, PausingInCorvaleTellsTheHostAndStopsThePlayClock) {
    TTessarCorvaleHandler::AddCorvale();
    Say("pause", "1");
    Say("pause", "1"); // no change: nothing
    EXPECT_EQ(Volume(), 0.0f);
    timer.Advance(4000);
    Say("pause", "0");
    Say("gameover");
    EXPECT_EQ(HostTexts(),
              (Texts{"GamePause(\"<data>true</data>\")", "GamePause(\"<data>false</data>\")",
                     "ScoreSubmit(\"<game><score>0</score><time>0</time><level>0</"
                     "level><sublevel>0</sublevel></game>\")",
                     "GameEnd(\"<gamedata></gamedata>\")"}));
}

// Each case reads restartbutton after 4 s of play. The answer is "1" only when the interval given
// is at most 4 s: "=3", or the bare switch, which counts as 0. With no switch, or with "=30", the
// answer is "0". Restart is sent only after a submitted score and only when the answer is "1".
TEST_F(PortalTest, RestartIsOfferedOnlyAfterTheIntervalAndASubmittedScore) {
    const struct {
        const char* commandLine;
        const char* answer;
        Texts restart;
    } cases[] = {
        {"game -corvale", "0", {}},
        {"game -corvale -com_interval=3", "1", {"Restart"}},
        {"game -corvale -com_interval", "1", {"Restart"}}, // no value: 0 seconds
        {"game -corvale -com_interval=30", "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Every case rebuilds the game state and portal state from scratch, with its own command
        // line.
        TGameState::Destroy();
        TTessarCorvaleHandler::ResetPortalState();
        state = TGameState::Instance();
        TTessarCorvaleHandler::AddCorvale();
        Say("cmdline", c.commandLine);
        state->GetState("restartbutton"); // the play clock starts at its first use
        timer.Advance(4000);
        EXPECT_EQ(state->GetState("restartbutton"), KString(c.answer));
        Say("restartbutton"); // no score submitted yet
        Say("level", "3");
        Say("gameover");
        // Drains the ScoreSubmit and GameEnd texts, so the final check sees only what the last
        // restartbutton sends.
        HostTexts();
        Say("restartbutton");
        EXPECT_EQ(HostTexts(), c.restart);
    }
}

// Host message 5 leaves the break counter running on to 2, while a game start with 7 resets it to
// 1.
TEST_F(PortalTest, BreakPointsCountUpAndAGameStartResetsThem) {
    TTessarCorvaleHandler::AddTessar();
    Say("breaknow");
    Host(5);
    Say("breaknow");
    Host(7);
    Say("breaknow");
    EXPECT_EQ(HostTexts(), (Texts{"GameBreak(\"<data><breakpoint>1</breakpoint></data>\")",
                                  "GameBreak(\"<data><breakpoint>2</breakpoint></data>\")",
                                  "GameBreak(\"<data><breakpoint>1</breakpoint></data>\")"}));
}

// The wrapper text "GameReady(\"<data><mode>" and "</mode></data>\")" takes 39 bytes, so 216 m's
// fill the limit exactly. The trailing escapes would overflow it, so they are dropped whole.
TEST_F(PortalTest, ALongModeTextStaysWithinTheCommandBufferAndWellFormed) {
    TTessarCorvaleHandler::AddTessar();
    Say("gamemode", (std::string(300, 'm') + "\"&<").c_str());
    Say("gamemode", "a \"quoted\" <mode> & more");
    const Texts texts = HostTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].size(), kPortalCommandLimit);
    EXPECT_EQ(texts[0], "GameReady(\"<data><mode>" + std::string(216, 'm') + "</mode></data>\")");
    EXPECT_EQ(texts[1], "GameReady(\"<data><mode>a &quot;quoted&quot; &lt;mode&gt; &amp; "
                        "more</mode></data>\")");
}
