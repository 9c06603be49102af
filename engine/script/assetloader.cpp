/*
 * Collects file names for bulk loading. AddFiles walks the registered files of a mask into the
 * plain set, or into the atlas set while a StartAtlas group is open, and appends option text from
 * SetFlags by prefix. EndAtlas of the outermost group turns the atlas set into one built atlas,
 * and Start loads every plain file through the asset manager, keeping each asset it gets. Both
 * drop the frame images that belong to an ".xml" animation in the same set. RunScript runs a Lua
 * file with the loader functions registered and can then call its Load function on a global table.
 */
#include "assetloader.h"

#include <lua.hpp>

#include <cstring>
#include <map>
#include <vector>

#include "engine/assets/assetmanager.h"
#include "engine/assets/nameoptions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/fileregistry.h"
#include "engine/render/textureatlas.h"
#include "engine/script/assetloaderfunctions.h"
#include "engine/script/script.h"
#include "engine/script/scriptrunguard.h"

namespace KS50 {

struct TAssetLoaderData {
    // Kept sorted so ApplyFlags can walk from a name back through its prefixes.
    std::map<KString, KString> options; // mask prefix to option text
    TFileNameSet plainFiles;
    TFileNameSet atlasFiles; // of the atlas group being collected
    std::vector<TTextureAtlasRef> atlases;
    std::vector<TAssetRef> loaded;
    int32_t atlasDepth = 0; // open atlas groups
    KString atlasName;

