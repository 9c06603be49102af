/*
 * Keeps the game-state values in a settings map and routes every change and read through the
 * registered handlers. Handlers live in a function-local list, so they can be added before the
 * instance exists, and they are shut down before the instance is deleted. SetState resolves
 * "++name", stores the value, offers it to the handlers in order and, when none takes a "mute"
 * change, mutes or restores the master volume. GetState passes the stored value through each
 * handler in turn.
 */
#include "engine/app/gamestate.h"

#include <vector>

#include "engine/app/platform.h"
#include "engine/base/format.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/sound/soundmanager.h"

namespace KS50 {

namespace {

constexpr char kMute[] = "mute";
constexpr int32_t kMasterGroup = -1;

std::unique_ptr<TGameState> g_instance;

std::vector<std::unique_ptr<TGameStateHandler>>& Handlers() {
    static std::vector<std::unique_ptr<TGameStateHandler>> handlers;
    return handlers;
}

TWindowScript* WindowScript() {
    TWindowManager* manager = TWindowManager::Instance();
    return manager ? manager->GetWindowScript() : nullptr;
}

bool IsDoublePlus(const KString& name) {
    return name.ByteLength() >= 2 && name.CStr()[0] == '+' && name.CStr()[1] == '+';
}

} // namespace

TGameState::TGameState() {
    if (TWindowScript* script = WindowScript()) RegisterGameStateGlobals(*script, *this);
}

TGameState::~TGameState() {
    if (TWindowScript* script = WindowScript()) UnregisterGameStateGlobals(*script);
}

TGameState* TGameState::Instance() {
    // Without the platform facade no instance is made, so a later call tries again.
    if (!TPlatform::Instance()) return nullptr;
    if (!g_instance) g_instance = std::make_unique<TGameState>();
    return g_instance.get();
}

void TGameState::Destroy() {
    // Each handler is shut down and deleted in list order, all before the instance itself goes.
    for (auto& handler : Handlers()) {
        handler->Shutdown();
        handler.reset();
    }
    Handlers().clear();
    g_instance.reset();
}

void TGameState::AddHandler(std::unique_ptr<TGameStateHandler> handler) {
    Handlers().push_back(std::move(handler));
}

void TGameState::SetState(const KString& name, const KString& value) {
    if (IsDoublePlus(name)) {
        const KString shortName = name.Mid(2);
        // The old value is read through GetState, so handlers' amendments count: with "score" at
        // "4", "++score" stores "5".
        Store(shortName, Format("%d", GetState(shortName).ToInt() + 1));
    } else {
        Store(name, value);
    }
}

void TGameState::Store(const KString& name, const KString& value) {
    // An absent name is created here, and the value is stored before any handler hears of it, so a
    // handler that takes the message still leaves it stored.
    KString& stored = m_values[name];
    const KString before = stored;
    stored = value;
    for (const auto& handler : Handlers())
        if (handler->OnMessage(name.CStr(), value.CStr())) return;
    // A handler that takes the message also keeps the volume from following "mute".
    if (name == KString(kMute)) FollowMute(before, value);
}

void TGameState::FollowMute(const KString& before, const KString& after) {
    TSoundManager* sound = TSoundManager::Instance();
    const bool wasMuted = before.ToInt() != 0, muted = after.ToInt() != 0;
    // Only a change between muted and unmuted acts, each side judged by whether its integer is
    // non-zero.
    if (!sound || wasMuted == muted) return;
    if (muted) {
        m_savedVolume = sound->GetVolume(kMasterGroup);
        m_mutedHere = true;
        sound->SetMasterVolume(0.0f);
    } else if (m_mutedHere) {
        sound->SetMasterVolume(m_savedVolume);
        m_savedVolume = 0.0f;
        m_mutedHere = false;
    }
}

void TGameState::SetStateInt(const KString& name, int32_t value) {
    SetState(name, Format("%d", value));
}

KString TGameState::GetState(const KString& name) {
    KString value = m_values[name];
    for (const auto& handler : Handlers()) {
        const char* answer = handler->Query(name.CStr(), value.CStr());
        // Each handler sees the previous handler's answer, and a null answer becomes an empty
        // text.
        value = KString(answer ? answer : "");
    }
    return value;
}

bool TGameState::QueryMuteGame() {
    for (const auto& handler : Handlers())
        if (handler->QueryMuteGame()) return true;
    // When no handler asks for muting, the stored "mute" decides, itself read through the
    // handlers' amendments.
    return GetState(kMute).ToInt() != 0;
}

bool TGameState::QueryRestartMode() {
    for (const auto& handler : Handlers())
        if (handler->QueryRestartMode()) return true;
    return false;
}

bool TGameState::QueryJumpToMenu() {
    for (const auto& handler : Handlers())
        if (handler->QueryJumpToMenu()) return true;
    return false;
}

} // namespace KS50
