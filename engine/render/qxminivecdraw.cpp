/*
 * Holds the single drawer and the output side of its work. DrawShape keys a span cache by the
 * command stream's address plus the phase, scale, stroke, italic and rotation state. A hit replays
 * the recorded spans. A miss reruns Interpret until the edge store is big enough, then
 * scan-converts while recording and closes the record with a level-255 span. Each span is then
 * blended into the locked target's pixels or, with no target, batched as a two-vertex line for the
 * renderer. BeginDraw sets the origin and target; EndDraw flushes and unlocks.
 */
#include "qxminivecdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/effect.h"
#include "engine/render/platformscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/vertexarray.h"

namespace KS50 {

namespace {

constexpr int32_t kInitialEdges = 512;
constexpr int32_t kCacheBuckets = 2039;
// Spans live in fixed blocks of this many, so span i is at slot i % 8192 of block i / 8192, and
// growing the store never moves recorded spans.
constexpr int32_t kSpanBlock = 8192;
constexpr uint8_t kEndOfShape = 255;
constexpr float kVertexZ = 0.1f, kVertexRhw = 0.5f;
constexpr int32_t kLineList = 2;
// Alphas of the end pixels of a calibration span covering 1 to 4 quarters, in 256ths.
constexpr int32_t kEndAlphas[4] = {17, 40, 73, 128};

TQxMiniVecDraw* g_drawer = nullptr;

// Slot 255 and 254 are the two strokes' rows, slot 1 the text fill's.
uint8_t RowOfSlot(int32_t slot) {
    // Every slot other than 1, 254 and 255 maps to row 2, so those slots share one palette row.
    return slot == 255 ? 0 : slot == 254 ? 1 : slot == 1 ? 3 : 2;
}

uint8_t Blend(uint32_t color, uint32_t old, uint32_t alpha) {
    // Alpha-weighted mix: colour 200 over 100 at alpha 128 gives (25600 + 12700) / 255 = 150.
    return static_cast<uint8_t>((color * alpha + old * (255 - alpha)) / 255);
}

} // namespace

TQxMiniVecDraw* TQxMiniVecDraw::Instance() {
    // Made on the first call, and the constructor calibrates, so that call also renders and reads
    // back a test pattern.
    if (!g_drawer) g_drawer = new TQxMiniVecDraw();
    return g_drawer;
}

TQxMiniVecDraw* TQxMiniVecDraw::Existing() {
    return g_drawer;
}

void TQxMiniVecDraw::Destroy() {
    delete g_drawer;
    g_drawer = nullptr;
}

TQxMiniVecDraw::TQxMiniVecDraw()
    : m_vertices(kFullBatch), m_edges(kInitialEdges), m_cacheBuckets(kCacheBuckets) {
    for (TScreenVertex& vertex : m_vertices)
        vertex.z = kVertexZ, vertex.rhw = kVertexRhw;
    for (int32_t slot = 0; slot < 256; ++slot)
        m_slotRow[slot] = RowOfSlot(slot);
    // Must come after the slot-row table is filled, because calibration calls SetColor and reads
    // m_slotRow.
    CalibrateText();
}

TQxMiniVecDraw::~TQxMiniVecDraw() {
    if (m_target && m_pixels) m_target->Unlock();
}

bool TQxMiniVecDraw::BeginDraw(float x, float y, const TTextureRef& target) {
    m_originX = static_cast<int32_t>(x), m_originY = static_cast<int32_t>(y);
    // The quarter-pixel phase of the fractional part: x = 10.6 gives origin 10, and fmod(42.4, 4)
    // = 2.4 gives phase 2.
    m_phaseX = static_cast<int32_t>(std::fmod(x * 4.0f, 4.0f));
    m_phaseY = static_cast<int32_t>(std::fmod(y * 4.0f, 4.0f));
    if (!target)
        if (TRenderer* renderer = TRenderer::Existing())
            renderer->GetDefault2dEffect()->SetTexture(TTextureRef());
    if (target == m_target) return true;
    EndDraw();
    m_target = target;
    // A target that cannot be locked drops its spans.
    if (target && target->Lock(m_pixels, m_pitch, 0) && m_clearTarget)
        std::fill_n(m_pixels, static_cast<size_t>(m_pitch) * target->GetHeight(), TColor32());
    return true;
}

void TQxMiniVecDraw::SetColor(int32_t slot, const TColor& color, float alpha) {
    if (slot < 0 || slot > 255) return;
    const TColor32 packed(color);
    const int32_t m = std::clamp(static_cast<int32_t>(packed.GetAlpha() * alpha), 0, 255);
    auto withAlpha = [&packed](int32_t a) {
        return TColor32(packed.GetRed(), packed.GetGreen(), packed.GetBlue(), a);
    };
    auto& row = m_palette[m_slotRow[slot]];
    for (int32_t k = 0; k < kPaletteSize; ++k)
        row[k] = withAlpha(m * (k >= 16 ? 255 : 16 * (k + 1)) / 256);
    for (int32_t k = 0; k < 4; ++k)
        m_endColors[slot][k] = withAlpha(m * kEndAlphas[k] / 256);
}

void TQxMiniVecDraw::DrawShape(const uint8_t* commands, int32_t length, int32_t x, int32_t y) {
    if (!commands || length <= 0) return;
    // Whole pixels of the offset move the shape's pixel origin, and the remaining 0 to 3 quarters
    // become its phase: x = 9 with m_phaseX = 2 gives 11, which is 2 pixels and phase 3.
    x += m_phaseX, y += m_phaseY;
    const Shape shape{commands, length, m_originX + (x >> 2), m_originY + (y >> 2)};
    m_shapePhaseX = x & 3, m_shapePhaseY = y & 3;
    CacheKey key;
    key.stream = reinterpret_cast<uintptr_t>(commands);
    key.phaseX = static_cast<uint8_t>(m_shapePhaseX),
    key.phaseY = static_cast<uint8_t>(m_shapePhaseY);
    key.italic = m_italic;
    key.xScale = m_xScale, key.yScale = m_yScale;
    key.radius0 = m_strokeRadius[0], key.radius1 = m_strokeRadius[1];
    key.cosine = m_cos, key.sine = m_sin;
    if (const CacheEntry* hit = FindCached(key)) {
        ReplaySpans(hit->firstSpan, shape.pixelX, shape.pixelY);
        return;
    }
    // The entry is added before conversion and holds the current span end, where the spans
    // recorded below will start.
    m_cacheBuckets[key.stream % kCacheBuckets].push_back(CacheEntry{key, m_spanEnd});
    ++m_conversions;
    SizeBuckets();
    // False means the edge store filled up and AddEdge doubled it; the whole stream is then
    // interpreted again from its start.
    while (!Interpret(shape)) {
    }
    m_recording = true;
    ScanConvert(shape);
    RecordSpan(Span{0, 0, 0, kEndOfShape, 0});
    m_recording = false;
}

void TQxMiniVecDraw::EndDraw() {
    Flush();
    if (!m_target) return;
    if (m_pixels) m_target->Unlock();
    if (TPlatformScreen* screen = TRendererImpl::GetPlatformScreen()) screen->InvalidateWindows();
    m_target.reset();
    m_pixels = nullptr;
}

// ---- span cache

TQxMiniVecDraw::CacheEntry* TQxMiniVecDraw::FindCached(const CacheKey& key) {
    // memcmp needs a key without padding; the reserved fields stay zero from their initialisers.
    static_assert(sizeof(CacheKey) == 40, "every byte of the key is a field");
    for (CacheEntry& entry : m_cacheBuckets[key.stream % kCacheBuckets])
        if (std::memcmp(&entry.key, &key, sizeof key) == 0) return &entry;
    return nullptr;
}

void TQxMiniVecDraw::ReplaySpans(int32_t first, int32_t pixelX, int32_t pixelY) {
    for (int32_t i = first;; ++i) {
        const Span& span = m_spanBlocks[i / kSpanBlock][i % kSpanBlock];
        if (span.level == kEndOfShape) return;
        EmitSpan(pixelX + span.x0, pixelX + span.x1, pixelY + span.y,
                 m_palette[span.layer][span.level]);
    }
}

void TQxMiniVecDraw::RecordSpan(const Span& span) {
    // A new block is added once every slot is used. Blocks are not released here, so the store
    // grows with each conversion.
    if (m_spanEnd == static_cast<int32_t>(m_spanBlocks.size()) * kSpanBlock)
        m_spanBlocks.push_back(std::make_unique<Span[]>(kSpanBlock));
    m_spanBlocks[m_spanEnd / kSpanBlock][m_spanEnd % kSpanBlock] = span;
    ++m_spanEnd;
}

void TQxMiniVecDraw::OutputSpan(const Shape& shape, const Span& span) {
    // While recording, each span is both stored and drawn, so the first drawing matches later
    // replays.
    if (m_recording) RecordSpan(span);
    EmitSpan(shape.pixelX + span.x0, shape.pixelX + span.x1, shape.pixelY + span.y,
             m_palette[span.layer][span.level]);
}

// ---- output

// Pixels x0 up to x1 (excluded) of row y.
void TQxMiniVecDraw::EmitSpan(int32_t x0, int32_t x1, int32_t y, TColor32 color) {
    if (m_target) {
        WriteTargetSpan(x0, x1, y, color);
        return;
    }
    // The calibrated offsets make the device's line light exactly pixels x0 to x1 - 1 of row y.
    AddLine(static_cast<float>(x0) + m_startOffset, static_cast<float>(x1) + m_endOffset,
            static_cast<float>(y) + m_yOffset, color);
}

void TQxMiniVecDraw::AddLine(float x0, float x1, float y, TColor32 color) {
    TScreenVertex* v = &m_vertices[m_pending];
    v[0].x = x0, v[0].y = y, v[0].color = color;
    v[1].x = x1, v[1].y = y, v[1].color = color;
    m_pending += 2;
    // Flushes when another pair would pass the batch size: with 256, that is after the 128th line.
    // m_vertices holds a full batch, so the smaller batch also fits.
    if (m_pending + 2 > m_batchSize) Flush();
}

void TQxMiniVecDraw::Flush() {
    if (m_pending == 0) return;
    if (TRenderer* renderer = TRenderer::Existing())
        renderer->DrawVertices(kLineList, TVertexArray(m_vertices.data(), m_pending));
    m_pending = 0;
}

void TQxMiniVecDraw::WriteTargetSpan(int32_t x0, int32_t x1, int32_t y, TColor32 color) {
    if (!m_pixels || y < 0 || y >= m_target->GetHeight()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_target->GetWidth());
    const uint32_t s = color.GetAlpha();
    TColor32* row = m_pixels + static_cast<size_t>(y) * m_pitch;
    for (int32_t x = x0; x < x1; ++x) {
        TColor32& pixel = row[x];
        if (m_accumulateAlpha) {
            // Colours are weighted by both alphas, and alpha adds up to at most 255. Red 255 at
            // alpha 100 over red 0 at alpha 100 gives red 127 at alpha 200. A zero span alpha is
            // skipped, so total stays above zero for the divisions.
            const uint32_t old = pixel.GetAlpha(), total = s + old;
            if (s == 0) continue;
            auto mix = [&](uint32_t c, uint32_t o) {
                return static_cast<int32_t>((c * s + o * old) / total);
            };
            pixel = TColor32(mix(color.GetRed(), pixel.GetRed()),
                             mix(color.GetGreen(), pixel.GetGreen()),
                             mix(color.GetBlue(), pixel.GetBlue()),
                             static_cast<int32_t>(std::min<uint32_t>(255, total)));
        } else if (m_replace) {
            pixel = color;
        } else {
            // Blends the colour by the span's alpha and keeps the pixel's own alpha.
            pixel = TColor32(Blend(color.GetRed(), pixel.GetRed(), s),
                             Blend(color.GetGreen(), pixel.GetGreen(), s),
                             Blend(color.GetBlue(), pixel.GetBlue(), s), pixel.GetAlpha());
        }
    }
}

} // namespace KS50
