#include "platform/frame/framepicture.h"

#include <functional>
#include <string_view>

namespace platform {

FramePicture& FramePicture::Get() {
    static FramePicture picture;
    return picture;
}

void FramePicture::NoteBytes(const void* bytes, size_t size) {
    const size_t part =
        std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size));
    // Order matters: the same calls in another order draw another picture.
    m_hash = (m_hash ^ part) * 0x100000001b3ull + size;
}

bool FramePicture::EndFrame() {
    const bool same = !m_changed && m_hash == m_lastHash;
    m_lastHash = m_hash;
    m_hash = kSeed;
    m_changed = false;
    return same;
}

} // namespace platform
