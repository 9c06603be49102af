/*
 * Loads game-state handlers from ".qxmod" modules: LoadHandlerModules walks the registered names
 * and gives each accepted one a TDllGameState, whose Load resolves the name, requires it to lie
 * under the assets folder, opens the module and calls its CreateHandler. The module, both function
 * pointers and the handler object share one TModuleRecord, so each forwarding method checks for
 * the object first and otherwise answers false or the value passed in. Teardown ends the object
 * through the module's own DestroyHandler before the module is unloaded.
 */
#include "engine/app/dllgamestate.h"

#include "engine/app/gamestate.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/fileregistry.h"
#include "platform/os/currentfolder.h"
#include "platform/os/fileaccess.h"
#include "platform/os/module.h"

namespace KS50 {

namespace {

constexpr char kModuleSuffix[] = ".qxmod";
constexpr char kSkippedModule[] = "prevue.qxmod";

// The length check keeps Mid from starting before the text: "x.qxmod" ends in the suffix, ".qx"
// does not.
bool EndsWith(const KString& text, const char* suffix) {
    const KString tail(suffix);
    return text.Length() >= tail.Length() && text.Mid(text.Length() - tail.Length()) == tail;
}

void LogSkipped(const KString& name, const std::string& why) {
    WriteLog(Format("Handler module %s is skipped: %s", name, KString(why.c_str())));
}

// Modules run with the player's rights, so only the program's own assets
// folder may supply them, never the player-writable "user:" or "common:" ones.
std::string ModulePath(const KString& name, const std::string& assetsFolder) {
    const std::string path = platform::CanonicalPath(ResolvePath(name, true).CStr());
    // The prefix includes the trailing "/", so a sibling folder such as "assets2" does not pass
    // for "assets"; an empty assets path rejects every name.
    if (assetsFolder.empty() || path.compare(0, assetsFolder.size() + 1, assetsFolder + "/") != 0)
        return std::string();
    return path;
}

} // namespace

TDllGameState::TDllGameState() : m_record(std::make_unique<TModuleRecord>()) {}

TDllGameState::~TDllGameState() {
    // DestroyHandler runs before the module is unloaded, because its code lives in the module.
    if (m_record->object && m_record->destroy) m_record->destroy(m_record->object);
    m_record->object = nullptr;
    m_record->module.reset();
}

bool TDllGameState::Load(const KString& name) {
    const std::string assets = platform::CanonicalPath(platform::GetCurrentFolder() + "/assets");
    const std::string path = ModulePath(name, assets);
    if (path.empty()) {
        LogSkipped(name, "not a file of the assets folder");
        return false;
    }
    // On any failure below, the opened module stays in the record until the destructor unloads it.
    m_record->module = platform::Module::Open(path);
    if (!m_record->module) {
        LogSkipped(name, platform::Module::LastError());
        return false;
    }
    const platform::Module& module = *m_record->module;
    m_record->create = reinterpret_cast<TCreateHandler>(module.Symbol("CreateHandler"));
    // DestroyHandler is looked up only when CreateHandler was found, so the logged error belongs
    // to the first missing export.
    if (m_record->create)
        m_record->destroy = reinterpret_cast<TDestroyHandler>(module.Symbol("DestroyHandler"));
    if (!m_record->create || !m_record->destroy) {
        LogSkipped(name, platform::Module::LastError());
        return false;
    }
    // The handler is made only once both exports are known, so the destructor can end it.
    m_record->object = m_record->create();
    if (!m_record->object) LogSkipped(name, "CreateHandler made no handler");
    return m_record->object != nullptr;
}

bool TDllGameState::OnMessage(const char* name, const char* value) {
    return m_record->object && m_record->object->OnMessage(name, value);
}

const char* TDllGameState::Query(const char* name, const char* value) {
    // Without a handler object the value passed in is returned unchanged.
    return m_record->object ? m_record->object->Query(name, value) : value;
}

bool TDllGameState::QueryRestartMode() {
    return m_record->object && m_record->object->QueryRestartMode();
}

bool TDllGameState::QueryJumpToMenu() {
    return m_record->object && m_record->object->QueryJumpToMenu();
}

bool TDllGameState::QueryMuteGame() {
    return m_record->object && m_record->object->QueryMuteGame();
}

bool TDllGameState::QueryGameBreak() {
    return m_record->object && m_record->object->QueryGameBreak();
}

void LoadHandlerModules() {
    KString name;
    while (NextRegisteredFile("", name, false)) {
        // The skipped module is compared by its whole name; every other name must end in ".qxmod".
        if (name == KString(kSkippedModule) || !EndsWith(name, kModuleSuffix)) continue;
        auto handler = std::make_unique<TDllGameState>();
        // A handler that failed to load is deleted at the end of this pass, which unloads its
        // module.
        if (handler->Load(name)) TGameState::AddHandler(std::move(handler));
    }
}

} // namespace KS50
