/*
 * Drives Lua for TScript: a script owns or borrows a state, and a call whose single result is a
 * function turns that function into a coroutine held by a TLuaThread sub-script. GetLuaState
 * follows the sub-script chain to the deepest state, which Resume and Animate drive and which
 * calls and pops act on. A call that arrives while that state is yielded is bound into a closure
 * by DeferCall and run on a state that can take it. Each Resume and RunFunction first clears the
 * wrapper deletions queued with the script that made the state. Free helpers convert between Lua
 * stack values and KString, numbers and flags.
 */
#include "script.h"

#include <lua.hpp>

#include <climits>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/script/luathread.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/luastatelife.h"
#include "engine/script/scriptcode.h"
#include "engine/script/scriptfiles.h"
#include "engine/script/scriptrunguard.h"
#include "engine/script/scriptsetup.h"

namespace KS50 {

namespace {

// A coroutine's own native stack where the JIT runs; none without it.
constexpr int kThreadStack = 50000;

bool IsSuspended(lua_State* state) {
    return lua_status(state) == LUA_YIELD;
}

// Protected call with "_ALERT" as the error handler.
int CallWithAlert(lua_State* state, int nargs, int nresults) {
    // The function sits nargs below the top; with top 5 and nargs 2 it is at 3, "_ALERT" goes in
    // at 3 and pushes it to 4, and after the call the handler is still at 3, below the results, so
    // it is removed there.
    const int function = lua_gettop(state) - nargs;
    lua_getglobal(state, "_ALERT");
    lua_insert(state, function);
    const TScriptRunGuard guard(state);
    const int status = lua_pcall(state, nargs, nresults, function);
    lua_remove(state, function);
    return status;
}

// The function and its arguments bound into one closure by "GetClosure";
// false (nothing left pushed) when that fails.
bool BindClosure(lua_State* state, int nargs) {
    // "GetClosure" goes in below the function, so it is called with nargs + 1 arguments: the
    // function and its own arguments. On failure the one value left, the error, is popped.
    const int function = lua_gettop(state) - nargs;
    lua_getglobal(state, "GetClosure");
    lua_insert(state, function);
    if (CallWithAlert(state, nargs + 1, 1) == 0) return true;
    lua_pop(state, 1);
    return false;
}

} // namespace

TScript::TScript(lua_State* state) : m_state(state) {
    Stop();
    // With no state given, the script makes one and records itself in a life record and in
    // "_SCRIPT"; FindScriptOf reads the record.
    if (!m_state) {
        m_state = luaL_newstate();
        m_life = RegisterLuaStateLife(m_state);
        m_life->script = this;
        lua_pushlightuserdata(m_state, this);
        lua_setglobal(m_state, "_SCRIPT");
        if (NoJit()) SwitchJitOff(m_state);
    }
    // Given states get the same set-up and default path as own ones.
    SetUpScriptState(m_state);
    SetPackagePath(kDefaultPackagePath);
}

TScript::~TScript() {
    // The sub-script and the queued wrappers go first, while the state is still open.
    DeleteSubScript();
    DeleteQueued();
    if (!m_state) return;
    // Marks the state closed for others holding the same life record; there is a record only when
    // this script made the state.
    if (m_life) m_life->open = false;
    lua_gc(m_state, LUA_GCCOLLECT, 0);
    lua_close(m_state);
}

bool TScript::Animate() {
    // Resume answers LUA_YIELD only while a coroutine is still suspended; anything else ends it.
    if (Resume(0) != LUA_YIELD) {
        Stop();
        DeleteSubScript();
    }
    // Even after a yield the deepest state may not be suspended, for example when the chain
    // changed during the resume; then the script stops too. Animate always answers true.
    if (!IsSuspended(GetLuaState())) {
        Stop();
        DeleteSubScript();
    }
    return true;
}

bool TScript::InjectFunction() {
    // The base refuses: it pops the offered closure, and DeferCall then pushes it on a callable
    // state instead.
    lua_pop(GetLuaState(), 1);
    return false;
}

int TScript::Resume(int nargs) {
    DeleteQueued();
    if (m_subScript) {
        // The local copy keeps the sub-script alive even if the resumed code replaces m_subScript;
        // it is reset only if it is still the same one, so a coroutine started during the resume
        // survives.
        const std::shared_ptr<TScript> running = m_subScript;
        const int status = running->Resume(nargs);
        if (status != LUA_YIELD && m_subScript == running) m_subScript.reset();
        return status;
    }
    // The main thread is no coroutine; resuming it would corrupt the state.
    if (!m_state || lua_pushthread(m_state)) {
        if (m_state) lua_pop(m_state, 1);
        return 0;
    }
    lua_pop(m_state, 1);
    const TScriptRunGuard guard(m_state);
    const int status = lua_resume(m_state, nargs);
    // A failed resume leaves its error message on the coroutine stack; it is popped here.
    if (status != 0 && status != LUA_YIELD) lua_pop(m_state, 1);
    return status;
}

lua_State* TScript::GetLuaState() const {
    const TScript* script = this;
    // For script, thread A, thread B the loop stops at B and answers B's state.
    while (script->m_subScript)
        script = script->m_subScript.get();
    return script->m_state;
}

void TScript::SetPackagePath(const KString& path) {
    if (path == m_packagePath) return;
    m_packagePath = path;
    SetLuaPackagePath(m_state, path);
    // Passed down the chain so that every sub-script shares the path.
    if (m_subScript) m_subScript->SetPackagePath(path);
}

int TScript::RunFunction(int nargs, int nresults) {
    DeleteQueued();
    lua_State* state = GetLuaState();
    // More than one result cannot be deferred; such a call goes to the suspended state as it is,
    // and its failure is logged below.
    if (IsSuspended(state) && nresults <= 1) {
        state = DeferCall(state, nargs);
        // Null means the closure was taken by InjectFunction or there was no state to run it;
        // either way nothing is left pushed and 0 is answered.
        if (!state) return 0;
        nargs = 0;
    }
    const int status = CallWithAlert(state, nargs, nresults);
    if (status != 0) {
        if (nresults > 1)
            WriteLog(KString::Printf(
                "TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)",
                nresults, status));
        return status;
    }
    // A single function result is moved into a new coroutine by StartCoroutine and so is no longer
    // on the stack.
    if (!IsSuspended(state) && nresults == 1 && lua_isfunction(state, -1)) StartCoroutine(state);
    return 0;
}

lua_State* TScript::CallableState() const {
    if (!IsSuspended(m_state)) return m_state;
    // A yielded own state defers to the main thread recorded in its life record; with no record
    // there is nowhere to call.
    const auto life = FindLuaStateLife(m_state);
    return life ? life->mainState : nullptr;
}

// A suspended coroutine cannot take a call: the function and its arguments
// are bound into a closure and offered to InjectFunction. When that refuses,
// the closure waits on a state that can run it, which is returned.
lua_State* TScript::DeferCall(lua_State* suspended, int nargs) {
    lua_State* target = CallableState();
    if (!target) {
        // No callable state: the function and its arguments are dropped and the call is lost.
        lua_pop(suspended, nargs + 1);
        return nullptr;
    }
    lua_xmove(suspended, target, nargs + 1);
    if (!BindClosure(target, nargs)) {
        // nargs is set to 0 by the caller, so calling this nil fails and the failure reaches
        // "_ALERT".
        lua_pushnil(target); // calling it reports the failure
        return target;
    }
    TLuaFunction closure(target);
    // The wrapper holds the closure, so it can be pushed on either state: first on the suspended
    // one for InjectFunction, then, when that refuses, on the target for the caller to run.
    closure.PushValue(suspended);
    if (InjectFunction()) return nullptr;
    closure.PushValue(target);
    return target;
}

void TScript::StartCoroutine(lua_State* from) {
    if (!IsScheduled()) Schedule(0, kScheduleFromRun);
    // A thread script starts no nested coroutine; it only drops its sub-script.
    if (IsLuaThread()) {
        DeleteSubScript();
        return;
    }
    // The function leaves the stack of a sub-script before that may go.
    if (from != m_state) lua_xmove(from, m_state, 1);
    DeleteSubScript();
    // Stack size -1 when the JIT is off, globally or by KeepJitOff, else kThreadStack.
    auto thread = std::make_shared<TLuaThread>(m_state, NoJit() || m_jitOff ? -1 : kThreadStack);
    thread->SetPackagePath(m_packagePath);
    m_subScript = thread;
    lua_xmove(m_state, thread->GetLuaState(), 1);
    // Runs the new coroutine until its first yield or its end.
    Resume(0);
}

void TScript::DoLuaString(const KString& text, int length, int nresults) {
    lua_State* state = LoadingState();
    if (!state) return;
    const size_t size = static_cast<size_t>(length < 0 ? text.ByteLength() : length);
    const char* phase = "parsing";
    // phase names the step that failed in the error message: "parsing" until the load succeeds,
    // "running" after.
    int status = LoadLuaText(state, text.CStr(), size, text.CStr());
    if (status == 0) {
        phase = "running";
        const int top = lua_gettop(state);
        if (state != GetLuaState()) lua_xmove(state, GetLuaState(), 1);
        // With no results wanted one is asked for anyway, so a returned function starts as a
        // coroutine.
        status = RunFunction(0, nresults == 0 ? 1 : nresults);
        // A result that became a coroutine, or a deferred call, left nothing.
        if (status == 0) {
            // top counts the loaded chunk; the call replaces it with its result, leaving top, but
            // a started coroutine took the result, leaving top - 1, so the extra result is popped
            // only in the first case.
            if (nresults == 0 && lua_gettop(state) == top) lua_pop(state, 1);
            return;
        }
    }
    const int top = lua_gettop(state);
    if (lua_isstring(state, -1)) {
        const KString message =
            Format("Lua Error: %s\n\twhen %s", LuaToString(state, -1), KString(phase));
        WriteLog(Format("DoLuaString %s %s", text, message));
        lua_getglobal(state, "LuaErrorMessage");
        // The handler is called only when the global is defined.
        if (!lua_isnil(state, -1)) {
            LuaPushString(state, message);
            CallWithAlert(state, 1, 0);
        }
    }
    lua_settop(state, top);
}

bool TScript::RunScript(const KString& name) {
    if (name.IsEmpty()) return false;
    if (!IsSafeScriptName(name)) {
        WriteLog(Format("Refused to run script %s", name));
        return false;
    }
    if (!ScriptFileExists(name)) return false;
    lua_State* state = LoadingState();
    if (!state) return false;
    const int top = lua_gettop(state);
    KString error;
    // Compiled through the TScriptCode cache; the chunk is accepted only in binary mode ("b").
    const auto code = TScriptCode::Load(name, GetPackagePath(), &error);
    const bool loaded = code && luaL_loadbufferx(state, code->GetBytes().data(),
                                                 code->GetBytes().size(), name.CStr(), "b") == 0;
    if (!loaded) {
        // Pushes the error text when there is some, or when nothing was pushed, so "_ALERT" always
        // gets one argument.
        if (!error.IsEmpty() || lua_gettop(state) == top) LuaPushString(state, error);
        lua_getglobal(state, "_ALERT");
        lua_insert(state, -2);
        // Called without a handler; its result and any failure are discarded by the settop.
        lua_pcall(state, 1, 0, 0);
        lua_settop(state, top);
        return false;
    }
    lua_State* running = GetLuaState();
    if (state != running) lua_xmove(state, running, 1);
    // One result, so a returned function becomes a coroutine.
    const int status = RunFunction(0, 1);
    if (status != 0) {
        if (!ScriptRunStopped()) WriteLog(Format("Failed to run script %s: %d", name, status));
        lua_settop(state, top);
        return false;
    }
    // An unchanged chain means no coroutine took the result, so the leftover is cleared.
    if (GetLuaState() == running) lua_settop(state, top);
    return true;
}

lua_State* TScript::LoadingState() const {
    lua_State* running = GetLuaState();
    return IsSuspended(running) ? CallableState() : running;
}

void TScript::DeleteQueued() {
    if (!m_state) return;
    // The queue lives with the script that made the state, so coroutine scripts over it clear the
    // same queue; with no owner nothing happens.
    TScript* owner = FindScriptOf(m_state);
    if (owner) owner->m_pendingDeletions.clear();
}

void TScript::QueueDeletion(std::unique_ptr<TLuaObjectWrapper> object) {
    m_pendingDeletions.push_back(std::move(object));
}

void TScript::KeepJitOff() {
    // StartCoroutine reads this flag to start later threads without their own stack.
    m_jitOff = true;
    SwitchJitOff(m_state);
}

void TScript::DeleteSubScript() {
    m_subScript.reset();
}

double TScript::PopNumber() {
    return LuaPopNumber(GetLuaState());
}

KString TScript::PopString() {
    return LuaPopString(GetLuaState());
}

bool TScript::PopBool() {
    return LuaPopBool(GetLuaState());
}

void TScript::SetGlobalString(const KString& name, const KString& value) {
    lua_State* state = GetLuaState();
    const int top = lua_gettop(state);
    LuaPushString(state, value);
    lua_setglobal(state, name.CStr());
    lua_settop(state, top);
}

bool TScript::IsYielded() const {
    return IsSuspended(GetLuaState());
}

TScript* FindScriptOf(lua_State* state) {
    const auto life = FindLuaStateLife(state);
    return life ? life->script : nullptr;
}

KString LuaToString(lua_State* state, int index) {
    // lua_tolstring turns a number slot into text in place; the length keeps embedded zero bytes.
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text ? KString(text, static_cast<int32_t>(length)) : KString();
}

void LuaPushString(lua_State* state, const KString& text) {
    lua_pushlstring(state, text.CStr(), static_cast<size_t>(text.ByteLength()));
}

double LuaPopNumber(lua_State* state) {
    const double number = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return number;
}

KString LuaPopString(lua_State* state) {
    const KString text = LuaToString(state, -1);
    lua_pop(state, 1);
    return text;
}

bool LuaPopBool(lua_State* state) {
    switch (lua_type(state, -1)) {
    case LUA_TNIL:
        lua_pop(state, 1);
        return false;
    case LUA_TBOOLEAN: {
        const bool value = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return value;
    }
    case LUA_TNUMBER:
        return LuaPopNumber(state) != 0;
    case LUA_TSTRING:
        // The string is popped by the log line itself.
        WriteLog(Format("PopBool used on lua string %s", LuaPopString(state)));
        return false;
    default:
        WriteLog(KString::Printf(
            "PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)",
            lua_type(state, -1)));
        return false;
    }
}

int32_t LuaNumberToInt(double number) {
    // Examples: 3.9 gives 3, -3.9 gives -3, 1e10 and +infinity give INT32_MAX.
    if (std::isnan(number)) return 0;
    if (number >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (number <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(number);
}

void OpenLuaLibrary(lua_State* state, int (*open)(lua_State*), const char* name) {
    // Called through Lua with the library name as its argument, as the standard openers expect.
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void SetLuaPackagePath(lua_State* state, const KString& path) {
    // Set as a value, not run as Lua text, so that a quote in the path cannot
    // end the string.
    lua_getglobal(state, LUA_LOADLIBNAME);
    if (lua_istable(state, -1)) {
        LuaPushString(state, path);
        lua_setfield(state, -2, "path");
    }
    // Pops the table, or the nil when there is no package library.
    lua_pop(state, 1);
}

} // namespace KS50
