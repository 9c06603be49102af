#pragma once
// The game's application object and the five callbacks the engine drives.

#include <cstdint>

#include "engine/app/platformevent.h"
#include "game/ui/flywindowlistener.h"
#include "game/ui/mybuttonlistener.h"

class TGameApp : public TFlyWindowListener, public TMyButtonListener {
public:
    void OnResult(TFlyWindow*, int, int) override {}
    void OnClick(int, TMyWindow*, int, TMyButton*) override {}
    virtual void Reserved() {}
    // Forwards to the game window manager.
    virtual void Update(float dt);

    uint32_t m_displayWidth = 1024, m_displayHeight = 768;
    uint32_t m_gameWidth = 1024, m_gameHeight = 768;
    bool m_active = true;
};

// The application object; null before the identity step and after shutdown.
TGameApp* GetGameApp();

// Gives the engine the game's identity settings and makes the application object.
void SetGameIdentity();
// Announces the game's metrics block to the game state.
void RegisterMetricsBlock();

// Always true: a missing file leaves its catalogue empty and start-up goes on.
bool GameInit(const char* commandLine);
// False only for a quit, which ends the run.
bool GameEvent(KS50::TPlatformEvent* event);
void GameUpdate(float elapsedSeconds);
void GameRender();
void GameShutdown();
// Holds the screen saver off exactly while the game is full screen and active.
void KeepDisplayAwake();
