#pragma once
// A texture whose pixels are texture data of its own. For now only what
// render targets, captures and filling need: the texture family comes later.

#include <memory>

#include "engine/render/dxtexturedata.h"
#include "engine/render/texture.h"

namespace KS50 {

class TSurfaceTexture : public TTexture {
public:
    // `flags` as the texture data's (TDxTextureData::kRenderTarget).
    static std::shared_ptr<TSurfaceTexture> Create(int32_t width, int32_t height, uint32_t flags);

    TSurfaceTexture(int32_t width, int32_t height, uint32_t flags);
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    bool IsRenderTarget() const override {
        return (m_data.GetFlags() & TDxTextureData::kRenderTarget) != 0;
    }
    bool Lock(TColor32*& pixels, int32_t& pitch) override;
    void Unlock() override { m_data.Unlock(); }
    TDxTextureData* GetData() { return &m_data; }

private:
    int32_t m_width, m_height;
    TDxTextureData m_data;
};

} // namespace KS50
