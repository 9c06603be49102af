#include "loader.h"

namespace KS50 {

namespace {
TLoader* g_loader = nullptr;
} // namespace

TLoader::TLoader() {
    g_loader = this;
}

TLoader::~TLoader() {
    if (g_loader == this) g_loader = nullptr;
}

TLoader* TLoader::Instance() {
    return g_loader;
}

void TLoader::Pause() {
    if (!m_running) return;
    {
        TMutexLock lock(&m_queueMutex);
        m_running = false;
    }
    m_workMutex.Lock();
}

void TLoader::Resume() {
    if (m_running) return;
    {
        TMutexLock lock(&m_queueMutex);
        m_running = true;
    }
    m_workMutex.Unlock();
}

} // namespace KS50
