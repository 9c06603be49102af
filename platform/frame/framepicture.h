#pragma once
// Whether a frame draws what the last frame drew, decided before it is drawn.
// The device notes every call that shapes the picture, in order, as a key of
// the call and its arguments, and marks content that changes behind an
// unchanged handle (a texture upload). While the open frame repeats the last
// one call for call, the device holds its calls back; a frame that repeats the
// last whole is neither drawn nor presented, so the screen keeps the last
// picture. The frame pacer also slows down while the picture stands still.
// Where the screen can show a part of a frame, the device holds every call of
// the frame, and one that changes only parts of the last picture draws and
// shows only those parts.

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

// A rectangle of the screen's pixels, rows from the top; right and bottom
// lie outside.
struct FramePart {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const FramePart&) const = default;
};

// Keeps the calls of a repeating frame back until the frame is decided.
class FrameHolder {
public:
    virtual ~FrameHolder() = default;
    // A frame opens.
    virtual void OnBeginFrame() {}
    // Makes the calls held back, in order.
    virtual void DrawHeld() = 0;
    // Forgets them: they would draw the picture the screen shows already.
    virtual void DropHeld() = 0;
    // Draws of the held calls only the parts of the screen where the picture
    // differs from the last frame's, and appends them to `parts` (none when
    // nothing differs). False when it cannot tell them; nothing is drawn then.
    virtual bool DrawHeldParts(std::vector<FramePart>& parts) {
        (void)parts;
        return false;
    }
};

class FramePicture {
public:
    // The one the main thread's device notes into.
    static FramePicture& Get();

    // Answers the holder it replaces.
    FrameHolder* SetHolder(FrameHolder* holder) { return std::exchange(m_holder, holder); }
    // Whether the screen can show a part of a frame alone.
    void SetPartsShown(bool shown) { m_partsShown = shown; }
    // Opens a frame: its calls are compared with the last frame's.
    void BeginFrame();
    bool IsOpen() const { return m_open; }
    // True while the open frame may still be drawn in parts: the screen can
    // show parts, it shows the last frame's picture and nothing changed since.
    bool MayDrawParts() const { return m_open && m_partsPossible; }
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
    // Ends the frame: true when it shows the last frame's picture (it
    // repeated the last frame whole, or changed none of its pixels). The
    // holder drops the calls it held then, and draws them otherwise, in parts
    // where it can. False when no frame is open.
    bool EndFrame();
    // The parts the frame ended last drew; empty when it drew the whole
    // picture or nothing.
    const std::vector<FramePart>& GetParts() const { return m_parts; }

private:
    FrameHolder* m_holder = nullptr;
    // The last frame's keys; while a frame differs, its own from the place it differs.
    std::vector<uint64_t> m_keys;
    size_t m_calls = 0; // noted in the open frame
    bool m_open = false;
    bool m_repeating = false;
    bool m_changed = true;             // the first frame is new
    bool m_refilledAfterCalls = false; // in the open frame, after its first call
    bool m_partsShown = false;
    bool m_partsPossible = false;
    bool m_changedInFrame = false;
    bool m_lastComparable = false; // the last frame's picture is on the screen as its calls drew it
    std::vector<FramePart> m_parts;
};

} // namespace platform
