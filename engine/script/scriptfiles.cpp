#include "scriptfiles.h"

#include <lua.hpp>

#include <cstring>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filedata.h"
#include "engine/files/fileregistry.h"
#include "engine/script/luastackguard.h"
#include "engine/script/script.h"

namespace KS50 {

namespace {

// Wraps the raw loaders so that a chunk given as a string or by a reader
// function loads as text only, and runs "dofile" and "require" in Lua, so
// that a file they run may yield. A wait that cannot be resumed (outside a
// coroutine, or under a native callback) is logged with the module's name,
// since a coroutine that fails ends without a word. The mark of a module
// still loading, or failed, is the state's own: every coroutine runs this
// chunk again, and a new mark would pass such a module off as loaded.
constexpr const char* kLoadersChunk = R"lua(
local moduleCannotWait, loading = ...
local rawload, concat, type, error, pcall, ipairs, find, tostring, loadfile =
    load, table.concat, type, error, pcall, ipairs, string.find, tostring, loadfile
local package = package
local loaded = package.loaded
load = function(chunk, name)
    if type(chunk) == "function" then
        local parts = {}
        while true do
            local part = chunk()
            if part == nil or part == "" then break end
            parts[#parts + 1] = part
        end
        chunk = concat(parts)
    end
    return rawload(chunk, name, "t")
end
loadstring = function(text, name) return rawload(text, name, "t") end
dofile = function(name)
    local f, message = loadfile(name)
    if not f then error(message, 2) end
    return f()
end
local function findModule(name)
    local loaders = package.loaders
    if type(loaders) ~= "table" then error("'package.loaders' must be a table", 3) end
    local tried = {}
    for _, searcher in ipairs(loaders) do
        local found = searcher(name)
        if type(found) == "function" then return found end
        if type(found) == "string" then tried[#tried + 1] = found end
    end
    error("module '" .. name .. "' not found:" .. concat(tried), 3)
end
require = function(name)
    if type(name) == "number" then name = tostring(name) end
    if type(name) ~= "string" then
        error("bad argument #1 to 'require' (string expected, got " .. type(name) .. ")", 2)
    end
    local value = loaded[name]
    if value then
        if value == loading then error("loop or previous error loading module '" .. name .. "'", 2) end
        return value
    end
    local run = findModule(name)
    loaded[name] = loading
    local ok, result = pcall(run, name)
    if not ok then
        if type(result) == "string" and find(result, "attempt to yield", 1, true) then
            moduleCannotWait(name, result)
        end
        error(result, 0)
    end
    if result ~= nil then loaded[name] = result end
    if loaded[name] == loading then loaded[name] = true end
    return loaded[name]
end
)lua";

int SafeLoadFile(lua_State* state) {
    return LoadLuaFile(state, LuaToString(state, 1));
}

// (module name, error message)
int ModuleCannotWait(lua_State* state) {
    WriteLog(
        Format("Module %s cannot wait here: %s", LuaToString(state, 1), LuaToString(state, 2)));
    return 0;
}

// "package.path" candidates for a module, each template's "?" replaced by the
// module name with its dots turned into slashes.
int SearchPackagePath(lua_State* state) {
    std::string module = LuaToString(state, 1).CStr();
    for (char& c : module)
        if (c == '.') c = '/';
    lua_getglobal(state, LUA_LOADLIBNAME);
    lua_getfield(state, -1, "path");
    const std::string path = LuaToString(state, -1).CStr();
    lua_pop(state, 2);
    std::string tried;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string candidate = path.substr(start, end - start);
        start = end + 1;
        for (size_t at = candidate.find('?'); at != std::string::npos;
             at = candidate.find('?', at + module.size()))
            candidate.replace(at, 1, module);
        if (candidate.empty()) continue;
        const KString name(candidate.c_str());
        if (!IsSafeScriptName(name)) {
            tried += "\n\trefused '" + candidate + "'";
            continue;
        }
        if (!ScriptFileExists(name)) {
            tried += "\n\tno file '" + candidate + "'";
            continue;
        }
        if (LoadLuaFile(state, name) != 1)
            return luaL_error(state, "error loading module '%s' from file '%s':\n\t%s",
                              lua_tostring(state, 1), candidate.c_str(), lua_tostring(state, -1));
        return 1;
    }
    lua_pushstring(state, tried.c_str());
    return 1;
}

// Only the preloaded modules and Lua files on "package.path"; no native code.
void RestrictPackage(lua_State* state) {
    lua_getglobal(state, LUA_LOADLIBNAME);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return;
    }
    lua_pushnil(state);
    lua_setfield(state, -2, "loadlib");
    lua_pushliteral(state, "");
    lua_setfield(state, -2, "cpath");
    lua_getfield(state, -1, "loaders");
    lua_rawgeti(state, -1, 1); // the preload searcher
    lua_newtable(state);
    lua_insert(state, -2);
    lua_rawseti(state, -2, 1);
    lua_pushcfunction(state, SearchPackagePath);
    lua_rawseti(state, -2, 2);
    lua_setfield(state, -3, "loaders");
    lua_pop(state, 2);
}

// Registry key of the mark "require" leaves on a module while it loads.
constexpr const char* kLoadingMarkKey = "KS50.require.loading";

// Pushes the state's loading mark, made at its first set-up.
void PushLoadingMark(lua_State* state) {
    lua_getfield(state, LUA_REGISTRYINDEX, kLoadingMarkKey);
    if (lua_istable(state, -1)) return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_setfield(state, LUA_REGISTRYINDEX, kLoadingMarkKey);
}

void RunLoadersChunk(lua_State* state) {
    TLuaStackGuard guard(state);
    if (luaL_loadbuffer(state, kLoadersChunk, std::strlen(kLoadersChunk), "=loaders") != 0) return;
    lua_pushcfunction(state, ModuleCannotWait);
    PushLoadingMark(state);
    lua_pcall(state, 2, 0, 0);
}

} // namespace

