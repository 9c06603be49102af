/*
 * Picks and measures the active layers of a bitmap font whose descriptor data is loaded once and
 * shared by every copy through a share count. The point size, scale and tags decide which layers
 * are active. Setters only clear layersValid, and each measure first calls UpdateActiveLayers,
 * which rebuilds the layers and line metrics when they are stale. A character is mapped through
 * the descriptor's char map to a glyph code. Its width is the widest scaled advance plus kerning
 * among the active layers that hold its glyph page.
 */
#include "game/presentation/imagefont.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/support/widetext.h"

namespace {

// Toward zero, held to 32 bits.
int32_t TruncToInt(double value) {
    // NaN gives 0, and clamping before truncation keeps the cast in range: 3e10 gives 2147483647
    // and -2.7 gives -2.
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(value, kLow, kHigh)));
}

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool Contains(const std::vector<std::u16string>& list, const std::u16string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Each glyph's place in the layer image, page by page.
void CopyGlyphRects(const FontLayer& layer, ActiveFontLayer& active) {
    // A null layer page leaves the active layer's page at the same index null.
    for (size_t block = 0; block < layer.glyphPages.size(); ++block) {
        const GlyphPage* glyphs = layer.glyphPages[block].get();
        if (!glyphs) continue;
        auto rects = std::make_unique<GlyphRectPage>();
        for (size_t i = 0; i < glyphs->size(); ++i) {
            const CharData& glyph = (*glyphs)[i];
            (*rects)[i] = GlyphRect{glyph.srcX, glyph.srcY, glyph.srcWidth, glyph.srcHeight};
        }
        active.glyphRects[block] = std::move(rects);
    }
}

} // namespace

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : layer(other.layer), texture(other.texture), scaled(other.scaled) {
    for (size_t block = 0; block < glyphRects.size(); ++block)
        if (other.glyphRects[block])
            glyphRects[block] = std::make_unique<GlyphRectPage>(*other.glyphRects[block]);
}

// The first owner holds a share count of 1, and the layers are built at once for the descriptor's
// default point size, so a fresh font is already valid. When loading fails, RebuildActiveLayers
// returns early and activeLayers stays empty.
ImageFont::ImageFont(const std::string& descriptorPath) : data(new FontData()) {
    data->shareCount = 1;
    data->Load(descriptorPath);
    pointSize = data->defaultPointSize;
    RebuildActiveLayers();
    layersValid = true;
}

// Raising the share count keeps the data alive, along with the layers the copied active layers
// point into, until the last copy is gone.
ImageFont::ImageFont(const ImageFont& other)
    : TMyFont(other), data(other.data), pointSize(other.pointSize), tags(other.tags),
      layersValid(other.layersValid), scale(other.scale) {
    ++data->shareCount;
    for (const auto& active : other.activeLayers)
        activeLayers.push_back(std::make_unique<ActiveFontLayer>(*active));
}

ImageFont::~ImageFont() {
    if (--data->shareCount <= 0) delete data;
}

std::unique_ptr<TMyFont> ImageFont::Clone() const {
    return std::make_unique<ImageFont>(*this);
}

// A maximum of -1 means no upper bound. Every required tag must be on the font and no font tag may
// be excluded, compared exactly against the upper-cased font tags. For example, tags {"BOLD"} with
// a layer requiring "BOLD" and excluding "ITALIC" make it active.
bool ImageFont::IsActive(const FontLayer& layer) const {
    if (layer.minPointSize > pointSize) return false;
    if (layer.maxPointSize != -1 && pointSize > layer.maxPointSize) return false;
    for (const std::u16string& tag : layer.requiredTags)
        if (!Contains(tags, tag)) return false;
    for (const std::u16string& tag : tags)
        if (Contains(layer.excludedTags, tag)) return false;
    return true;
}

void ImageFont::RebuildActiveLayers() {
    // Without loaded data the old layers and metrics are kept.
    if (!data->loaded) return;
    activeLayers.clear();
    // Ascent and height take the largest scaled value over the active layers, ascentPadding the
    // smallest, lineSpacingOffset the largest. The first layer seeds the last two.
    ascent = ascentPadding = height = lineSpacingOffset = 0;
    bool first = true;
    for (const auto& layer : data->layers) {
        if (!IsActive(*layer)) continue;
        const bool unscaled =
            scale == 1.0f && (layer->pointSize == 0 || layer->pointSize == pointSize);
        // v multiplies a layer length by d / f: pointSize × scale / layer point size for a sized
        // layer, scale alone otherwise, 1 when unscaled. Point size 24, layer size 12 and scale 1
        // give v(10) = 20.
        double d = scale, f = 1.0;
        if (!unscaled && layer->pointSize != 0) {
            d = static_cast<double>(pointSize) * scale;
            f = layer->pointSize;
        }
        auto v = [d, f](int32_t value) { return TruncToInt(value * d / f); };
        auto active = std::make_unique<ActiveFontLayer>(layer.get());
        // A scaled layer draws its glyphs from the layer image, scaled at draw time.
        active->texture = layer->image;
        active->scaled = !unscaled;
        CopyGlyphRects(*layer, *active);
        activeLayers.push_back(std::move(active));
        ascent = std::max(ascent, v(layer->ascent));
        height = std::max(height, v(layer->glyphExtent));
        ascentPadding =
            first ? v(layer->ascentPadding) : std::min(ascentPadding, v(layer->ascentPadding));
        lineSpacingOffset = first ? v(layer->lineSpacingOffset)
                                  : std::max(lineSpacingOffset, v(layer->lineSpacingOffset));
        first = false;
    }
}

