/*
 * Implements the portal handler on one file-scope TPortalState that every handler instance shares.
 * Game state messages reach OnMessage, which turns them into text commands through SendCommand and
 * Send; these are posted to the host window in pieces or, when the host manages the game, only
 * mark the session active. Host window numbers arrive as "windowmessage" and drive breaks, mute,
 * and restart or jump requests, which the game polls through the Query methods, each true answer
 * clearing its request. Each change that can affect sound ends in UpdateMute, which saves the
 * master volume when silence begins and restores it when silence ends.
 */
#include "engine/app/tessarcorvalehandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/app/gamestate.h"
#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/app/portalcommand.h"
#include "engine/base/clock.h"
#include "engine/base/kstring.h"
#include "engine/base/timer.h"
#include "engine/sound/soundmanager.h"
#include "platform/frame/cursor.h"
#include "platform/frame/framelayer.h"
#include "platform/os/timer.h"

namespace KS50 {

namespace {

// The fewest milliseconds between two score broadcasts; scores arriving sooner are dropped.
constexpr uint32_t kScoreBroadcastGap = 5000;
// Passed to GetVolume to read the volume that SetMasterVolume later puts back.
constexpr int32_t kMasterGroup = -1;
// "-com_interval" and its separator.
constexpr size_t kIntervalValueOffset = 14;

// Only ResetPortalState resets it; every flag starts false and restartInterval starts at -1.
struct TPortalState {
    bool tessar = false, corvale = false;
    bool sessionReadySent = false;
    bool jumpRequested = false, restartRequested = false, jumpTaken = false;
    bool hostMute = false, gameMute = false, gamePaused = false;
    bool muted = false;
    float savedVolume = 0.0f;
    bool inBreak = false;
    // Tick counts in milliseconds; totalBreakTime sums finished breaks only.
    uint32_t breakStart = 0, totalBreakTime = 0;
    bool sessionActive = false;
    bool scoreSubmitted = false;
    uint32_t lastScoreBroadcast = 0;
    // -1 means no -com_interval switch, so the restart interval never counts as passed.
    int32_t restartInterval = -1; // seconds
    int32_t level = 0, sublevel = 0;
    int32_t breakCounter = 0;
    // Null until PlayClock first creates it.
    std::shared_ptr<TClock> playClock;
};

TPortalState g_portal;
// Query returns pointers into this string, so each answer stays valid only until the next Query
// that writes it.
std::string g_answer; // what Query answered last

bool PortalMode() {
    return g_portal.tessar || g_portal.corvale;
}

uint32_t TickCount() {
    return platform::GetMilliseconds();
}

// Made on first use; it runs from then on.
TClock& PlayClock() {
    // Created on first use and resumed at once, so play time counts from that first call.
    if (!g_portal.playClock) {
        g_portal.playClock = TClock::Create();
        g_portal.playClock->Resume();
    }
    return *g_portal.playClock;
}

int32_t PlaySeconds() {
    // Whole seconds, truncated.
    return static_cast<int32_t>(PlayClock().GetTime() / 1000);
}

bool RestartIntervalPassed() {
    // Passed only once more seconds have elapsed than the interval; e.g. an interval of 60 passes
    // at 61 s, not at 60.
    return g_portal.restartInterval != -1 && g_portal.restartInterval < PlaySeconds();
}

int32_t StateInt(const char* name) {
    TGameState* state = TGameState::Instance();
    // 0 when there is no game state.
    return state ? state->GetState(name).ToInt() : 0;
}

std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
    // Room for one command's limit plus the terminator; vsnprintf truncates longer text instead of
    // writing past the buffer.
    char buffer[kPortalCommandLimit + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// ---- sound and breaks

void UpdateMute() {
    TSoundManager* sound = TSoundManager::Instance();
    // Without a sound manager muted stays as it was, so a later call still makes the change.
    if (!sound) return; // applied at the next update
    const TPortalState& p = g_portal;
    // Outside corvale, sound also stays off while no session is active.
    const bool silence =
        p.hostMute || p.gamePaused || p.inBreak || p.gameMute || (!p.corvale && !p.sessionActive);
    // Only the transitions act: the volume is saved when silence begins and put back when it ends,
    // so repeated calls leave the saved volume alone.
    if (silence && !p.muted) {
        g_portal.muted = true;
        g_portal.savedVolume = sound->GetVolume(kMasterGroup);
        sound->SetMasterVolume(0.0f);
    } else if (!silence && p.muted) {
        g_portal.muted = false;
        sound->SetMasterVolume(g_portal.savedVolume);
        g_portal.savedVolume = 0.0f;
    }
}

// The engine's cursor gives way to the system arrow during a break.
void ShowArrowCursor() {
    // Hides the engine cursor through the platform facade, then shows the system arrow through the
    // frame layer.
    TPlatform* facade = TPlatform::Instance();
    if (!facade) return;
    facade->ShowCursor(false);
    platform::SetArrowCursor();
    platform::FrameLayer::Get().ShowCursor(true);
}

void RestoreEngineCursor() {
    TPlatform* facade = TPlatform::Instance();
    if (!facade) return;
    // Puts back the texture and hot spot held in the platform data.
    const TPlatformData& data = *facade->GetPlatformData();
    facade->SetCursor(data.m_cursorTexture, data.m_cursorHotX, data.m_cursorHotY);
    facade->ShowCursor(true);
}

// The engine's timer stands still for the whole break, so it never runs back
// when the break's time is left out of it.
void BeginBreak() {
    // A break request while one runs is ignored, keeping the first start time.
    if (g_portal.inBreak) return;
    g_portal.inBreak = true;
    g_portal.breakStart = TickCount();
    HoldTimer();
    // With the game paused the play clock is already stopped, so only the engine timer is held and
    // the cursor stays.
    if (g_portal.gamePaused) return;
    PlayClock().Pause();
    ShowArrowCursor();
}

void EndBreak() {
    if (!g_portal.inBreak) return;
    g_portal.inBreak = false;
    // Unsigned subtraction stays right across a tick wrap; e.g. a start at 4294967000 and an end
    // at 704 give 1000.
    g_portal.totalBreakTime += TickCount() - g_portal.breakStart;
    ReleaseTimer();
    // With the game paused the clock stays stopped until SetGamePaused resumes it.
    if (g_portal.gamePaused) return;
    PlayClock().Resume();
    RestoreEngineCursor();
}

// ---- sending

void PostToHost(const std::string& text) {
    // The text goes to the host as the word and long parameter pairs that HostPieces splits it
    // into.
    for (const THostPiece& piece : HostPieces(text))
        platform::FrameLayer::Get().PostHostMessage(piece.wordParam, piece.longParam);
}

void Send(const std::string& text, bool asksBreak) {
    // A host-managed game posts nothing; sending only marks the session active.
    if (IsHostManaged())
        g_portal.sessionActive = true;
    else
        PostToHost(text);
    // In corvale mode a command never starts a break.
    if (asksBreak && !g_portal.corvale) BeginBreak();
    UpdateMute();
}

void SendCommand(const char* word, const std::string& argument, bool asksBreak) {
    // Outside portal mode nothing is sent.
    if (PortalMode()) Send(PortalCommand(word, argument), asksBreak);
}

void SendLoadProgress(int32_t percent) {
    // Only tessar reports load progress, and only before SessionReady; the percent is clamped, so
    // e.g. 130 becomes 100.
    if (!g_portal.tessar || g_portal.sessionReadySent) return;
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    SendCommand("LoadBroadcast",
                Text("<data><percentcomplete>%d</percentcomplete></data>", percent), true);
}

void SendSessionReady() {
    if (!PortalMode() || g_portal.sessionReadySent) return;
    // Set before sending, so SessionReady goes out at most once.
    g_portal.sessionReadySent = true;
    SendCommand("SessionReady", "<data></data>", true);
}

void SendScoreBroadcast(int32_t score) {
    // Broadcasts only during a session and at most once per gap; since lastScoreBroadcast starts
    // at 0, the first broadcast needs a tick count of at least 5000.
    if (!g_portal.sessionActive || TickCount() - g_portal.lastScoreBroadcast < kScoreBroadcastGap)
        return;
    g_portal.lastScoreBroadcast = TickCount();
    SendCommand("ScoreBroadcast",
                Text("<game><score>%d</score><time>%d</time></game>", score, PlaySeconds()), false);
}

void SendGameReady(const char* mode) {
    static constexpr char kPrefix[] = "GameReady(\"<data><mode>", kSuffix[] = "</mode></data>\")";
    // The limit less the 39 fixed characters that frame the whole command: 23 before the mode and
    // 16 after it.
    const size_t budget = kPortalCommandLimit - (sizeof kPrefix - 1) - (sizeof kSuffix - 1);
    // FitXmlText keeps the mode text within that budget.
    SendCommand("GameReady", "<data><mode>" + FitXmlText(mode, budget) + "</mode></data>", true);
}

void SendGameOver() {
    if (!PortalMode()) return;
    // The game state's score, 0 without a game state.
    const int32_t score = StateInt("score");
    if (g_portal.corvale) {
        SendCommand("ScoreSubmit",
                    Text("<game><score>%d</score><time>%d</time><level>%d</level>"
                         "<sublevel>%d</sublevel></game>",
                         score, PlaySeconds(), g_portal.level, g_portal.sublevel),
                    false);
        // Only corvale records a submitted score, which the restart button then requires.
        g_portal.scoreSubmitted = true;
    } else {
        SendCommand("ScoreSubmit",
                    Text("<game><score>%d</score><time>%d</time></game>", score, PlaySeconds()),
                    false);
    }
    // The session ends before GameEnd goes out, so the UpdateMute that Send runs silences sound
    // outside corvale.
    g_portal.sessionActive = false;
    SendCommand("GameEnd", "<gamedata></gamedata>", true);
}

void SetGamePaused(bool paused) {
    if (paused == g_portal.gamePaused) return;
    g_portal.gamePaused = paused;
    // During a host break the clock is already stopped; the pause is only recorded, and EndBreak
    // then leaves the clock to it.
    if (!g_portal.inBreak) {
        if (paused)
            PlayClock().Pause();
        else
            PlayClock().Resume();
        // Only corvale tells the host of a pause, and only outside a break.
        if (g_portal.corvale)
            SendCommand("GamePause", paused ? "<data>true</data>" : "<data>false</data>", false);
    }
    UpdateMute();
}

// ---- host messages

void StartGame() {
    // Starts a fresh session: ends any break and zeroes the play clock, the break counter and the
    // broadcast gap.
    g_portal.sessionActive = true;
    g_portal.lastScoreBroadcast = 0;
    g_portal.gamePaused = false;
    EndBreak();
    PlayClock().SetTime(0);
    PlayClock().Resume();
    g_portal.breakCounter = 0;
    // A start that follows a taken jump to menu only clears that mark; any other start asks the
    // game to restart through QueryRestartMode.
    if (g_portal.jumpTaken)
        g_portal.jumpTaken = false;
    else
        g_portal.restartRequested = true;
}

void OnHostMessage(int32_t number) {
    // Unknown numbers change nothing here but still reach UpdateMute.
    switch (number) {
    case 1:
        g_portal.jumpRequested = true;
        break;
    case 2:
    case 3:
        // 2 mutes the host and 3 unmutes it.
        g_portal.hostMute = number == 2;
        break;
    case 4:
        // A host-managed game releases the mouse capture before the break.
        if (IsHostManaged()) platform::FrameLayer::Get().SetCapture(false);
        BeginBreak();
        break;
    case 5:
    case 6:
    case 9:
    case 10:
        EndBreak();
        break;
    case 7:
        StartGame();
        break;
    case 8:
        g_portal.restartRequested = true;
        break;
    default:
        break;
    }
    UpdateMute();
}

bool Is(const char* name, const char* wanted) {
    return std::strcmp(name, wanted) == 0;
}

int32_t ToInt(const char* value) {
    return KString(value).ToInt();
}

// The messages that only portal mode hears.
void OnPortalMessage(const char* name, const char* value) {
    // Level and sublevel each take the new value and read the other one from the game state.
    if (Is(name, "level")) {
        g_portal.level = ToInt(value);
        g_portal.sublevel = StateInt("sublevel");
    } else if (Is(name, "sublevel")) {
        g_portal.level = StateInt("level");
        g_portal.sublevel = ToInt(value);
    } else if (Is(name, "pause")) {
        SetGamePaused(ToInt(value) != 0);
    } else if (Is(name, "breaknow")) {
        // Break points are numbered from 1 within a session; StartGame resets the count.
        SendCommand("GameBreak",
                    Text("<data><breakpoint>%d</breakpoint></data>", ++g_portal.breakCounter),
                    true);
    } else if (Is(name, "score")) {
        SendScoreBroadcast(ToInt(value));
    } else if (Is(name, "gamemode")) {
        SendGameReady(value);
    } else if (Is(name, "gameover")) {
        SendGameOver();
    } else if (Is(name, "restartbutton")) {
        // The corvale restart needs both the interval passed and a score already submitted.
        if (g_portal.corvale && RestartIntervalPassed() && g_portal.scoreSubmitted)
            SendCommand("Restart", "", false);
    }
}

} // namespace

// ---- creation and class-wide state

void TTessarCorvaleHandler::AddTessar() {
    g_portal.tessar = true;
    // Tessar creates the play clock at once, so play time counts from the switch.
    PlayClock();
    TGameState::AddHandler(std::make_unique<TTessarCorvaleHandler>());
}

void TTessarCorvaleHandler::AddCorvale() {
    g_portal.corvale = true;
    TGameState::AddHandler(std::make_unique<TTessarCorvaleHandler>());
}

void TTessarCorvaleHandler::AddOstrel() {
    // Only adds a handler; an instance's ostrel flag comes from the -ostrel switch on the command
    // line.
    TGameState::AddHandler(std::make_unique<TTessarCorvaleHandler>());
}

uint32_t TTessarCorvaleHandler::TotalBreakTime() {
    return PortalMode() ? g_portal.totalBreakTime : 0;
}

void TTessarCorvaleHandler::ResetPortalState() {
    // A break holds the engine timer, so it is released before the state is wiped.
    if (g_portal.inBreak) ReleaseTimer();
    g_portal = TPortalState();
}

// ---- handler operations

bool TTessarCorvaleHandler::OnMessage(const char* name, const char* value) {
    // The command line is read in every mode and is never claimed.
    if (Is(name, "cmdline")) {
        OnCommandLine(value);
        return false;
    }
    const bool claimed = Is(name, "windowmessage") || Is(name, "loadbroadcast") ||
                         Is(name, "sessionready") || Is(name, "mute");
    // Outside portal mode the claimed names are still claimed but do nothing.
    if (!PortalMode()) return claimed;
    if (Is(name, "windowmessage")) {
        OnHostMessage(ToInt(value));
    } else if (Is(name, "loadbroadcast")) {
        SendLoadProgress(100);
    } else if (Is(name, "sessionready")) {
        SendSessionReady();
    } else if (Is(name, "mute")) {
        g_portal.gameMute = ToInt(value) != 0;
        UpdateMute();
    } else {
        // Any other name goes to OnPortalMessage, which ignores names it does not know.
        OnPortalMessage(name, value);
    }
    return claimed;
}

void TTessarCorvaleHandler::OnCommandLine(const char* commandLine) {
    if (g_portal.corvale) {
        // Only corvale reads -com_interval: without the switch the interval is -1, and when the
        // text ends right after the switch name it is 0.
        const char* found = std::strstr(commandLine, "-com_interval");
        // A switch at the very end has no value: nothing past the text is read.
        g_portal.restartInterval = !found ? -1
                                   : std::strlen(found) >= kIntervalValueOffset
                                       ? ToInt(found + kIntervalValueOffset)
                                       : 0;
    } else if (std::strstr(commandLine, "-ostrel")) {
        // -ostrel is read only outside corvale mode and sets this instance's flag alone.
        m_ostrel = true;
    }
}

const char* TTessarCorvaleHandler::Query(const char* name, const char* value) {
    if (Is(name, "systemmode")) {
        // Starts from the asked value and lets later modes win: ostrel over tessar over corvale.
        g_answer = value;
        if (g_portal.corvale) g_answer = "corvale";
        if (g_portal.tessar) g_answer = "tessar";
        if (m_ostrel) g_answer = "ostrel";
        return g_answer.c_str();
    }
    if (Is(name, "restartbutton")) {
        g_answer = RestartIntervalPassed() ? "1" : "0";
        return g_answer.c_str();
    }
    // Any other name gets back the caller's own pointer.
    return value;
}

bool TTessarCorvaleHandler::QueryRestartMode() {
    if (!PortalMode() || !g_portal.restartRequested) return false;
    // A true answer consumes the request and marks the session active, so sound outside corvale
    // can come back.
    g_portal.restartRequested = false;
    g_portal.sessionActive = true;
    UpdateMute();
    return true;
}

bool TTessarCorvaleHandler::QueryJumpToMenu() {
    if (!PortalMode() || !g_portal.jumpRequested) return false;
    g_portal.jumpRequested = false;
    // Taking the jump ends the session and leaves a mark, so the next StartGame does not also
    // request a restart.
    g_portal.jumpTaken = true;
    g_portal.sessionActive = false;
    UpdateMute();
    return true;
}

bool TTessarCorvaleHandler::QueryMuteGame() {
    // The mute actually applied, in any mode.
    return g_portal.muted;
}

bool TTessarCorvaleHandler::QueryGameBreak() {
    return PortalMode() && g_portal.inBreak;
}

} // namespace KS50
