#include "rendererdata.h"

#include "engine/render/animatedtexture.h"
#include "engine/render/proxytexture.h"

namespace KS50 {

namespace {
TRendererData* g_data = nullptr;
} // namespace

TRendererData::TRendererData() {
    g_data = this;
}

// The overlay and the cache go first, before the record stops being reachable.
TRendererData::~TRendererData() {
    overlayText.reset();
    drawCache.reset();
    if (g_data == this) g_data = nullptr;
}

TRendererData* TRendererData::Instance() {
    return g_data;
}

TTextureRef TRendererData::SetTexture(TTextureRef t) {
    if (t && t->GetLoadState() == 0) t->LoadNow();
    if (t && t->IsSlow()) t.reset();
    if (t == texture) return t;
    TProxyTexture* proxy = dynamic_cast<TProxyTexture*>(t.get());
    if (const auto* animated = dynamic_cast<TAnimatedTexture*>(t.get())) {
        // Frames are proxies of the sheet.
        t = animated->GetCurrentFrameTexture();
        proxy = dynamic_cast<TProxyTexture*>(t.get());
        if (!proxy) t.reset();
    }
    if (!proxy || proxy->GetTarget() != boundTexture) {
        drawCache->Flush();
        boundTexture = proxy ? proxy->GetTarget() : t;
    }
    texture = t;
    return t;
}

} // namespace KS50
