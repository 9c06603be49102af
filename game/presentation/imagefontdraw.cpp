// Laying a line of text out into the shared glyph quads and drawing them in
// order.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/presentation/glyphquads.h"
#include "game/presentation/imagefont.h"
#include "game/objects/staticimage.h"

using KS50::TColor32;

namespace {

// The colour used when none is given. With white, each glyph channel is its layer's multiply plus
// add, capped at 255.
constexpr TColor32 kWhite = 0xFFFFFFFFu;

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// NaN gives 0, and the ±9e15 clamp keeps the value inside int64 range for the cast.
int64_t Trunc(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(std::trunc(std::clamp(value, -9.0e15, 9.0e15)));
}

// Mult 200, text 255, add 100 gives 255. Mult 255, text 128, add 0 gives 128.
int32_t Channel(uint8_t mult, uint8_t text, uint8_t add) {
    return std::min(255, mult * text / 255 + add);
}

TColor32 GlyphColour(const FontLayer& layer, TColor32 text) {
    const TColor32 m = layer.colourMult, a = layer.colourAdd;
    return TColor32(Channel(m.GetRed(), text.GetRed(), a.GetRed()),
                    Channel(m.GetGreen(), text.GetGreen(), a.GetGreen()),
                    Channel(m.GetBlue(), text.GetBlue(), a.GetBlue()),
                    Channel(m.GetAlpha(), text.GetAlpha(), a.GetAlpha()));
}

// The layer's draw scale: 1 draws it at its own pixel size.
double DrawScale(const FontLayer& layer, int32_t pointSize, float scale) {
    // Point size 24, layer size 12 and scale 0.5 give 1.0, which QueueCharacter then treats as
    // unscaled.
    if (layer.pointSize == 0) return scale;
    return static_cast<double>(pointSize) / layer.pointSize * scale;
}

void DrawQuad(const GlyphQuad& quad) {
    // A quad whose texture reference is null or tests false draws nothing.
    if (!quad.texture || !*quad.texture) return;
    // A fresh image per quad, so no setting carries over from the previous quad; the scale is set
    // only when it is not 1.
    StaticImage image;
    image.SetTexture(*quad.texture);
    image.SetSourceRectXYWH(quad.srcX, quad.srcY, quad.srcWidth, quad.srcHeight);
    image.SetPosition(quad.x, quad.y, false);
    if (quad.scale != 1.0f) image.SetScale(quad.scale);
    const KS50::TColor colour(quad.colour);
    image.draw.red = colour.r;
    image.draw.green = colour.g;
    image.draw.blue = colour.b;
    image.draw.fourth = colour.a;
    image.alpha = colour.a;
    image.Draw(1.0f);
}

} // namespace

