/*
 * Keeps a texture's single level in a system-memory vector and mirrors it into a device object
 * that is made, filled and released lazily. Locks work on the vector, and a writing unlock marks
 * it dirty. GetHandle first releases queued orphans, then makes a new device object when the
 * handle belongs to another device or generation, and uploads the vector while it is dirty. A
 * handle whose maker is not the current device goes into a mutex-guarded orphan list instead of
 * being released.
 */
#include "texture.h"

#include <mutex>

#include "platform/gpu/device.h"

namespace platform::gpu {

namespace {

// Device objects of textures that went on a thread without the device.
struct Orphan {
    // The generation keeps a handle from before a device loss out of ReleaseTexture.
    Device* device;
    uint32_t generation;
    TextureHandle handle;
};
std::mutex g_orphansMutex;
std::vector<Orphan> g_orphans;

// On the main thread: releases the orphans of this device; those of a device
// or context that is gone went with it.
void ReleaseOrphans(Device& device) {
    std::vector<Orphan> orphans;
    {
        const std::lock_guard lock(g_orphansMutex);
        // The list is swapped out so device calls run with the mutex free; every orphan leaves it,
        // and those of other devices or older generations are dropped unreleased.
        orphans.swap(g_orphans);
    }
    for (const Orphan& orphan : orphans)
        if (orphan.device == &device && orphan.generation == device.GetGeneration())
            device.ReleaseTexture(orphan.handle);
}

} // namespace

Result Texture::Create(uint32_t width, uint32_t height, uint32_t usage, Format format, Pool pool,
                       std::unique_ptr<Texture>& texture) {
    texture.reset();
    const bool target = (usage & kUsageRenderTarget) != 0;
    // A render target in any pool but the default one, or a zero side, gives kErrorInvalidCall
    // with texture left empty.
    if (!width || !height || !IsFormatSupported(format, usage) || (target && pool != Pool::Default))
        return kErrorInvalidCall;
    texture.reset(new Texture({format, usage, pool, width, height}));
    return kOk;
}

Texture::Texture(const SurfaceDesc& desc)
    : m_desc(desc), m_bits((desc.usage & kUsageRenderTarget) ? 0 : LevelBytes()) {}

Texture::~Texture() {
    ReleaseDeviceObject();
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc& desc) const {
    if (level) return kErrorInvalidCall;
    desc = m_desc;
    return kOk;
}

Result Texture::LockRect(uint32_t level, LockedRect& locked, uint32_t flags) {
    locked = {};
    const bool dynamic = (m_desc.usage & kUsageDynamic) != 0;
    // Also turns down a second lock before the unlock, and every render target, since Create puts
    // them only in the default pool.
    if (level || m_locked || (m_desc.pool == Pool::Default && !dynamic)) return kErrorInvalidCall;
    if (!HasSystemCopy())
        if (const Result result = ReadBack()) return result;
    m_locked = true;
    m_lockedReadOnly = (flags & kLockReadOnly) != 0;
    // Rows are packed: width 64 at 4 bytes per pixel gives a pitch of 256.
    locked.pitch = static_cast<int32_t>(m_desc.width * BytesPerPixel(m_desc.format));
    locked.bits = m_bits.data();
    return kOk;
}

Result Texture::UnlockRect(uint32_t level) {
    if (level || !m_locked) return kErrorInvalidCall;
    m_locked = false;
    if (!m_lockedReadOnly) m_dirty = true;
    return kOk;
}

bool Texture::IsCurrent(const Device* device) const {
    // A raised generation makes every older handle stale.
    return m_handle && m_device == device && m_generation == device->GetGeneration();
}

size_t Texture::LevelBytes() const {
    return static_cast<size_t>(m_desc.width) * m_desc.height * BytesPerPixel(m_desc.format);
}

Result Texture::ReadBack() {
    Device* device = GetDevice();
    if (!device || !IsCurrent(device)) return kErrorNotAvailable;
    m_bits.resize(LevelBytes());
    const Result result =
        device->ReadTexture(m_handle, m_desc.width, m_desc.height, m_desc.format, m_bits.data());
    // On failure the copy is freed again, so HasSystemCopy stays false and a later lock retries.
    if (result) std::vector<uint8_t>().swap(m_bits);
    return result;
}

Result Texture::GetHandle(TextureHandle& handle) {
    handle = 0;
    Device* device = GetDevice();
    if (!device || m_desc.pool == Pool::SystemMem || m_desc.pool == Pool::Scratch) return kOk;
    ReleaseOrphans(*device);
    const bool target = (m_desc.usage & kUsageRenderTarget) != 0;
    if (!IsCurrent(device)) {
        // A stale handle is only forgotten here, never released.
        m_handle = 0;
        if (!target && !HasSystemCopy()) return kErrorNotAvailable; // nothing to fill it with
        const bool mipmaps = (m_desc.usage & kUsageAutoGenMipmap) != 0;
        if (const Result result = device->CreateTexture(m_desc.width, m_desc.height, m_desc.format,
                                                        mipmaps, m_handle))
            return result;
        m_device = device;
        m_generation = device->GetGeneration();
        // A fresh object of a plain texture is filled from the copy just below; a render target
        // has nothing to upload.
        m_dirty = !target;
    }
    if (m_dirty && !target) {
        if (const Result result = device->UploadTexture(m_handle, -1, m_desc.width, m_desc.height,
                                                        m_desc.format, m_bits.data()))
            return result;
        m_dirty = false;
        // Once the copy is freed, the next lock reads it back from this object.
        if (m_dropAfterUpload) std::vector<uint8_t>().swap(m_bits);
    }
    handle = m_handle;
    return kOk;
}

Result Texture::GetRenderTargetData(Texture& destination) {
    const SurfaceDesc& d = destination.m_desc;
    // Matching size and format means the destination's vector, sized at construction, holds
    // exactly the target's bytes.
    if (!(m_desc.usage & kUsageRenderTarget) || d.pool != Pool::SystemMem ||
        d.width != m_desc.width || d.height != m_desc.height || d.format != m_desc.format)
        return kErrorInvalidCall;
    TextureHandle handle = 0;
    if (const Result result = GetHandle(handle)) return result;
    Device* device = GetDevice();
    if (!device || !handle) return kErrorNoDevice;
    return device->ReadTexture(handle, m_desc.width, m_desc.height, m_desc.format,
                               destination.m_bits.data());
}

void Texture::ReleaseDeviceObject() {
    if (!m_handle) return;
    Device* device = GetDevice();
    // With the same device at a newer generation the handle is just dropped; with another device,
    // or none, it is queued for ReleaseOrphans.
    if (device == m_device) {
        if (IsCurrent(device)) device->ReleaseTexture(m_handle);
    } else {
        const std::lock_guard lock(g_orphansMutex);
        g_orphans.push_back({m_device, m_generation, m_handle});
    }
    m_handle = 0;
    m_dirty = true; // the next device object is filled from the system copy
}

} // namespace platform::gpu
