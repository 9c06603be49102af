/*
 * Turns a Lua file into stripped bytecode and caches it by file name in the asset manager. Load
 * answers a cached TScriptCode when there is one, refuses unsafe names, then compiles in a
 * throw-away state that opens only the package and string libraries. The result is added to the
 * manager even when compiling failed, and a real result is also passed to Keep.
 */
#include "scriptcode.h"

#include <lua.hpp>

#include "engine/assets/assetmanager.h"
#include "engine/assets/nameoptions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/script/script.h"
#include "engine/script/scriptfiles.h"

namespace KS50 {

namespace {

// Compiles the file in a throw-away state and dumps it without debug
// information; false with the message in `error`.
bool Compile(const KString& fileName, const KString& packagePath, std::string& bytecode,
             KString& error) {
    std::string source;
    if (!ReadScriptFile(fileName, source)) {
        error = KString("cannot open ") + fileName;
        return false;
    }
    lua_State* state = luaL_newstate();
    OpenLuaLibrary(state, luaopen_package, LUA_LOADLIBNAME);
    OpenLuaLibrary(state, luaopen_string, LUA_STRLIBNAME);
    // The package path is set before the text loads.
    SetLuaPackagePath(state, packagePath.IsEmpty() ? KString(kDefaultPackagePath) : packagePath);
    const KString chunkName = KString("@") + fileName;
    // The "@" chunk name makes errors name the file; the chunk is only loaded, never run.
    bool compiled = LoadLuaText(state, source.data(), source.size(), chunkName.CStr()) == 0;
    if (compiled) {
        // string.dump(f, true) strips the debug information.
        lua_getglobal(state, LUA_STRLIBNAME);
        lua_getfield(state, -1, "dump");
        // The stack holds chunk, string table, dump, so -3 is the chunk.
        lua_pushvalue(state, -3);
        lua_pushboolean(state, 1);
        // Called without a handler; a failure leaves its message on top for the error branch.
        compiled = lua_pcall(state, 2, 1, 0) == 0;
    }
    if (compiled) {
        size_t length = 0;
        const char* dumped = lua_tolstring(state, -1, &length);
        bytecode.assign(dumped, length);
    } else {
        // On either failure the message is on top.
        error = LuaToString(state, -1);
    }
    // The bytecode was copied out, so the state closes on both paths.
    lua_close(state);
    return compiled;
}

} // namespace

std::shared_ptr<TScriptCode> TScriptCode::Load(const KString& name, const KString& packagePath,
                                               KString* error) {
    if (name.IsEmpty()) return nullptr;
    TAssetManager* manager = TAssetManager::Instance();
    if (manager) {
        const TAssetRef cached = manager->Find(name);
        if (cached && cached->IsA(ClassId())) return std::static_pointer_cast<TScriptCode>(cached);
    }
    const KString fileName = StripNameOptions(name);
    if (!IsSafeScriptName(fileName)) {
        WriteLog(Format("Refused to load script %s", fileName));
        return nullptr;
    }
    std::string bytecode;
    KString message;
    std::shared_ptr<TScriptCode> code;
    if (Compile(fileName, packagePath, bytecode, message))
        code = std::make_shared<TScriptCode>(std::move(bytecode));
    else if (error)
        *error = message;
    if (!manager) return code;
    manager->Add(fileName, code, false);
    if (code) manager->Keep(fileName, code);
    return code;
}

TScriptCode::TScriptCode(std::string bytes) : m_bytes(std::move(bytes)) {
    // Marked loaded at once, since DoLoad never loads one.
    SetLoadState(kAssetLoaded);
}

TClassId TScriptCode::ClassId() {
    // The address of a static local is one unique identifier for the class.
    static const char token = 0;
    return &token;
}

} // namespace KS50
