#pragma once
// The device side of a surface texture: the device texture that holds its
// pixels, made in the format, size and pool its flags ask for, with CPU
// access to the pixels as 32-bit values whatever the device format. Every
// device operation holds the renderer's frame mutex, so the loader thread
// may create and fill textures while the main thread draws; the device
// texture keeps a system copy that reaches the device on the main thread,
// and that pictures reloaded from their files let go once it has.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/texturedata.h"
#include "platform/gpu/texture.h"

namespace platform {
struct DeviceCaps;
}

namespace KS50 {

class TDxTextureData : public TTextureData {
public:
    TDxTextureData() = default;
    ~TDxTextureData() override;
    TDxTextureData(const TDxTextureData&) = delete;
    TDxTextureData& operator=(const TDxTextureData&) = delete;

    // Picks the alpha, opaque and render-target formats textures are made in
    // for this device; false when it offers none of one kind.
    static bool ChooseFormats(const platform::DeviceCaps& caps);
    static platform::gpu::Format GetAlphaFormat();
    static platform::gpu::Format GetOpaqueFormat();
    static platform::gpu::Format GetRenderTargetFormat();

    void Release() override;
    void Restore() override;
    bool SetPixels(int32_t width, int32_t height, const TColor32* pixels) override;
    bool Create(int32_t width, int32_t height, bool clear) override;
    void CopyTo(int32_t x, int32_t y, const TRect* rect, const TTextureRef& destination) override;
    void Clear() override;
    bool Lock(TColor32*& pixels, int32_t& pitch, int32_t mode) override;
    void Unlock() override;
    // Brings the device copy up to date now (main thread).
    void PreLoad() override;

    // Main thread: the device texture to bind, made or brought up to date
    // first; 0 when there is none (no texture, a slow one, or no device).
    platform::gpu::TextureHandle GetDeviceTexture();
    int32_t GetLevelCount() const { return m_levelCount; }
    bool HasDeviceTexture() const { return m_texture != nullptr; }

    // The texture layer reloads this picture from its file after a device
    // reset, or its owner fills it again, so the device needs no system copy
    // beside its own once the pixels have reached it (unless the pixels are
    // kept anyway). Holds for a device texture made before the call too.
    void SetReloadedOnRestore();
    bool HasSystemCopy() const { return m_texture && m_texture->HasSystemCopy(); }

private:
    void AllocateSize(int32_t width, int32_t height);
    // Lets the texture's system copy go at its uploads where nothing needs it.
    void DropCopyIfReloaded(platform::gpu::Texture& texture, platform::gpu::Pool pool) const;
    bool LockRenderTarget(TColor32*& pixels, int32_t& pitch);
    bool LockTexture(TColor32*& pixels, int32_t& pitch, int32_t mode);
    // Hands out a locked surface: in place when it holds 32-bit pixels,
    // else converted into the conversion buffer (read unless `fill` is false).
    bool TakeLocked(platform::gpu::Texture& surface, const platform::gpu::LockedRect& locked,
                    bool fill, TColor32*& pixels, int32_t& pitch);

    std::unique_ptr<platform::gpu::Texture> m_texture;
    int32_t m_levelCount = 0;
    std::vector<TColor32> m_conversion; // between Lock and Unlock of another format
    bool m_readOnlyLock = false;
    std::unique_ptr<platform::gpu::Texture> m_readBack; // system copy of a render target
    bool m_reloadedOnRestore = false;
};

} // namespace KS50
