#include "game/ui/mywindowmanager.h"

#include <algorithm>

namespace {

std::unique_ptr<TMyWindowManager> g_instance;

template <class List> auto FindIn(List& list, int32_t windowId) {
    return std::find_if(list.begin(), list.end(),
                        [windowId](const auto& window) { return window->m_windowId == windowId; });
}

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

void TMyWindowManager::AddDialog(TMyWindow* window) {
    m_dialogs.emplace_back(window);
}

TMyWindow* TMyWindowManager::FindWindow(int32_t windowId) const {
    for (const WindowList* list : {&m_screens, &m_dialogs}) {
        const auto found = FindIn(*list, windowId);
        if (found != list->end()) return found->get();
    }
    return nullptr;
}

void TMyWindowManager::CloseAndDelete(int32_t windowId) {
    for (WindowList* list : {&m_screens, &m_dialogs}) {
        const auto found = FindIn(*list, windowId);
        if (found == list->end()) continue;
        list->erase(found);
        return;
    }
}

void TMyWindowManager::OnEvent(const KS50::TPlatformEvent& event) {
    if (TMyWindow* top = GetTopScreen()) top->OnEvent(event);
}

void TMyWindowManager::OnKeyUp(int keyCode) {
    if (TMyWindow* top = GetTopScreen()) top->OnKeyUp(keyCode);
}

void TMyWindowManager::Update(float dt) {
    for (const WindowList* list : {&m_screens, &m_dialogs})
        for (const auto& window : *list)
            window->Update(dt);
}

void TMyWindowManager::Draw() {
    for (const WindowList* list : {&m_screens, &m_dialogs})
        for (const auto& window : *list)
            window->Draw();
}
