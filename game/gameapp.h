#pragma once
// The game's application object and the five callbacks the engine drives.

#include <cstdint>

#include "engine/app/platformevent.h"

class TGameApp {
public:
    uint32_t m_displayWidth = 1024, m_displayHeight = 768;
    uint32_t m_gameWidth = 1024, m_gameHeight = 768;
    bool m_active = true;
};

// The application object; null before the identity step and after shutdown.
TGameApp* GetGameApp();

// Gives the engine the game's identity settings and makes the application object.
void SetGameIdentity();

bool GameInit(const char* commandLine);
bool GameEvent(KS50::TPlatformEvent* event);
void GameUpdate(float elapsedSeconds);
void GameRender();
void GameShutdown();
