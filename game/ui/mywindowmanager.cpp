#include "game/ui/mywindowmanager.h"

namespace {
std::unique_ptr<TMyWindowManager> g_instance;
} // namespace

TMyWindowManager* TMyWindowManager::Instance() {
    if (!g_instance) g_instance = std::make_unique<TMyWindowManager>();
    return g_instance.get();
}

void TMyWindowManager::FreeInstance() {
    g_instance.reset();
}

void TMyWindowManager::AddFader(TFader* fader) {
    m_faders.emplace_back(fader);
}

void TMyWindowManager::ShowScreen(TMyWindow* window, bool closeCurrent, int faderNumber) {
    if (closeCurrent && !m_screens.empty()) m_screens.pop_back();
    m_screens.emplace_back(window);
    m_lastFader = faderNumber;
}

TMyWindow* TMyWindowManager::GetTopScreen() const {
    return m_screens.empty() ? nullptr : m_screens.back().get();
}

void TMyWindowManager::OnEvent(const KS50::TPlatformEvent& event) {
    if (TMyWindow* top = GetTopScreen()) top->OnEvent(event);
}

void TMyWindowManager::OnKeyUp(int keyCode) {
    if (TMyWindow* top = GetTopScreen()) top->OnKeyUp(keyCode);
}

void TMyWindowManager::Update(float dt) {
    for (const auto& screen : m_screens)
        screen->Update(dt);
}

void TMyWindowManager::Draw() {
    for (const auto& screen : m_screens)
        screen->Draw();
}
