#pragma once
// The game's mouse cursors. For now a visible flag and a position; nothing is drawn.

#include "engine/base/kstring.h"

class TGameCursors {
public:
    // Created on first use.
    static TGameCursors* Instance();
    static void FreeInstance();

    // A drawn cursor (true) or the system's.
    void SetCustom(bool custom) { m_custom = custom; }
    bool IsCustom() const { return m_custom; }
    void SetMousePos(int x, int y) { m_x = x, m_y = y; }
    int GetMouseX() const { return m_x; }
    int GetMouseY() const { return m_y; }
    void Update(float dt) { m_lastDt = dt; }
    void Draw() {}

    bool m_visible = true;
    float m_lastDt = 0.0f; // the last Update's time step

private:
    bool m_custom = true;
    int m_x = 0, m_y = 0;
};

// Loads the cursor descriptions into the cursor manager.
void LoadGameCursors(const KS50::KString& path);
