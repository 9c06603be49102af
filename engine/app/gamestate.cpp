#include "gamestate.h"

#include "engine/app/platform.h"
#include "engine/base/format.h"

namespace KS50 {

namespace {
std::unique_ptr<TGameState> g_instance;

std::vector<std::unique_ptr<TGameStateHandler>>& Handlers() {
    static std::vector<std::unique_ptr<TGameStateHandler>> handlers;
    return handlers;
}
} // namespace

// Handler modules are not loaded yet: every module counts as one that does not load.
bool TDllGameState::Load(const KString&) {
    return false;
}

TGameState* TGameState::Instance() {
    if (!TPlatform::Instance()) return nullptr;
    if (!g_instance) g_instance = std::make_unique<TGameState>();
    return g_instance.get();
}

void TGameState::Destroy() {
    g_instance.reset();
    Handlers().clear();
}

void TGameState::AddHandler(std::unique_ptr<TGameStateHandler> handler) {
    Handlers().push_back(std::move(handler));
}

size_t TGameState::HandlerCount() {
    return Handlers().size();
}

void TGameState::SetState(const KString& name, const KString& value) {
    m_values[name] = value;
}

void TGameState::SetStateInt(const KString& name, int32_t value) {
    SetState(name, Format("%d", value));
}

KString TGameState::GetState(const KString& name) {
    return m_values[name];
}

} // namespace KS50
