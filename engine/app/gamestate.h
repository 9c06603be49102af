#pragma once
// The engine's key/value board of the state of play, and the parties that
// hear about it. For now it keeps the values and the ordered, owned handler
// list; the handlers' reactions come with them.

#include <memory>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/base/settingsmap.h"

namespace KS50 {

// A party that hears about game-state messages. The operations' order is the
// layout that handler modules provide.
class TGameStateHandler {
public:
    virtual ~TGameStateHandler() = default;
    // True when the handler has taken the message: no further handler sees it.
    virtual bool OnMessage(const char* name, const char* value) = 0;
    // The value to report; it stays valid until the handler's next call.
    virtual const char* Query(const char*, const char* value) { return value; }
    virtual bool QueryRestartMode() { return false; }
    virtual bool QueryJumpToMenu() { return false; }
    virtual bool QueryMuteGame() { return false; }
    virtual bool QueryGameBreak() { return false; }
    // Called once before the handler is deleted.
    virtual void Shutdown() { m_done = true; }

protected:
    bool m_done = false;
};

// A game-portal host's handler, made by the portal switches.
class TTessarCorvaleHandler : public TGameStateHandler {
public:
    bool OnMessage(const char*, const char*) override { return false; }
};

// A handler living in a loadable module (".qxmod").
class TDllGameState : public TGameStateHandler {
public:
    bool OnMessage(const char*, const char*) override { return false; }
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
