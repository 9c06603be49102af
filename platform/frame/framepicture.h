#pragma once
// Whether a frame draws what the last frame drew, decided before it is drawn.
// The device notes every call that shapes the picture, in order, as a key of
// the call and its arguments, and marks content that changes behind an
// unchanged handle (a texture upload). While the open frame repeats the last
// one call for call, the device holds its calls back; a frame that repeats the
// last whole is neither drawn nor presented, so the screen keeps the last
// picture. The frame pacer also slows down while the picture stands still.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// A call's key: the bytes of its kind and arguments, in order.
class CallKey {
public:
    template <class... T> explicit CallKey(const T&... values) {
        static_assert((std::is_trivially_copyable_v<T> && ...));
        (AddBytes(&values, sizeof values), ...);
    }
    void AddBytes(const void* bytes, size_t size);
    uint64_t Get() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

// Keeps the calls of a repeating frame back until the frame is decided.
class FrameHolder {
public:
    virtual ~FrameHolder() = default;
    // Makes the calls held back, in order.
    virtual void DrawHeld() = 0;
    // Forgets them: they would draw the picture the screen shows already.
    virtual void DropHeld() = 0;
};

class FramePicture {
public:
    // The one the main thread's device notes into.
    static FramePicture& Get();

    // Answers the holder it replaces.
    FrameHolder* SetHolder(FrameHolder* holder) { return std::exchange(m_holder, holder); }
    // Opens a frame: its calls are compared with the last frame's.
    void BeginFrame();
    bool IsOpen() const { return m_open; }
    // Notes a call. True while the open frame repeats the last one: this call
    // and every one before it equal the last frame's calls at the same places,
    // and nothing changed. A call made outside a frame changes the picture.
    bool NoteCall(const CallKey& key);
    // The place in the open frame of the call noted last.
    size_t GetCallIndex() const { return m_calls - 1; }
    // Content changed behind unchanged calls, or the screen lost its picture
    // (an expose, a new context): the frame is drawn, and so is the next one
    // when no frame is open.
    void NoteChanged();
    // A texture filled again behind its handle: as NoteChanged, and when the
    // open frame has made calls already, which may have drawn its old content,
    // the next frame is drawn too.
    void NoteRefilled();
    // Ends the frame: true when it repeated the last frame whole. The holder
    // drops the calls it held then, and draws them otherwise. False when no
    // frame is open.
    bool EndFrame();

private:
    FrameHolder* m_holder = nullptr;
    // The last frame's keys; while a frame differs, its own from the place it differs.
    std::vector<uint64_t> m_keys;
    size_t m_calls = 0; // noted in the open frame
    bool m_open = false;
    bool m_repeating = false;
    bool m_changed = true;             // the first frame is new
    bool m_refilledAfterCalls = false; // in the open frame, after its first call
};

} // namespace platform
