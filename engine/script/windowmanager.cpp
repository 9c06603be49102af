#include "windowmanager.h"

#include "engine/script/window.h"
#include "engine/script/windowscript.h"

namespace KS50 {

namespace {
// The platform owns the one window manager; it registers itself here.
TWindowManager* g_instance = nullptr;
} // namespace

TWindowManager::TWindowManager() {
    g_instance = this;
}

TWindowManager::~TWindowManager() {
    if (g_instance == this) g_instance = nullptr;
}

TWindowManager* TWindowManager::Instance() {
    return g_instance;
}

void TWindowManager::SetWindowScript(std::unique_ptr<TWindowScript> script) {
    m_script = std::move(script);
}

bool TWindowManager::SetTranslateLabels(bool translate) {
    if (!m_script) return false;
    const bool previous = m_script->m_translateLabels;
    m_script->m_translateLabels = translate;
    return previous;
}

bool TWindowManager::SetRootScreen(std::unique_ptr<TModalWindow> window) {
    m_root = std::move(window);
    return m_root ? m_root->Init() : false;
}

void TWindowManager::DestroyAll() {
    m_root.reset();
    m_changed = true;
}

} // namespace KS50