void ImageFont::UpdateActiveLayers() {
    // Every measure and draw calls this first, so a stale set of layers is rebuilt once, lazily.
    if (layersValid) return;
    RebuildActiveLayers();
    layersValid = true;
}

// Codes below 256 go through the char map. Larger ones are glyph codes as they are, and their high
// byte picks the page.
int32_t ImageFont::MapWide(char16_t c) const {
    return c < 256 ? data->charMap[c] : c;
}

// Only the low byte counts, so 0x141 is mapped as 0x41.
int32_t ImageFont::MapByte(char16_t c) const {
    return data->charMap[c & 255];
}

int32_t ImageFont::MapCode(char16_t c, bool bytePath) const {
    return bytePath ? MapByte(c) : MapWide(c);
}

int32_t ImageFont::MeasureScaled(const FontLayer& layer, int64_t value) const {
    if (layer.pointSize != 0)
        return TruncToInt(static_cast<double>(value) * (static_cast<double>(pointSize) * scale) /
                          layer.pointSize);
    return TruncToInt(static_cast<double>(value) * scale);
}

// A layer lacking the page of the code, or of a nonzero previous code, is skipped; with no usable
// layer the width is 0. The previous glyph's kerning for this code, plus the layer spacing, goes
// into this character's width. Unscaled, advance 8, kerning -1 and spacing 1 give 8.
int32_t ImageFont::MeasurePair(int32_t code, int32_t previous) const {
    int32_t result = 0;
    for (const auto& active : activeLayers) {
        const FontLayer& layer = *active->layer;
        const GlyphPage* page = layer.GetGlyphPage(code >> 8);
        const GlyphPage* previousPage = previous ? layer.GetGlyphPage(previous >> 8) : nullptr;
        if (!page || (previous && !previousPage)) continue;
        const int64_t width = MeasureScaled(layer, (*page)[code & 255].advance);
        int64_t kerning = 0;
        if (previous)
            kerning =
                MeasureScaled(layer, int64_t{(*previousPage)[previous & 255].KerningBefore(code)} +
                                         layer.spacing);
        result = std::max(result, ClampToInt(width + kerning));
    }
    return result;
}

int32_t ImageFont::GetCharPairWidth(char16_t c, char16_t previous) {
    UpdateActiveLayers();
    return MeasurePair(MapWide(c), MapWide(previous));
}

int32_t ImageFont::GetCharWidth(char16_t c) {
    return GetCharPairWidth(c, 0);
}

int32_t ImageFont::GetTextWidth(const std::u16string& text) {
    return MeasureText(text, false);
}

int32_t ImageFont::GetBytePairWidth(char16_t code, char16_t previous) {
    UpdateActiveLayers();
    return MeasurePair(MapByte(code), MapByte(previous));
}

int32_t ImageFont::GetByteWidth(char16_t code) {
    return GetBytePairWidth(code, 0);
}

int32_t ImageFont::GetTextWidthA(const std::u16string& text) {
    return MeasureText(text, true);
}

// The first character has no previous code; each later one is measured with the one before it. So
// "AV" is the width of A plus V's width with A's kerning for V, summed in 64 bits and clamped
// once.
int32_t ImageFont::MeasureText(const std::u16string& text, bool bytePath) {
    UpdateActiveLayers();
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i)
        width +=
            MeasurePair(MapCode(text[i], bytePath), i > 0 ? MapCode(text[i - 1], bytePath) : 0);
    return ClampToInt(width);
}

void ImageFont::SetPointSize(int32_t size) {
    pointSize = size;
    layersValid = false;
}

void ImageFont::SetScale(float factor) {
    layersValid = false;
    scale = factor;
}

bool ImageFont::AddTag(const std::string& tag) {
    // The duplicate check uses the same upper-casing, so AddTag never stores a tag twice.
    if (HasTag(tag)) return false;
    tags.push_back(WUpper(ToWide(tag)));
    layersValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    const auto found = std::find(tags.begin(), tags.end(), WUpper(ToWide(tag)));
    if (found == tags.end()) return false;
    tags.erase(found);
    layersValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const {
    return Contains(tags, WUpper(ToWide(tag)));
}

std::u16string ImageFont::GetDefineText(const std::string& name) {
    const DataElement* value = data->Lookup(ToWide(name));
    return value ? DescParserW::FormatValue(*value) : std::u16string();
}