    // Queues every plain file on the loader and empties the set.
    void StartLoading();
};

namespace {

constexpr const char* kAnimationExtension = ".xml";

bool BeginsWith(const KString& text, const KString& prefix) {
    // Compares only the prefix's bytes; an empty prefix matches every text.
    return std::strncmp(text.CStr(), prefix.CStr(), static_cast<size_t>(prefix.ByteLength())) == 0;
}

bool EndsWith(const KString& text, const char* suffix) {
    const int32_t length = text.ByteLength();
    const auto suffixLength = static_cast<int32_t>(std::strlen(suffix));
    return length >= suffixLength && std::strcmp(text.CStr() + length - suffixLength, suffix) == 0;
}

// Erases the names from `base` on that begin with it, except animations: the
// animation itself, and others whose names extend it ("anim2.xml" beside "anim.xml").
void DropFramesOf(TFileNameSet& set, const KString& base) {
    // Names beginning with base sort at or after it in one run, so the walk stops at the first
    // that doesn't match: for base "fx/boom", "fx/boom01.png" goes while "fx/boom.xml" and
    // "fx/boom2.xml" stay.
    for (auto it = set.lower_bound(base); it != set.end() && BeginsWith(*it, base);) {
        if (EndsWith(*it, kAnimationExtension))
            ++it;
        else
            it = set.erase(it);
    }
}

// Erases the name, also where options follow it: names are stored with the
// options they were added with.
void EraseWithOptions(TFileNameSet& set, const KString& name) {
    for (auto it = set.lower_bound(name); it != set.end() && BeginsWith(*it, name);) {
        // "ui/a.png?alpha" strips to "ui/a.png" and goes; "ui/a.png2" stays.
        if (StripNameOptions(*it) == name)
            it = set.erase(it);
        else
            ++it;
    }
}

// Puts "_ALERT" below the function and its argument, calls it protected (a
// failure is reported by the handler), and removes the handler again.
void CallWithAlert(lua_State* state) {
    lua_getglobal(state, "_ALERT");
    // The stack [Load, table, _ALERT] becomes [_ALERT, Load, table], so the handler sits at -3 for
    // lua_pcall; the call removes Load and table, and the pop removes _ALERT.
    lua_insert(state, -3);
    const TScriptRunGuard guard(state);
    lua_pcall(state, 1, 0, -3);
    lua_pop(state, 1);
}

} // namespace

void TAssetLoaderData::StartLoading() {
    if (plainFiles.empty() && atlases.empty()) return;
    DropAnimationFrames(plainFiles);
    TAssetManager* manager = TAssetManager::Instance();
    for (const KString& name : plainFiles) {
        // Without an asset manager every file is logged as failed.
        TAssetRef asset = manager ? manager->LoadAsset(name, false, false) : TAssetRef();
        if (asset)
            loaded.push_back(std::move(asset));
        else
            WriteLog(Format("TAssetLoader Failed to load %s", name));
    }
    // Cleared so a later Start doesn't load the same names again.
    plainFiles.clear();
}

TAssetLoader::TAssetLoader() : m_data(std::make_unique<TAssetLoaderData>()) {}

TAssetLoader::~TAssetLoader() = default;

KString TAssetLoader::GetNextFile(const KString& mask, const KString& previous, bool recursive) {
    KString cursor(previous);
    // NextRegisteredFile advances the cursor from previous; an empty result ends the walk in
    // AddFiles.
    return NextRegisteredFile(mask, cursor, recursive) ? cursor : KString();
}

bool TAssetLoader::RunScript(const KString& file, const KString& table) {
    TScript script;
    lua_State* state = script.GetLuaState();
    RegisterAssetLoaderFunctions(state, *this);
    RunAssetLoaderSupport(state);
    bool ok = script.RunScript(file);
    // A failed run or an empty table name returns the run's result without calling Load.
    if (!ok || table.IsEmpty()) return ok;
    const int top = lua_gettop(state);
    lua_getglobal(state, "Load");
    lua_getglobal(state, table.CStr());
    // A global that isn't a table skips Load and makes the result false; either way the stack goes
    // back to its height before both globals were pushed.
    if (lua_istable(state, -1))
        CallWithAlert(state);
    else
        ok = false;
    lua_settop(state, top);
    return ok;
}

void TAssetLoader::Start() {
    // An open group is closed first; EndAtlas runs once, so only one nesting level ends.
    if (m_data->atlasDepth != 0) EndAtlas();
    m_data->StartLoading();
}

void TAssetLoader::AddFiles(const KString& mask, bool exclude, bool recursive) {
    // Nested groups all collect into the same atlas set.
    TFileNameSet& target = m_data->atlasDepth > 0 ? m_data->atlasFiles : m_data->plainFiles;
    for (KString name = GetNextFile(mask, KString(), recursive); !name.IsEmpty();
         name = GetNextFile(mask, name, recursive)) {
        if (exclude)
            EraseWithOptions(target, name);
        else if (target.find(name) == target.end())
            target.insert(ApplyFlags(name));
    }
}

void TAssetLoader::SetFlags(const KString& mask, const KString& options) {
    m_data->options[mask] = options;
}

KString TAssetLoader::ApplyFlags(const KString& name) const {
    const auto& options = m_data->options;
    KString result(name);
    // Longer prefixes sort after shorter ones: walk back from the name.
    for (auto it = options.lower_bound(name); it != options.begin();) {
        --it;
        if (!BeginsWith(name, it->first)) break;
        result += KString(result.FindChar('?', 0, 0) < 0 ? "?" : ",");
        result += it->second;
    }
    return result;
}

void TAssetLoader::StartAtlas(const KString& name) {
    ++m_data->atlasDepth;
    // The first non-empty name among nested groups names the atlas.
    if (!name.IsEmpty() && m_data->atlasName.IsEmpty()) m_data->atlasName = name;
}

void TAssetLoader::EndAtlas() {
    // Only the end of the outermost group builds the atlas.
    if (--m_data->atlasDepth > 0) return;
    DropAnimationFrames(m_data->atlasFiles);
    if (m_data->atlasFiles.empty()) {
        m_data->atlasName = KString();
        return;
    }
    TTextureAtlasRef atlas = TTextureAtlas::Create(m_data->atlasName);
    m_data->atlases.push_back(atlas);
    for (const KString& name : m_data->atlasFiles)
        atlas->AddImage(name);
    m_data->atlasFiles.clear();
    // Built once, after every image is added.
    atlas->Build(false);
    m_data->atlasName = KString();
}

void DropAnimationFrames(TFileNameSet& set) {
    std::vector<KString> bases;
    for (const KString& name : set)
        if (EndsWith(name, kAnimationExtension)) bases.push_back(name.Mid(0, name.Length() - 4));
    for (const KString& base : bases)
        DropFramesOf(set, base);
}

} // namespace KS50
