#include "luathread.h"

#include <lua.hpp>

#include "engine/script/luaobjectwrapper.h"
#include "engine/script/scriptsetup.h"

namespace KS50 {

// LuaJIT's coroutines need no native stack of their own, so every thread is
// a plain one; the stack size only says whether the JIT stays on.
TLuaThread::TLuaThread(lua_State* parent, int cstack) : TScript(lua_newthread(parent)) {
    m_anchor = std::make_unique<TLuaObjectWrapper>(parent);
    if (cstack < 0) SwitchJitOff(GetLuaState());
}

TLuaThread::~TLuaThread() {
    DeleteSubScript();
    DeleteQueued();
    m_anchor.reset();
    ForgetState();
}

} // namespace KS50
