/*
 * Decides whether each frame repeats the last one by comparing its calls, place by place, with the
 * keys kept from the last frame. BeginFrame, the NoteCall and NoteChanged calls, and EndFrame must
 * come in that order on one thread. EndFrame then tells the holder to drop, draw in parts or draw
 * whole.
 */
#include "platform/frame/framepicture.h"

#include <functional>
#include <string_view>
#include <utility>

namespace platform {

void CallKey::AddBytes(const void* bytes, size_t size) {
    // Each argument's bytes are hashed on their own; adding the size keeps a split of the same
    // bytes into other argument sizes from matching.
    const size_t part =
        std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size));
    // Order matters: the same arguments in another order are another call.
    m_hash = (m_hash ^ part) * 0x100000001b3ull + size;
}

FramePicture& FramePicture::Get() {
    static FramePicture picture;
    return picture;
}

void FramePicture::BeginFrame() {
    m_open = true;
    m_calls = 0;
    // A frame can only repeat when nothing changed since the last frame ended.
    m_repeating = !m_changed;
    m_partsPossible = m_partsShown && !m_changed && m_lastComparable;
    m_changedInFrame = false;
    if (m_holder) m_holder->OnBeginFrame();
}

bool FramePicture::NoteCall(const CallKey& key) {
    if (!m_open) {
        m_changed = true;
        return false;
    }
    const size_t place = m_calls++;
    // A match needs the same key at the same place; for example, the third call must equal the
    // last frame's third call.
    if (m_repeating && place < m_keys.size() && m_keys[place] == key.Get()) return true;
    m_repeating = false;
    // From the first differing call on, the kept keys become this frame's own: the last frame's
    // tail from this place is dropped.
    m_keys.resize(place);
    m_keys.push_back(key.Get());
    return false;
}

void FramePicture::NoteChanged() {
    m_changed = true;
    if (!m_open) return;
    // What the frame drew so far may not be what its calls say.
    m_changedInFrame = true;
    m_partsPossible = false;
    if (!m_repeating) return;
    m_repeating = false;
    m_keys.resize(m_calls);
}

void FramePicture::NoteRefilled() {
    // Calls before it may have drawn the content as it was.
    if (m_open && m_calls > 0) m_refilledAfterCalls = true;
    NoteChanged();
}

bool FramePicture::EndFrame() {
    if (!m_open) return false;
    // A frame that made only the first two of the last frame's three calls repeated so far but is
    // not the same picture.
    bool same = m_repeating && m_calls == m_keys.size();
    m_keys.resize(m_calls);
    m_parts.clear();
    if (m_holder) {
        if (same)
            m_holder->DropHeld();
        else if (m_partsPossible && m_holder->DrawHeldParts(m_parts))
            same = m_parts.empty();
        else
            m_holder->DrawHeld();
    }
    m_lastComparable = !m_changedInFrame;
    m_open = false;
    // The next frame starts changed only when a texture was refilled after this frame's first
    // call; otherwise it may repeat this one.
    m_changed = std::exchange(m_refilledAfterCalls, false);
    return same;
}

} // namespace platform
