// Feeds arbitrary bytes to the ".mvec" reader and draws every glyph it
// accepts into a texture's pixels; the same bytes also go to the rasteriser
// as one shape command stream.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/minivecfont.h"
#include "engine/render/qxminivecdraw.h"
#include "tests/support/stubtexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace KS50;
    static const TTextureRef target = testsupport::BlankSurface(64, 64);
    static uint32_t runs = 0;
    // The span cache is keyed by stream address, which freed inputs hand on:
    // a scale of its own per run makes every walk happen, and a new drawer
    // every 256 runs bounds the cache.
    if (++runs % 256 == 0) TQxMiniVecDraw::Destroy();
    TQxMiniVecDraw* drawer = TQxMiniVecDraw::Instance();
    const TMiniVecFont font(std::vector<uint8_t>(data, data + size));
    drawer->m_xScale = drawer->m_yScale = 1.0f + static_cast<float>(runs % 256) / 64.0f;
    drawer->m_strokeRadius = {size % 2 ? 1.0f : 0.0f, 0.0f};
    drawer->BeginDraw(32.0f, 32.0f, target);
    for (int32_t i = 0; i < font.GetGlyphCount(); ++i)
        drawer->DrawShape(font.GetGlyphOutline(i), font.GetGlyphOutlineSize(i), 0, 0);
    // A copy of exactly the bytes, so a read past them is caught.
    const std::vector<uint8_t> stream(data, data + size);
    drawer->DrawShape(stream.data(), static_cast<int32_t>(stream.size()), 1, 2);
    drawer->EndDraw();
    return 0;
}
