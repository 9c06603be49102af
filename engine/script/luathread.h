#pragma once
// A coroutine of a script's state, run as the script's sub-script. The
// thread object stays referenced from the parent state's registry until this
// object goes; the shared state is never closed here.

#include <memory>

#include "engine/script/script.h"

namespace KS50 {

class TLuaObjectWrapper;

class TLuaThread : public TScript {
public:
    // A new thread of the parent state; the set-up runs again on the shared
    // globals. A negative stack size also switches the JIT off.
    TLuaThread(lua_State* parent, int cstack);
    ~TLuaThread() override;

    bool IsLuaThread() const override { return true; }

private:
    std::unique_ptr<TLuaObjectWrapper> m_anchor;
};

} // namespace KS50
