#pragma once
// Whether a frame drew what the frame before it drew. The device notes every
// call that shapes the picture, in order, and marks content that changes
// behind an unchanged handle (a texture upload); the frame pacer uses the
// answer to slow down while the screen stands still.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

class FramePicture {
public:
    // The one the main thread's device notes into.
    static FramePicture& Get();

    void NoteBytes(const void* bytes, size_t size);
    // A call's arguments, each as its bytes.
    template <class... T> void Note(const T&... values) {
        static_assert((std::is_trivially_copyable_v<T> && ...));
        (NoteBytes(&values, sizeof values), ...);
    }
    void NoteChanged() { m_changed = true; }

    // Ends the frame: true when it noted the same calls as the frame before
    // and nothing changed behind them.
    bool EndFrame();

private:
    static constexpr uint64_t kSeed = 0xcbf29ce484222325ull;
    uint64_t m_hash = kSeed;
    uint64_t m_lastHash = 0;
    bool m_changed = true; // the first frame is new
};

} // namespace platform
