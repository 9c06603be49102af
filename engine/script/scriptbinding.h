#pragma once
// Engine operations as Lua globals. Each global is a C closure whose one
// upvalue is a userdata holding the target object and its member operation
// (or a plain function alone); one thunk per signature converts the Lua
// arguments in order, calls the operation and pushes its result. Included by
// the script folder only: lua_State stays here.

#include <lua.hpp>

#include <cstdint>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/base/kstring.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/message.h"
#include "engine/script/script.h"

namespace KS50::binding {

template <class T> struct Arg;

// nil and other non-strings read as the empty string.
template <> struct Arg<KString> {
    static KString Get(lua_State* state, int index) { return LuaToString(state, index); }
};
// Truncated toward zero; NaN reads 0.
template <> struct Arg<int32_t> {
    static int32_t Get(lua_State* state, int index) {
        return LuaNumberToInt(lua_tonumber(state, index));
    }
};
template <> struct Arg<double> {
    static double Get(lua_State* state, int index) { return lua_tonumber(state, index); }
};
template <> struct Arg<float> {
    static float Get(lua_State* state, int index) {
        return static_cast<float>(lua_tonumber(state, index));
    }
};
template <> struct Arg<bool> {
    static bool Get(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }
};
// Borrowed: the wrapper goes with the script's next pending deletions.
template <> struct Arg<TLuaTable*> {
    static TLuaTable* Get(lua_State* state, int index) {
        lua_pushvalue(state, index);
        auto* table = new TLuaTable(state);
        table->DeleteLater();
        return table;
    }
};

inline void Push(lua_State* state, const KString& value) {
    LuaPushString(state, value);
}
inline void Push(lua_State* state, bool value) {
    lua_pushboolean(state, value);
}
inline void Push(lua_State* state, int32_t value) {
    lua_pushnumber(state, value);
}
inline void Push(lua_State* state, uint32_t value) {
    lua_pushnumber(state, value);
}
inline void Push(lua_State* state, float value) {
    lua_pushnumber(state, value);
}
inline void Push(lua_State* state, double value) {
    lua_pushnumber(state, value);
}
// Lua owns the message from now on.
inline void Push(lua_State* state, TMessage* message) {
    if (message)
        PushMessage(state, message);
    else
        lua_pushnil(state);
}

template <class R, class Call, class... A, size_t... I>
int Invoke(lua_State* state, Call call, std::index_sequence<I...>) {
    // Braced initialisation converts the arguments from first to last.
    std::tuple<std::remove_cvref_t<A>...> args{
        Arg<std::remove_cvref_t<A>>::Get(state, static_cast<int>(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
        std::apply(call, args);
        return 0;
    } else {
        Push(state, std::apply(call, args));
        return 1;
    }
}

template <class T, class R, class... A> struct TMemberBinding {
    T* object;
    R (T::*member)(A...);
};

template <class T, class R, class... A> int MemberThunk(lua_State* state) {
    auto* binding =
        static_cast<TMemberBinding<T, R, A...>*>(lua_touserdata(state, lua_upvalueindex(1)));
    auto call = [binding](auto&&... args) -> R {
        return (binding->object->*binding->member)(args...);
    };
    return Invoke<R, decltype(call), A...>(state, call, std::index_sequence_for<A...>{});
}

template <class R, class... A> int FunctionThunk(lua_State* state) {
    using TFunction = R (*)(A...);
    auto function = *static_cast<TFunction*>(lua_touserdata(state, lua_upvalueindex(1)));
    return Invoke<R, TFunction, A...>(state, function, std::index_sequence_for<A...>{});
}

// The raw kind: the operation reads the stack and answers its result count.
template <class T> int RawThunk(lua_State* state) {
    auto* binding = static_cast<TMemberBinding<T, int, lua_State*>*>(
        lua_touserdata(state, lua_upvalueindex(1)));
    return (binding->object->*binding->member)(state);
}

// Stores the global `name` calling object->member.
template <class T, class R, class... A>
void BindMember(lua_State* state, const char* name, T* object, R (T::*member)(A...)) {
    using TBinding = TMemberBinding<T, R, A...>;
    new (lua_newuserdata(state, sizeof(TBinding))) TBinding{object, member};
    if constexpr (std::is_same_v<R, int> && sizeof...(A) == 1 &&
                  (std::is_same_v<A, lua_State*> && ...)) {
        lua_pushcclosure(state, &RawThunk<T>, 1);
        lua_pushstring(state, name);
        lua_insert(state, -2);
        lua_settable(state, LUA_GLOBALSINDEX);
    } else {
        lua_pushcclosure(state, &MemberThunk<T, R, A...>, 1);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
}

// Stores the global `name` calling the plain function.
template <class R, class... A>
void BindFunction(lua_State* state, const char* name, R (*function)(A...)) {
    using TFunction = R (*)(A...);
    new (lua_newuserdata(state, sizeof(TFunction))) TFunction(function);
    lua_pushcclosure(state, &FunctionThunk<R, A...>, 1);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

} // namespace KS50::binding
