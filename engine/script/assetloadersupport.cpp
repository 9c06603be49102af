/*
 * Runs a fixed Lua chunk that builds the script-facing loader calls on the registered bindings.
 * DoAddFiles walks GetNextFile from "" until it returns "" and passes each found name to _AddFiles
 * non-recursively. A trailing "*" is stripped from every mask. Load walks a list, recursing into
 * tables, calling functions (AsAtlas closures wrap a nested Load in _StartAtlas and _EndAtlas) and
 * treating any other entry as a recursive mask, with a leading "-" meaning exclude.
 */
#include "assetloaderfunctions.h"

#include <lua.hpp>

#include <cstring>

namespace KS50 {

namespace {

// The Lua side of the loader, loaded as text.
constexpr const char kAssetLoaderSupport[] = R"lua(
function DoAddFiles(mask, exclude, recursive)
    file = ""
    repeat
        file = GetNextFile(mask, file, recursive)
        if file ~= "" then
            _AddFiles(file, exclude, false)
        end
    until file == ""
end

function CleanFiles(mask)
    if string.sub(mask, -1) == "*" then
        return string.sub(mask, 1, -2)
    end
    return mask
end

function Add(mask) DoAddFiles(CleanFiles(mask), false, false) end
function AddTree(mask) DoAddFiles(CleanFiles(mask), false, true) end
function Exclude(mask) DoAddFiles(CleanFiles(mask), true, false) end
function ExcludeTree(mask) DoAddFiles(CleanFiles(mask), true, true) end

function AsAtlas(t)
    return function()
        _StartAtlas(t.name or "")
        Load(t)
        _EndAtlas()
    end
end

function HandleMask(mask)
    exclude = false
    if string.sub(mask, 1, 1) == "-" then
        mask = string.sub(mask, 2)
        exclude = true
    end
    DoAddFiles(CleanFiles(mask), exclude, true)
end

function Load(list)
    for _, entry in ipairs(list) do
        if type(entry) == "table" then
            Load(entry)
        elseif type(entry) == "function" then
            entry()
        else
            HandleMask(entry)
        end
    end
end
)lua";

} // namespace

// On failure luaL_loadbuffer leaves one error message on the stack, popped here so the stack is as
// before.
bool RunAssetLoaderSupport(lua_State* state) {
    if (luaL_loadbuffer(state, kAssetLoaderSupport, std::strlen(kAssetLoaderSupport),
                        "assetloadersupport.lua") != 0) {
        lua_pop(state, 1);
        return false;
    }
    // Running the chunk defines its functions as globals; a Lua error leaves a message, popped
    // before returning false.
    if (lua_pcall(state, 0, 0, 0) == 0) return true;
    lua_pop(state, 1);
    return false;
}

} // namespace KS50
