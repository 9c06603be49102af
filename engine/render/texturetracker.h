#pragma once
// Measures per frame how much texture data a card with the "virtualvram"
// budget would have to upload: a simulated cache of that many bytes, least
// recently used textures leaving first. Nothing leaves the real device; the
// tracker holds weak references only and never keeps a texture alive.

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "engine/render/texture.h"

namespace KS50 {

class TTextureTracker {
public:
    virtual ~TTextureTracker() = default;
    // Made on first use.
    static TTextureTracker* Instance();

    // Starts a frame's count; a changed budget forgets every texture first.
    virtual void BeginFrame();
    // Records that a draw used the texture: one not in the simulated cache
    // counts its size as uploaded and pushes out the least recently used.
    virtual void Touch(const TTextureRef& texture);
    // Bytes counted as uploaded since BeginFrame.
    virtual int32_t GetFrameThrash() const { return m_frameThrash; }
    // Forgets every texture; the budget and the frame's count stay.
    virtual void Reset();

    // The texture whose memory a draw really uses: a surface texture itself,
    // an animated texture's current frame, a proxy's target; else empty.
    static TTextureRef ResolveTexture(const TTextureRef& texture);
    // 4 × the surface size for a surface texture; 0 for anything else.
    static int32_t TextureBytes(const TTextureRef& texture);

private:
    struct TEntry {
        std::weak_ptr<TTexture> texture;
        int32_t size;
    };
    using TRecency = std::list<TEntry>;

    TRecency m_recency; // least recently used first
    std::map<std::weak_ptr<TTexture>, TRecency::iterator, std::owner_less<>> m_index;
    int32_t m_bytesInUse = 0;
    int32_t m_budget = 0;
    int32_t m_frameThrash = 0;
};

} // namespace KS50
