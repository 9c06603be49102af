#pragma once
// The game's sound layer. For now nothing plays: it keeps the pause flag and
// the last time step.

#include "engine/base/kstring.h"

class TSoundSystem {
public:
    static void Load(const KS50::KString& path);
    static void Pause(bool paused);
    static bool IsPaused();
    static void Update(float dt);
    static float LastUpdate();
    static void Shutdown();
};
