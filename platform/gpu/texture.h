#pragma once
// A texture of the device. Its one level is kept in system memory in the
// texture's own format, where any thread may lock it (the caller serialises
// the locks); the device object is made from that copy on the main thread
// when the texture is next bound, and refreshed there after every writing
// unlock. So no thread but the main one ever calls the device for a texture.
// A picture that comes back from elsewhere after a device loss may let its
// system copy go once the device holds it; a lock then reads it back. Render
// targets keep their pixels on the device only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/errors.h"
#include "platform/gpu/textureformat.h"
#include "platform/gpu/types.h"

namespace platform::gpu {

class Device;

// Lock flags.
constexpr uint32_t kLockReadOnly = 0x10;
constexpr uint32_t kLockDiscard = 0x2000;

struct SurfaceDesc {
    Format format = Format::Unknown;
    uint32_t usage = 0;
    Pool pool = Pool::Managed;
    uint32_t width = 0, height = 0;
};

struct LockedRect {
    int32_t pitch = 0; // bytes from one row to the next
    uint8_t* bits = nullptr;
};

class Texture {
public:
    // kErrorInvalidCall for an empty size, a format or usage the device does
    // not take, or a render target outside the default pool.
    static Result Create(uint32_t width, uint32_t height, uint32_t usage, Format format, Pool pool,
                         std::unique_ptr<Texture>& texture);
    // The device object goes at once on the main thread, else at the next bind there.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Mipmaps are the device's own: there is one level to lock.
    uint32_t GetLevelCount() const { return 1; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& desc) const;
    // Render targets are not lockable; a read-only lock leaves the device copy
    // as it is. A texture whose system copy went reads it back from its device
    // object first: on the main thread only (kErrorNotAvailable elsewhere, or
    // when the object is gone too).
    Result LockRect(uint32_t level, LockedRect& locked, uint32_t flags);
    Result UnlockRect(uint32_t level);

    // From now on, every upload to the device object frees the system copy.
    // Only for pictures that the caller can fill again after a device loss.
    void DropSystemCopyAfterUpload() { m_dropAfterUpload = true; }
    bool HasSystemCopy() const { return !m_bits.empty(); }

    // Main thread: the device object, made or brought up to date from the
    // system copy first; 0 without a device or for a system-memory texture,
    // and with kErrorNotAvailable when neither the object nor the copy is left.
    Result GetHandle(TextureHandle& handle);
    // Main thread: a render target's pixels into a system-memory texture of
    // the same size and format.
    Result GetRenderTargetData(Texture& destination);
    // Drops the device object; the system copy stays and fills a new one at
    // the next bind (the pixels of a render target, or of a texture without
    // its copy, are lost).
    void ReleaseDeviceObject();

private:
    Texture(const SurfaceDesc& desc);
    bool IsCurrent(const Device* device) const;
    size_t LevelBytes() const;
    // Main thread: the device object's pixels into a new system copy.
    Result ReadBack();

    SurfaceDesc m_desc;
    std::vector<uint8_t> m_bits;
    bool m_locked = false;
    bool m_lockedReadOnly = false;
    bool m_dirty = true; // the device copy is older than the system copy
    bool m_dropAfterUpload = false;
    TextureHandle m_handle = 0;
    Device* m_device = nullptr; // the device that made the handle
    uint32_t m_generation = 0;  // and its generation then
};

} // namespace platform::gpu
