#include "heldupdates.h"

#include "game/scenes/room.h"

namespace {
constexpr float kPixel = 1.0f;
// What changes without moving (a fade, a switcher's frames) or stands still
// is held no longer than this.
constexpr float kLongestHold = 0.1f;
// A part whose picture only moves changes by no visible step before it has
// moved a pixel; one slower than a pixel a second still moves each second.
constexpr float kLongestMoveHold = 1.0f;
} // namespace

bool HeldUpdates::Update(TRoom& room, float dt) {
    m_parts.resize(room.GetUpdatePartCount());
    m_ran = false;
    for (size_t index = 0; index < m_parts.size(); ++index) {
        Part& part = m_parts[index];
        const float step = room.GetPartPixelsPerUpdate(index, dt);
        part.held.push_back(dt);
        part.pixels += step;
        part.seconds += dt;
        const float longest =
            step > 0.0f && room.PartOnlyMoves(index) ? kLongestMoveHold : kLongestHold;
        if (part.pixels < kPixel && part.seconds < longest) continue;
        for (const float seconds : part.held)
            room.UpdatePart(index, seconds);
        part.held.clear();
        part.pixels = part.seconds = 0.0f;
        m_ran = true;
    }
    return m_ran;
}

size_t HeldUpdates::GetHeldCount(size_t part) const {
    return part < m_parts.size() ? m_parts[part].held.size() : 0;
}
