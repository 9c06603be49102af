#include "rendererdata.h"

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

} // namespace KS50
