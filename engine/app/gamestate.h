#pragma once
// The engine's key/value board of the state of play. Every change is offered
// to the game-state handlers in order, every read lets them amend the answer,
// and Lua reaches it through globals of the window script.

#include <memory>

#include "engine/app/gamestatehandler.h"
#include "engine/base/kstring.h"
#include "engine/base/settingsmap.h"
#include "engine/script/gamestateglobals.h"

namespace KS50 {

class TGameState : public TGameStateScripting {
public:
    // Registers the Lua globals in the window script's state, when there is one.
    TGameState();
    // Takes the globals back out of the window script's state.
    virtual ~TGameState();
    TGameState(const TGameState&) = delete;
    TGameState& operator=(const TGameState&) = delete;

    // Null while the platform facade does not exist; created on first use.
    static TGameState* Instance();
    // Shuts every handler down and deletes it, then the instance.
    static void Destroy();
    // Appends the handler and takes it over; allowed before the instance exists.
    static void AddHandler(std::unique_ptr<TGameStateHandler> handler);

    // "++name" stores the name's value plus one and ignores `value`. The
    // handlers hear the change in order until one takes it; an untaken "mute"
    // silences or restores the master volume.
    void SetState(const KString& name, const KString& value) override;
    void SetStateInt(const KString& name, int32_t value);
    // The stored value (an absent name is stored empty) as the handlers amend it.
    KString GetState(const KString& name) override;
    bool QueryMuteGame() override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;

private:
    // Steps 2 to 4 of SetState, once "++" is resolved.
    void Store(const KString& name, const KString& value);
    void FollowMute(const KString& before, const KString& after);

    TSettingsMap m_values;
    float m_savedVolume = 0.0f; // 0 while the sound is not muted by the game state
    // Only a mute of our own is undone: a "mute" a handler took saved nothing.
    bool m_mutedHere = false;
};

} // namespace KS50
