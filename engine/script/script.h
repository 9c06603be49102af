#pragma once
// A Lua script: a Lua state (or a coroutine of a shared one) that is also a
// timed task, so that a script can run a long-lived coroutine that sleeps and
// is resumed by the task list. Every state gets the same fixed set-up.

#include <memory>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/script/animtask.h"

struct lua_State;

namespace KS50 {

class TLuaObjectWrapper;
struct TLuaStateLife;

// Where `require` looks when nobody set a path. Paths that leave the game's
// folders ("../") are not searched.
constexpr const char* kDefaultPackagePath = "?.lua;scripts/?.lua";

class TScript : public TAnimTask {
public:
    // Over the given state, or a fresh state of its own (then "_SCRIPT" names
    // this script). Unscheduled; the set-up and the default package path done.
    explicit TScript(lua_State* state = nullptr);
    // Deletes the sub-script and the pending deletions, then closes an own state.
    ~TScript() override;
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    // Resumes the deepest coroutine; a finished or failed one stops the script.
    bool Animate() override;
    // Offered a function (on top of the stack) while the state is suspended;
    // true when it took the call over. The base pops it and answers false.
    virtual bool InjectFunction();
    // 1 while the coroutine is suspended, 0 when it ended, else the error status.
    virtual int Resume(int nargs);
    virtual bool IsLuaThread() const { return false; }

    // The state of the last sub-script in the chain, else the own state.
    lua_State* GetLuaState() const;
    // Sets "package.path" (as a value) unless it is the current path, and
    // passes it on to the sub-script.
    void SetPackagePath(const KString& path);
    KString GetPackagePath() const { return m_packagePath; }
    // Calls the function below its nargs pushed arguments in protected mode
    // with "_ALERT" as the error handler; 0 or the Lua error status. A single
    // function result starts as a coroutine and schedules the script.
    int RunFunction(int nargs, int nresults);
    // Runs Lua text (length -1: all of it); failures to parse are logged and
    // handed to "LuaErrorMessage" when that is defined.
    void DoLuaString(const KString& text, int length = -1, int nresults = 0);
    // Loads the Lua file as a compiled chunk and runs it. False for an empty
    // name or a missing file (no log line), a load error (to "_ALERT") or a
    // run error ("Failed to run script %s: %d").
    bool RunScript(const KString& name);
    // Deletes the pending deletions of the script named by "_SCRIPT".
    void DeleteQueued();
    // Keeps the object until the next DeleteQueued.
    void QueueDeletion(std::unique_ptr<TLuaObjectWrapper> object);

    double PopNumber();
    KString PopString();
    // The top by its Lua type: nil false, a boolean its value, a number not 0;
    // a string or other kinds false with a log line (other kinds stay pushed).
    bool PopBool();
    void SetGlobalString(const KString& name, const KString& value);
    bool IsYielded() const;

protected:
    // Forgets the state so that the destructor does not close it.
    void ForgetState() { m_state = nullptr; }
    // Switches the JIT off, also for every coroutine started from now on
    // (opening the "jit" library again would switch it back on).
    void KeepJitOff();
    void DeleteSubScript();
    // Where text and files load: the running state unless it is suspended.
    lua_State* LoadingState() const;

private:
    // A state that can take a call now: the own state, or the main thread
    // when the own state is a suspended coroutine; null when there is none.
    lua_State* CallableState() const;
    lua_State* DeferCall(lua_State* suspended, int nargs);
    void StartCoroutine(lua_State* from);

    lua_State* m_state;
    // Shared only so that a running Resume keeps its object alive.
    std::shared_ptr<TScript> m_subScript;
    std::vector<std::unique_ptr<TLuaObjectWrapper>> m_pendingDeletions;
    KString m_packagePath;
    std::shared_ptr<TLuaStateLife> m_life; // set when this script made the state
    bool m_jitOff = false;
};

// The script that made the state, the one "_SCRIPT" names; null when no
// script made it.
TScript* FindScriptOf(lua_State* state);
// The slot as text: a number becomes its text; any other non-string value,
// or a missing argument, the empty string.
KString LuaToString(lua_State* state, int index);
void LuaPushString(lua_State* state, const KString& text);
// Pop the top: as a number (0 when not numeric), as text (see LuaToString),
// or as a flag (see TScript::PopBool).
double LuaPopNumber(lua_State* state);
KString LuaPopString(lua_State* state);
bool LuaPopBool(lua_State* state);
// A Lua number as an int: NaN reads 0, numbers beyond int clamp, others are
// truncated toward zero.
int32_t LuaNumberToInt(double number);
// Opens one standard library, as the library itself asks to be opened.
void OpenLuaLibrary(lua_State* state, int (*open)(lua_State*), const char* name);
// Sets "package.path" of the state; nothing without the package library.
void SetLuaPackagePath(lua_State* state, const KString& path);

} // namespace KS50
