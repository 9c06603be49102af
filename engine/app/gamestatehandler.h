#pragma once
// The interface through which the game state talks to the parties that care
// about the state of play: portal hosts, metrics collectors and handlers from
// loadable modules. Modules implement it as built by the same compiler, so
// the order of the operations below is part of their contract.

namespace KS50 {

class TGameStateHandler {
public:
    virtual ~TGameStateHandler() = default;
    // True when the handler has taken the message; nobody after it hears it.
    virtual bool OnMessage(const char* name, const char* value) = 0;
    // The value to report for the name; stays valid until the handler's next call.
    virtual const char* Query(const char* name, const char* value) { return (void)name, value; }
    virtual bool QueryRestartMode() { return false; }
    virtual bool QueryJumpToMenu() { return false; }
    virtual bool QueryMuteGame() { return false; }
    virtual bool QueryGameBreak() { return false; }
    // Called once by the game state's teardown, before the handler is deleted.
    virtual void Shutdown() { m_done = true; }

protected:
    bool m_done = false;
};

} // namespace KS50
