#pragma once
// Stops Lua code that runs too long without yielding, or that still runs when
// the program is asked to end, so that a script in an endless loop cannot
// hang the game. A count hook checks now and then; once it stops a run it
// writes one line naming where the code was and raises an error at every
// further instruction, so that a pcall inside the script cannot keep it going.
// Compiled code never calls the hook: a state that must be stoppable runs
// without the JIT.

#include <cstdint>

struct lua_State;
struct lua_Debug;

namespace KS50 {

// Several seconds: far beyond what a dialog needs between two waits.
constexpr uint32_t kScriptRunLimitMs = 5000;

// Sets the limit of every run from now on (tests shorten it).
void SetScriptRunLimit(uint32_t milliseconds);

// Watches the state while it exists. Runs nested on one thread, also on other
// states, count from the outermost one's start.
class TScriptRunGuard {
public:
    explicit TScriptRunGuard(lua_State* state);
    ~TScriptRunGuard();
    TScriptRunGuard(const TScriptRunGuard&) = delete;
    TScriptRunGuard& operator=(const TScriptRunGuard&) = delete;

private:
    lua_State* m_state;
    void (*m_previousHook)(lua_State*, lua_Debug*);
    int m_previousMask;
    int m_previousCount;
};

// True from a stop, which is logged already, until the next outermost run
// starts on this thread: the errors it raises need no line of their own.
bool ScriptRunStopped();

} // namespace KS50
