#include "mywindowmanager.h"

#include <algorithm>

namespace {

std::unique_ptr<TMyWindowManager> g_manager;

using WindowList = std::vector<std::unique_ptr<TMyWindow>>;

WindowList::const_iterator FindIn(const WindowList& list, int32_t windowId) {
    return std::find_if(list.begin(), list.end(),
                        [windowId](const auto& window) { return window->m_windowId == windowId; });
}

} // namespace

TMyWindowManager* TMyWindowManager::Instance() {
    if (!g_manager) g_manager = std::make_unique<TMyWindowManager>();
    return g_manager.get();
}

void TMyWindowManager::FreeInstance() {
    g_manager.reset();
}

void TMyWindowManager::ShowScreen(TMyWindow* window, bool closeCurrent, int32_t) {
    if (closeCurrent && !m_screens.empty()) m_screens.pop_back();
    m_screens.emplace_back(window);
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

TMyWindow* TMyWindowManager::GetTopScreen() const {
    return m_screens.empty() ? nullptr : m_screens.back().get();
}

void TMyWindowManager::Update(float dt) {
    for (const WindowList* list : {&m_screens, &m_dialogs})
        for (const auto& window : *list)
            window->Update(dt);
}
