#include "scriptrunguard.h"

#include <lua.hpp>

#include <atomic>
#include <chrono>

#include "engine/base/log.h"
#include "platform/os/stopsignals.h"

namespace KS50 {

namespace {

using Clock = std::chrono::steady_clock;

// A check every so many instructions costs next to nothing.
constexpr int kCheckEvery = 10000;

std::atomic<uint32_t> g_limitMs{kScriptRunLimitMs};

// The outermost run of this thread.
struct TRunSpan {
    int depth = 0;
    Clock::time_point start;
    uint32_t stopRequests = 0; // those that came before it started
    bool stopping = false;
};
thread_local TRunSpan t_span;

// The error value of a stop: the address of this token, no text to show.
const char g_stopToken = 0;

void CheckRun(lua_State* state, lua_Debug* debug);

void Watch(lua_State* state) {
    lua_sethook(state, CheckRun, LUA_MASKCOUNT, t_span.stopping ? 1 : kCheckEvery);
}

// Why the run must stop; null while it may go on.
const char* StopReason() {
    // Also a request that came just before the run: the frame loop waits for it.
    if (platform::StopRequestPending() || platform::StopRequestCount() != t_span.stopRequests)
        return "the program is ending";
    const auto ran = Clock::now() - t_span.start;
    if (ran >= std::chrono::milliseconds(g_limitMs.load())) return "it ran too long";
    return nullptr;
}

void CheckRun(lua_State* state, lua_Debug* debug) {
    if (!t_span.stopping) {
        const char* reason = StopReason();
        if (!reason) return;
        t_span.stopping = true;
        lua_getinfo(state, "Sl", debug);
        const auto ran =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t_span.start);
        WriteLog(KString::Printf("Script %s:%d stopped after %d ms without yielding: %s",
                                 debug->short_src, debug->currentline,
                                 static_cast<int>(ran.count()), reason));
        Watch(state);
    }
    lua_pushlightuserdata(state, const_cast<char*>(&g_stopToken));
    lua_error(state);
}

} // namespace

void SetScriptRunLimit(uint32_t milliseconds) {
    g_limitMs.store(milliseconds);
}

TScriptRunGuard::TScriptRunGuard(lua_State* state)
    : m_state(state), m_previousHook(lua_gethook(state)), m_previousMask(lua_gethookmask(state)),
      m_previousCount(lua_gethookcount(state)) {
    if (t_span.depth++ == 0) {
        t_span.start = Clock::now();
        t_span.stopRequests = platform::StopRequestCount();
        t_span.stopping = false;
    }
    Watch(state);
}

TScriptRunGuard::~TScriptRunGuard() {
    // An outer run of the same state that is being stopped keeps raising at
    // every instruction.
    if (m_previousHook == CheckRun && t_span.stopping)
        Watch(m_state);
    else
        lua_sethook(m_state, m_previousHook, m_previousMask, m_previousCount);
    --t_span.depth;
}

bool ScriptRunStopped() {
    return t_span.stopping;
}

} // namespace KS50