bool IsSafeScriptName(const KString& name) {
    const std::string text = name.CStr();
    if (text.empty() || text[0] == '/' || text[0] == '\\') return false;
    if (text.rfind("::", 0) == 0) return false;          // a native path
    if (text.size() > 1 && text[1] == ':') return false; // a drive
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\:", start);
        if (end == std::string::npos) end = text.size();
        if (text.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool ScriptFileExists(const KString& name) {
    return !ResolvePath(name, true).IsEmpty();
}

bool ReadScriptFile(const KString& name, std::string& bytes) {
    TFile file;
    if (!file.Open(name, kFileRead)) return false;
    bytes.resize(static_cast<size_t>(file.Size()));
    const int32_t count = file.Read(bytes.data(), file.Size());
    bytes.resize(static_cast<size_t>(count < 0 ? 0 : count));
    return true;
}

int LoadLuaText(lua_State* state, const char* text, size_t length, const char* chunkName) {
    return luaL_loadbufferx(state, text, length, chunkName, "t");
}

int LoadLuaFile(lua_State* state, const KString& name) {
    std::string text;
    if (!IsSafeScriptName(name)) {
        lua_pushnil(state);
        lua_pushfstring(state, "refused to load %s", name.CStr());
        return 2;
    }
    if (!ReadScriptFile(name, text)) {
        lua_pushnil(state);
        lua_pushfstring(state, "cannot open %s", name.CStr());
        return 2;
    }
    const KString chunkName = KString("@") + name;
    if (LoadLuaText(state, text.data(), text.size(), chunkName.CStr()) == 0) return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

void InstallScriptLoaders(lua_State* state) {
    lua_register(state, "loadfile", SafeLoadFile);
    RunLoadersChunk(state);
    RestrictPackage(state);
}

} // namespace KS50
