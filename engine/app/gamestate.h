#pragma once
// The engine's key/value board of the state of play, and the parties that
// hear about it. For now it keeps the values and the ordered, owned handler
// list; the handlers' reactions come with them.

#include <memory>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/base/settingsmap.h"

namespace KS50 {

class TGameStateHandler {
public:
    virtual ~TGameStateHandler() = default;
};

// A game-portal host's handler, made by the portal switches.
class TTessarCorvaleHandler : public TGameStateHandler {};

// The preview-build metrics collector.
class TPrevueHandler : public TGameStateHandler {};

// A handler living in a loadable module (".qxmod").
class TDllGameState : public TGameStateHandler {
public:
    // Loads the module and makes its handler; false when it cannot.
    bool Load(const KString& name);
};

class TGameState {
public:
    // Null while the platform facade does not exist; created on first use.
    static TGameState* Instance();
    static void Destroy();
    // Appends the handler and takes it over; allowed before the instance exists.
    static void AddHandler(std::unique_ptr<TGameStateHandler> handler);
    static size_t HandlerCount();

    void SetState(const KString& name, const KString& value);
    void SetStateInt(const KString& name, int32_t value);
    KString GetState(const KString& name);

private:
    TSettingsMap m_values;
};

} // namespace KS50
