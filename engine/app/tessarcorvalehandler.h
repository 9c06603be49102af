#pragma once
// The game-state handler that talks to a game portal's host window: the
// game's state messages become text commands to the host, the host's
// numbered messages become breaks, mute, restart and jump-to-menu requests.
// Every instance shares one portal state, which lives for the whole process.

#include <cstdint>

#include "engine/app/gamestatehandler.h"

namespace KS50 {

class TTessarCorvaleHandler : public TGameStateHandler {
public:
    // The portal switches: each adds a handler to the game state; "-tessar"
    // also sets tessar mode and makes the play clock, "-corvale" corvale mode.
    static void AddTessar();
    static void AddCorvale();
    static void AddOstrel();
    // Milliseconds of all finished host breaks in portal mode, else 0.
    static uint32_t TotalBreakTime();
    // The portal state of a fresh process (for tests; a run never calls it).
    static void ResetPortalState();

    // True (claimed) for "windowmessage", "loadbroadcast", "sessionready" and "mute".
    bool OnMessage(const char* name, const char* value) override;
    // Answers "systemmode" and "restartbutton"; any other name keeps its value.
    const char* Query(const char* name, const char* value) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QueryGameBreak() override;

private:
    void OnCommandLine(const char* commandLine);

    bool m_ostrel = false;
};

} // namespace KS50