int64_t ImageFont::QueueCharacter(int64_t pen, int32_t y, int32_t code, int32_t next,
                                  TColor32 colour, std::vector<GlyphRect>* outQuads) {
    GlyphQuadBuffer& quads = SharedGlyphQuads();
    // The pen ends at the furthest point any layer reaches, so the widest layer sets the advance,
    // and it never ends before the pen it was given.
    int64_t furthest = pen;
    for (const auto& active : activeLayers) {
        const FontLayer& layer = *active->layer;
        const GlyphPage* page = layer.GetGlyphPage(code >> 8);
        if (!page) continue;
        const CharData& glyph = (*page)[code & 255];
        const double s = DrawScale(layer, pointSize, scale);
        // Unlike measuring, the kerning for the next character is added to this character's
        // advance.
        const int64_t kerning = next ? int64_t{glyph.KerningBefore(next)} + layer.spacing : 0;
        int64_t x = 0, top = 0, advance = 0, extra = 0;
        // At scale 1 the sums stay exact integers; otherwise each length is scaled and truncated.
        // Either way the top is y less the ascent and offsets, so y is the baseline.
        if (s == 1.0) {
            x = pen + glyph.drawOffsetX + layer.offsetX;
            top = int64_t{y} + glyph.drawOffsetY + layer.offsetY - layer.ascent;
            advance = glyph.advance;
            extra = kerning;
        } else {
            x = pen + Trunc((int64_t{glyph.drawOffsetX} + layer.offsetX) * s);
            top = y - Trunc((int64_t{layer.ascent} - glyph.drawOffsetY - layer.offsetY) * s);
            advance = Trunc(glyph.advance * s);
            extra = Trunc(s * static_cast<double>(kerning));
        }
        // Once the shared buffer is full, this layer and later ones queue nothing and the pen
        // stops at the furthest end so far.
        if (quads.IsFull()) break;
        const GlyphRect& rect = (*active->glyphRects[code >> 8])[code & 255];
        GlyphQuad quad{&active->texture,
                       ClampToInt(x),
                       ClampToInt(top),
                       rect.x,
                       rect.y,
                       rect.width,
                       rect.height,
                       GlyphColour(layer, colour),
                       static_cast<float>(s)};
        // Glyph order plus layer base order, shifted by 128 and held to 0..255: order -5 with base
        // 0 lands in bucket 123.
        quads.Add(quad, GlyphQuadBuffer::BucketOf(int64_t{glyph.order} + layer.baseOrder));
        if (outQuads)
            outQuads->push_back(GlyphRect{quad.x, quad.y, ClampToInt(Trunc(rect.width * s)),
                                          ClampToInt(Trunc(rect.height * s))});
        furthest = std::max(furthest, pen + advance + extra);
    }
    return furthest;
}

void ImageFont::DrawLine(int32_t x, int32_t y, const std::u16string& text, const TColor32* colour,
                         std::vector<GlyphRect>* outQuads, int32_t* outAdvance, bool bytePath) {
    GlyphQuadBuffer& quads = SharedGlyphQuads();
    // The buffer is shared by all fonts, so it is emptied before each line.
    quads.Reset();
    if (outQuads) outQuads->clear();
    if (!data->loaded) {
        if (outAdvance) *outAdvance = 0;
        return;
    }
    UpdateActiveLayers();
    const TColor32 textColour = colour ? *colour : kWhite;
    int64_t pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each character is queued with the mapped code after it, for kerning; the last has none.
        const int32_t next = i + 1 < text.size() ? MapCode(text[i + 1], bytePath) : 0;
        pen = QueueCharacter(pen, y, MapCode(text[i], bytePath), next, textColour, outQuads);
    }
    if (outAdvance) *outAdvance = ClampToInt(pen - x);
    // Drawing waits until the whole line is queued, so the order buckets sort glyphs across the
    // line, lowest bucket drawn first.
    quads.ForEachInOrder(DrawQuad);
}

// The extra argument is ignored; the wide and byte variants differ only in the flag passed to
// DrawLine.
void ImageFont::DrawTextEx(int32_t x, int32_t y, const std::u16string& text, const TColor32* colour,
                           void*, std::vector<GlyphRect>* outQuads, int32_t* outAdvance) {
    DrawLine(x, y, text, colour, outQuads, outAdvance, false);
}

void ImageFont::DrawTextExA(int32_t x, int32_t y, const std::u16string& text,
                            const TColor32* colour, void*, std::vector<GlyphRect>* outQuads,
                            int32_t* outAdvance) {
    DrawLine(x, y, text, colour, outQuads, outAdvance, true);
}

void ImageFont::DrawText(int32_t x, int32_t y, const std::u16string& text, const TColor32* colour,
                         void* extra) {
    DrawTextEx(x, y, text, colour, extra, nullptr, nullptr);
}

void ImageFont::DrawTextA(int32_t x, int32_t y, const std::u16string& text, const TColor32* colour,
                          void* extra) {
    DrawTextExA(x, y, text, colour, extra, nullptr, nullptr);
}
