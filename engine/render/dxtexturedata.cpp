/*
 * Holds one device texture with its pixel access. The static formats are chosen once per device
 * and pick the format in Create. AllocateSize pads the size to what the device needs, and the pool
 * follows the flags. Lock hands out 32-bit pixels: the surface itself when it is A8R8G8B8,
 * otherwise a converted copy that Unlock writes back through SetPixels unless the lock was
 * read-only. Render targets are read through a system-memory read-back surface. Each device call
 * takes a TDeviceGuard, and work that can be abortable checks CanUseDevice first.
 */
#include "dxtexturedata.h"

#include <algorithm>
#include <atomic>

#include "engine/base/log.h"
#include "engine/render/deviceguard.h"
#include "engine/render/dxerror.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/surfaceformat.h"
#include "platform/frame/framelayer.h"

namespace KS50 {

namespace gpu = platform::gpu;

namespace {

using enum gpu::Format;

// Chosen at device creation on the main thread, read by every loading thread.
std::atomic<gpu::Format> g_alphaFormat{A8R8G8B8};
std::atomic<gpu::Format> g_opaqueFormat{X8R8G8B8};
std::atomic<gpu::Format> g_targetFormat{A8R8G8B8};

// Tried in this order; the first format the device supports wins.
constexpr gpu::Format kAlphaFormats[] = {A8R8G8B8, A8B8G8R8,    A1R5G5B5,   A4R4G4B4,
                                         A8R3G3B2, A2B10G10R10, A2R10G10B10};
constexpr gpu::Format kOpaqueFormats[] = {X8R8G8B8, X8B8G8R8, R8G8B8, R5G6B5, X1R5G5B5, X4R4G4B4};

template <size_t N> gpu::Format FirstSupported(const gpu::Format (&formats)[N], uint32_t usage) {
    for (gpu::Format format : formats)
        if (gpu::IsFormatSupported(format, usage)) return format;
    return Unknown;
}

// Powers of two start at 2: a side of 1 becomes 2.
int32_t NextPowerOfTwo(int32_t size) {
    int32_t power = 2;
    while (power < size)
        power *= 2;
    return power;
}

// The defaults give the caller's file and line to the log. It returns true for any result other
// than kOk.
bool Failed(gpu::Result result, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (result) ReportDxError(result, file, line);
    return result != gpu::kOk;
}

} // namespace

TDxTextureData::~TDxTextureData() {
    // The read-back copy goes before the texture, both under the frame mutex.
    TDeviceGuard guard;
    m_readBack.reset();
    m_texture.reset();
}

bool TDxTextureData::ChooseFormats(const platform::DeviceCaps& caps) {
    g_alphaFormat = FirstSupported(kAlphaFormats, 0);
    g_opaqueFormat = FirstSupported(kOpaqueFormats, 0);
    // The render-target format comes from the alpha list, checked with render-target usage.
    g_targetFormat = FirstSupported(kAlphaFormats, gpu::kUsageRenderTarget);
    // Every image arrives as 32-bit blue, green, red, alpha; the device must take that upload.
    return caps.bgraUpload && g_alphaFormat != Unknown && g_opaqueFormat != Unknown &&
           g_targetFormat != Unknown;
}

gpu::Format TDxTextureData::GetAlphaFormat() {
    return g_alphaFormat;
}

gpu::Format TDxTextureData::GetOpaqueFormat() {
    return g_opaqueFormat;
}

gpu::Format TDxTextureData::GetRenderTargetFormat() {
    return g_targetFormat;
}

// A managed texture keeps its system copy, as the managed pool does, so its
// pixels come back at the next bind; the others, and a picture whose copy
// went, start over at the restore.
void TDxTextureData::Release() {
    TDeviceGuard guard;
    m_readBack.reset();
    gpu::SurfaceDesc desc;
    // A zero from GetLevelDesc means success here, so a failed query leads to the reset branch.
    if (HasSystemCopy() && !m_texture->GetLevelDesc(0, desc) && desc.pool == gpu::Pool::Managed)
        m_texture->ReleaseDeviceObject();
    else
        m_texture.reset();
}

void TDxTextureData::Restore() {
    // A texture loaded from a named file without kKeepPixels is left for reloading; nameless or
    // pixel-keeping ones are rebuilt here.
    if (!name.IsEmpty() && !(flags & kKeepPixels)) return; // the texture layer reloads the file
    // Only a texture that was reset is created again; a managed one kept its object and only needs
    // the pixels.
    if (!m_texture && !Create(width, height, true)) {
        WriteLog(KString::Printf("TDxTextureData::Restore: Failed to restore %dx%d texture (%d,%d)",
                                 width, height, allocWidth, allocHeight));
        if (TRendererImpl* impl = TRendererImpl::Instance())
            impl->SetOption("failure", "texture:create");
        return;
    }
    if ((flags & kKeepPixels) && keptPixels) SetPixels(width, height, keptPixels);
}

bool TDxTextureData::SetPixels(int32_t imageWidth, int32_t imageHeight, const TColor32* pixels) {
    TDeviceGuard guard;
    if (!m_texture || !guard.CanUseDevice()) return false;
    gpu::LockedRect locked;
    // A dynamic texture discards its old contents, because the whole image is written.
    const uint32_t lockFlags = (flags & kDynamic) ? gpu::kLockDiscard : 0;
    if (Failed(m_texture->LockRect(0, locked, lockFlags))) return false;
    gpu::SurfaceDesc desc;
    // A failed query is only logged; the write still goes ahead with the locked rect.
    Failed(m_texture->GetLevelDesc(0, desc));
    const bool written =
        WriteSurface(locked, desc, imageWidth, imageHeight, (flags & kAlpha) != 0, pixels);
    // A failed unlock returns false even when the write succeeded.
    if (Failed(m_texture->UnlockRect(0))) return false;
    return written;
}

void TDxTextureData::AllocateSize(int32_t imageWidth, int32_t imageHeight) {
    width = allocWidth = imageWidth;
    height = allocHeight = imageHeight;
    // Scratch textures (kSlow) keep the exact image size.
    if (flags & kSlow) return;
    // Example: 100 by 30 becomes 128 by 32 for power-of-two devices, and 128 by 128 if squares are
    // needed too.
    if (TRendererImpl::DeviceNeedsPow2Textures()) {
        allocWidth = NextPowerOfTwo(allocWidth);
        allocHeight = NextPowerOfTwo(allocHeight);
    }
    if (allocWidth != allocHeight && TRendererImpl::DeviceNeedsSquareTextures())
        allocWidth = allocHeight = std::max(allocWidth, allocHeight);
}

// A texture is made in system memory whether or not the device is there: it
// reaches the device at its first bind, so there is nothing to wait for.
bool TDxTextureData::Create(int32_t imageWidth, int32_t imageHeight, bool clear) {
    AllocateSize(imageWidth, imageHeight);
    const bool target = (flags & kRenderTarget) != 0;
    // A render target is never dynamic, whatever its flags.
    const bool dynamic = !target && (flags & kDynamic);
    const gpu::Format format = target             ? GetRenderTargetFormat()
                               : (flags & kAlpha) ? GetAlphaFormat()
                                                  : GetOpaqueFormat();
    uint32_t usage = (flags & kMipmap) ? gpu::kUsageAutoGenMipmap : 0;
    if (target) usage |= gpu::kUsageRenderTarget;
    if (dynamic) usage |= gpu::kUsageDynamic;
    const gpu::Pool pool = (flags & kSlow)       ? gpu::Pool::Scratch
                           : (target || dynamic) ? gpu::Pool::Default
                                                 : gpu::Pool::Managed;
    {
        TDeviceGuard guard;
        std::unique_ptr<gpu::Texture> texture;
        if (Failed(gpu::Texture::Create(static_cast<uint32_t>(allocWidth),
                                        static_cast<uint32_t>(allocHeight), usage, format, pool,
                                        texture)))
            return false;
        // Applied to the new texture before it replaces the old one, so a texture created after
        // SetReloadedOnRestore drops its copy too.
        DropCopyIfReloaded(*texture, pool);
        // The read-back copy matched the old texture, so it is rebuilt at the next lock.
        m_readBack.reset();
        m_texture = std::move(texture);
        m_levelCount = static_cast<int32_t>(m_texture->GetLevelCount());
    }
    // Render targets are skipped here, as in Clear.
    if (clear && !target) Clear();
    return true;
}

void TDxTextureData::CopyTo(int32_t x, int32_t y, const TRect* rect,
                            const TTextureRef& destination) {
    if (!destination) return;
    TDeviceGuard guard;
    if (!guard.CanUseDevice()) return;
    TColor32* source = nullptr;
    TColor32* target = nullptr;
    int32_t sourcePitch = 0, targetPitch = 0;
    // Mode 1 locks the source read-only; mode 0 locks the destination read-write, so pixels
    // outside the copied rect stay.
    if (!Lock(source, sourcePitch, 1)) return;
    if (destination->Lock(target, targetPitch, 0)) {
        const TRect r = rect ? *rect : TRect{0, 0, width, height};
        // Example: rect left 2, top 3 with x 10, y 20 puts source texel (2,3) at (10,20) in the
        // destination.
        for (int32_t j = r.top; j < r.bottom; ++j)
            for (int32_t i = r.left; i < r.right; ++i)
                target[(j - r.top + y) * targetPitch + (i - r.left + x)] =
                    source[j * sourcePitch + i];
        destination->Unlock();
    }
    Unlock();
}

void TDxTextureData::Clear() {
    if (!m_texture || (flags & kRenderTarget)) return;
    TDeviceGuard guard;
    if (!guard.CanUseDevice()) return;
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    // Mode 2 is write-only, so a converted lock starts from default pixels without reading the
    // surface.
    if (!Lock(pixels, pitch, 2)) {
        WriteLog("TDxTextureData::Clear failed to lock");
        return;
    }
    // Only the image's width by height is cleared; the padding that AllocateSize adds is left.
    for (int32_t row = 0; row < height; ++row)
        std::fill_n(pixels + static_cast<size_t>(row) * pitch, width, TColor32());
    Unlock();
}

bool TDxTextureData::Lock(TColor32*& pixels, int32_t& pitch, int32_t mode) {
    pixels = nullptr;
    pitch = 0;
    if (!m_texture) return false;
    gpu::SurfaceDesc desc;
    if (Failed(m_texture->GetLevelDesc(0, desc))) return false;
    // Reset on each lock; the lock paths set it again for read-only access.
    m_readOnlyLock = false;
    // Render targets ignore the mode and are always locked read-only.
    return (flags & kRenderTarget) ? LockRenderTarget(pixels, pitch)
                                   : LockTexture(pixels, pitch, mode);
}

// The device copy is read back into a system-memory surface made at the first lock.
bool TDxTextureData::LockRenderTarget(TColor32*& pixels, int32_t& pitch) {
    gpu::SurfaceDesc desc;
    m_texture->GetLevelDesc(0, desc);
    // The read-back surface is made once, with level 0's size and format, and reused by later
    // locks.
    if (!m_readBack && Failed(gpu::Texture::Create(desc.width, desc.height, 0, desc.format,
                                                   gpu::Pool::SystemMem, m_readBack)))
        return false;
    // Each lock copies the target's current contents into the read-back surface.
    if (Failed(m_texture->GetRenderTargetData(*m_readBack))) return false;
    // Nothing written into the copy can go back into a render target.
    m_readOnlyLock = true;
    TDeviceGuard guard;
    if (!guard.CanUseDevice()) return false;
    gpu::LockedRect locked;
    if (Failed(m_readBack->LockRect(0, locked, 0))) return false;
    return TakeLocked(*m_readBack, locked, true, pixels, pitch);
}

bool TDxTextureData::LockTexture(TColor32*& pixels, int32_t& pitch, int32_t mode) {
    uint32_t lockFlags = 0;
    // Mode 0 reads and writes, 1 only reads, 2 only writes; any other mode fails.
    if (mode == 1) {
        lockFlags = gpu::kLockReadOnly;
        m_readOnlyLock = true;
    } else if (mode == 2) {
        lockFlags = (flags & kDynamic) ? gpu::kLockDiscard : 0;
    } else if (mode != 0) {
        return false;
    }
    gpu::LockedRect locked;
    if (Failed(m_texture->LockRect(0, locked, lockFlags))) return false;
    // A write-only lock (mode 2) skips reading the surface into the conversion copy.
    return TakeLocked(*m_texture, locked, mode != 2, pixels, pitch);
}

bool TDxTextureData::TakeLocked(gpu::Texture& surface, const gpu::LockedRect& locked, bool fill,
                                TColor32*& pixels, int32_t& pitch) {
    gpu::SurfaceDesc desc;
    surface.GetLevelDesc(0, desc);
    // Direct access: the surface stays locked until Unlock, and the pitch goes from bytes to
    // pixels, so 512 bytes become 128.
    if (desc.format == A8R8G8B8) {
        pixels = reinterpret_cast<TColor32*>(locked.bits);
        pitch = locked.pitch / 4;
        return true;
    }
    const auto levelWidth = static_cast<int32_t>(desc.width);
    // Covers all of level 0, padding included, so Unlock can write the whole level back.
    m_conversion.assign(static_cast<size_t>(desc.width) * desc.height, TColor32());
    if (fill && !ExtractSurface(desc, levelWidth, static_cast<int32_t>(desc.height),
                                (flags & kAlpha) != 0, m_conversion.data(), locked)) {
        // On a failed extraction the surface is unlocked and no pixels are handed out.
        surface.UnlockRect(0);
        m_conversion = {};
        return false;
    }
    // A converted lock releases the surface at once; the caller works only on the copy.
    Failed(surface.UnlockRect(0));
    pixels = m_conversion.data();
    pitch = levelWidth;
    return true;
}

void TDxTextureData::Unlock() {
    // A converted lock writes back by relocking through SetPixels, unless the lock was read-only
    // or there is no texture.
    if (!m_conversion.empty()) {
        gpu::SurfaceDesc desc;
        if (m_texture && !m_readOnlyLock && !Failed(m_texture->GetLevelDesc(0, desc)))
            SetPixels(static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height),
                      m_conversion.data());
        m_conversion = {};
        return;
    }
    // A read-back surface exists only for render targets, so it is the one their lock left locked.
    gpu::Texture* surface = m_readBack ? m_readBack.get() : m_texture.get();
    if (surface) Failed(surface->UnlockRect(0));
}

void TDxTextureData::PreLoad() {
    GetDeviceTexture();
}

void TDxTextureData::SetReloadedOnRestore() {
    TDeviceGuard guard;
    // The flag is set first, so later calls to Create drop the copy as well; an existing texture
    // drops it now.
    m_reloadedOnRestore = true;
    gpu::SurfaceDesc desc;
    if (m_texture && !m_texture->GetLevelDesc(0, desc)) DropCopyIfReloaded(*m_texture, desc.pool);
}

void TDxTextureData::DropCopyIfReloaded(gpu::Texture& texture, gpu::Pool pool) const {
    // Only a managed texture that is reloaded on restore and does not keep its pixels gives up its
    // system copy after upload.
    if (m_reloadedOnRestore && pool == gpu::Pool::Managed && !(flags & kKeepPixels))
        texture.DropSystemCopyAfterUpload();
}

gpu::TextureHandle TDxTextureData::GetDeviceTexture() {
    TDeviceGuard guard;
    gpu::TextureHandle handle = 0;
    // The handle stays 0 when there is no texture or the query fails.
    if (m_texture) Failed(m_texture->GetHandle(handle));
    return handle;
}

} // namespace KS50
