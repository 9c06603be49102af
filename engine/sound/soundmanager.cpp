#include "soundmanager.h"

namespace KS50 {

namespace {
TSoundManager* g_instance = nullptr;
} // namespace

TSoundManager::TSoundManager() {
    g_instance = this;
}

TSoundManager::~TSoundManager() {
    if (g_instance == this) g_instance = nullptr;
}

TSoundManager* TSoundManager::Instance() {
    return g_instance;
}

} // namespace KS50
