#pragma once
// The Lua globals through which scripts read and write the game state and ask
// the host's three yes/no questions: "GetState", "_SetState", "QueryMuteGame",
// "QueryRestartMode" and "QueryJumpToMenu".

#include "engine/base/kstring.h"

struct lua_State;

namespace KS50 {

class TWindowScript;

// What the globals reach; the engine's game state implements it.
class TGameStateScripting {
public:
    virtual void SetState(const KString& name, const KString& value) = 0;
    virtual KString GetState(const KString& name) = 0;
    virtual bool QueryMuteGame() = 0;
    virtual bool QueryRestartMode() = 0;
    virtual bool QueryJumpToMenu() = 0;

protected:
    ~TGameStateScripting() = default;
};

// Stores the five globals as closures over `gameState`, which must outlive
// them or be taken out again with UnregisterGameStateGlobals.
void RegisterGameStateGlobals(lua_State* state, TGameStateScripting& gameState);
void RegisterGameStateGlobals(TWindowScript& script, TGameStateScripting& gameState);
// Sets the five globals to nil.
void UnregisterGameStateGlobals(lua_State* state);
void UnregisterGameStateGlobals(TWindowScript& script);

} // namespace KS50
