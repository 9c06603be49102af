/*
 * Simulates a least-recently-used texture cache of "virtualvram" bytes. Touch resolves what a draw
 * uses to a surface texture, moves a known one to the back of m_recency or appends a new one while
 * counting its bytes as uploaded, then drops entries from the front until the total fits. m_index
 * maps each weak reference to its list node, so a known texture moves without a search. BeginFrame
 * zeroes the frame's count and forgets everything when the budget changed.
 */
#include "texturetracker.h"

#include "engine/base/settingsmap.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/proxytexture.h"
#include "engine/render/surfacetexture.h"

namespace KS50 {

TTextureTracker* TTextureTracker::Instance() {
    static TTextureTracker tracker;
    return &tracker;
}

void TTextureTracker::BeginFrame() {
    // Missing or not a number reads as 0.
    const int32_t budget = GetSetting("virtualvram", "0").ToInt();
    if (budget != m_budget) {
        m_budget = budget;
        Reset();
    }
    m_frameThrash = 0;
}

void TTextureTracker::Touch(const TTextureRef& texture) {
    const TTextureRef resolved = ResolveTexture(texture);
    if (!resolved) return;
    if (const auto found = m_index.find(resolved); found != m_index.end()) {
        // Already the most recent, so nothing moves.
        if (std::next(found->second) == m_recency.end()) return;
        m_recency.erase(found->second);
        found->second = m_recency.insert(m_recency.end(), {resolved, TextureBytes(resolved)});
        return;
    }
    const int32_t size = TextureBytes(resolved);
    m_index[resolved] = m_recency.insert(m_recency.end(), {resolved, size});
    m_bytesInUse += size;
    m_frameThrash += size;
    // With a budget of 0 every new texture is pushed out again at once, itself included, so every
    // Touch counts its bytes.
    while (m_bytesInUse > m_budget && !m_recency.empty()) {
        const TEntry& oldest = m_recency.front();
        m_index.erase(oldest.texture);
        m_bytesInUse -= oldest.size;
        m_recency.pop_front();
    }
}

void TTextureTracker::Reset() {
    m_bytesInUse = 0;
    m_recency.clear();
    m_index.clear();
}

TTextureRef TTextureTracker::ResolveTexture(const TTextureRef& texture) {
    TTextureRef resolved = texture;
    // Animated first, then proxy, one step each: a proxy behind an animated frame resolves, while
    // an animated texture behind a proxy gives empty.
    if (resolved && resolved->IsA(TAnimatedTexture::ClassId()))
        resolved = static_cast<const TAnimatedTexture&>(*resolved).GetCurrentFrameTexture();
    if (resolved && resolved->IsA(TProxyTexture::ClassId()))
        resolved = static_cast<const TProxyTexture&>(*resolved).GetTarget();
    if (resolved && resolved->IsA(TSurfaceTexture::ClassId())) return resolved;
    return TTextureRef();
}

int32_t TTextureTracker::TextureBytes(const TTextureRef& texture) {
    if (!texture || !texture->IsA(TSurfaceTexture::ClassId())) return 0;
    auto& data = *static_cast<TSurfaceTexture&>(*texture).GetData();
    // The allocated surface at 4 bytes a pixel: 256 × 128 gives 131072.
    return 4 * data.allocWidth * data.allocHeight;
}

} // namespace KS50
