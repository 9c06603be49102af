#include "heldupdates.h"

#include <algorithm>

#include "game/scenes/room.h"

namespace {
constexpr float kPixel = 1.0f;
// What changes without moving (a fade, a switcher's frames) or stands still
// is held no longer than this.
constexpr float kLongestHold = 0.1f;
// A part whose picture only moves changes by no visible step before it has
// moved a pixel; one slower than a pixel a second still moves each second.
constexpr float kLongestMoveHold = 1.0f;
// A moving part this far on joins a moving part drawn over most of it.
constexpr float kJoiningPixels = 0.5f;

int64_t Area(const KS50::TRect& rect) {
    return int64_t{std::max(rect.Width(), 0)} * std::max(rect.Height(), 0);
}

// Whether at least half of `part`, which shows something, lies inside `other`.
bool MostlyInside(const KS50::TRect& part, const KS50::TRect& other) {
    KS50::TRect overlap;
    overlap.Intersect(part, other);
    return Area(part) > 0 && 2 * Area(overlap) >= Area(part);
}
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
        part.moves = step > 0.0f && room.GetPartMovingRect(index, part.rect);
        part.ranNow = false;
        const float longest = part.moves ? kLongestMoveHold : kLongestHold;
        if (part.pixels >= kPixel || part.seconds >= longest) Run(room, index);
    }
    for (size_t index = 0; index < m_parts.size(); ++index) {
        const Part& part = m_parts[index];
        if (part.moves && !part.ranNow && part.pixels >= kJoiningPixels && JoinsARun(part))
            Run(room, index);
    }
    return m_ran;
}

bool HeldUpdates::JoinsARun(const Part& part) const {
    return std::any_of(m_parts.begin(), m_parts.end(), [&](const Part& other) {
        return other.ranNow && other.moves && &other != &part &&
               MostlyInside(part.rect, other.rect);
    });
}

void HeldUpdates::Run(TRoom& room, size_t index) {
    Part& part = m_parts[index];
    for (const float seconds : part.held)
        room.UpdatePart(index, seconds);
    part.held.clear();
    part.pixels = part.seconds = 0.0f;
    part.ranNow = m_ran = true;
}

size_t HeldUpdates::GetHeldCount(size_t part) const {
    return part < m_parts.size() ? m_parts[part].held.size() : 0;
}
