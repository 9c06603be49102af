#include "heldupdates.h"

#include "game/scenes/room.h"

namespace {
constexpr float kPixel = 1.0f;
// What changes without moving (a fade, a switcher's frames) or a room that
// stands still is held no longer than this.
constexpr float kLongestHold = 0.1f;
} // namespace

bool HeldUpdates::Update(TRoom& room, float dt) {
    m_held.push_back(dt);
    m_pixels += room.GetPixelsPerUpdate(dt);
    m_seconds += dt;
    if (m_pixels < kPixel && m_seconds < kLongestHold) return false;
    for (const float seconds : m_held)
        room.Update(seconds);
    m_held.clear();
    m_pixels = m_seconds = 0.0f;
    return true;
}
