#pragma once
// Handlers that live in loadable modules (".qxmod" files): the module makes
// the handler object through "CreateHandler" and ends it through "DestroyHandler".

#include <memory>

#include "engine/app/gamestatehandler.h"
#include "engine/base/kstring.h"

namespace platform {
class Module;
}

namespace KS50 {

class TDllGameState : public TGameStateHandler {
public:
    TDllGameState();
    // Ends the module's handler object, then unloads the module.
    ~TDllGameState() override;
    TDllGameState(const TDllGameState&) = delete;
    TDllGameState& operator=(const TDllGameState&) = delete;

    // Loads the module at this registered name and makes its handler; false,
    // with one log line, when the module, an export or the handler is missing.
    bool Load(const KString& name);

    bool OnMessage(const char* name, const char* value) override;
    const char* Query(const char* name, const char* value) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QueryGameBreak() override;

private:
    using TCreateHandler = TGameStateHandler* (*)();
    using TDestroyHandler = void (*)(TGameStateHandler*);
    struct TModuleRecord {
        std::unique_ptr<platform::Module> module;
        TCreateHandler create = nullptr;
        TDestroyHandler destroy = nullptr;
        TGameStateHandler* object = nullptr;
    };
    std::unique_ptr<TModuleRecord> m_record;
};

// Adds a handler for every module among the registered top-level names that
// ends in ".qxmod" and lies in the assets folder below the current folder;
// "prevue.qxmod" is skipped. Modules that do not load are skipped.
void LoadHandlerModules();

} // namespace KS50
