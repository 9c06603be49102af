#pragma once
// The game's bitmap font, built from one font descriptor. For its point size,
// scale and tags it picks the descriptor layers that take part (the active
// layers), measures texts through them and draws every glyph of every active
// layer as a quad, sorted by each glyph's order.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "game/presentation/fontdata.h"
#include "game/presentation/myfont.h"

// Where a glyph lies in a texture.
struct GlyphRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
using GlyphRectPage = std::array<GlyphRect, 256>;

class ActiveFontLayer {
public:
    explicit ActiveFontLayer(const FontLayer* source) : layer(source) {}
    // Copies the rectangle pages; the texture is shared.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer() = default;

    const FontLayer* layer;
    KS50::TTextureRef texture;
    bool scaled = false;
    std::array<std::unique_ptr<GlyphRectPage>, 256> glyphRects;
};

class ImageFont : public TMyFont {
public:
    // Loads the descriptor; a font whose descriptor fails measures 0 and
    // draws nothing.
    explicit ImageFont(const std::string& descriptorPath);
    // Shares the descriptor data.
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int32_t GetTextWidthA(const std::u16string& text) override;
    int32_t GetTextWidth(const std::u16string& text) override;
    int32_t GetCharWidth(char16_t c) override;
    int32_t GetCharPairWidth(char16_t c, char16_t previous) override;
    std::unique_ptr<TMyFont> Clone() const override;

    virtual void RebuildActiveLayers();
    // Draw one line with y as its baseline. outQuads (when given) receives
    // each queued glyph's box, outAdvance the pen's travel.
    virtual void DrawTextExA(int32_t x, int32_t y, const std::u16string& text,
                             const KS50::TColor32* colour, void* extra,
                             std::vector<GlyphRect>* outQuads, int32_t* outAdvance);
    virtual void DrawTextEx(int32_t x, int32_t y, const std::u16string& text,
                            const KS50::TColor32* colour, void* extra,
                            std::vector<GlyphRect>* outQuads, int32_t* outAdvance);
    virtual int32_t GetByteWidth(char16_t code);
    virtual int32_t GetBytePairWidth(char16_t code, char16_t previous);
    virtual void DrawTextA(int32_t x, int32_t y, const std::u16string& text,
                           const KS50::TColor32* colour, void* extra);
    virtual void DrawText(int32_t x, int32_t y, const std::u16string& text,
                          const KS50::TColor32* colour, void* extra);
    // These three only mark the active layers stale.
    virtual void SetPointSize(int32_t size);
    virtual int32_t GetPointSize() const { return pointSize; }
    virtual void SetScale(float factor);
    virtual int32_t GetDefaultPointSize() const { return data->defaultPointSize; }
    // Tags compare upper-cased: AddTag is false for a tag already there,
    // RemoveTag for one that is not.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    // The define's value as text; empty when there is none.
    virtual std::u16string GetDefineText(const std::string& name);
    virtual void UpdateActiveLayers();

    FontData* data;
    int32_t pointSize = 0;
    std::vector<std::u16string> tags;
    bool layersValid = false;
    std::vector<std::unique_ptr<ActiveFontLayer>> activeLayers;
    float scale = 1.0f;

private:
    bool IsActive(const FontLayer& layer) const;
    // Both codes mapped already; a previous code of 0 is none.
    int32_t MeasurePair(int32_t code, int32_t previous) const;
    // A length of the layer as measured at the font's size.
    int32_t MeasureScaled(const FontLayer& layer, int64_t value) const;
    int32_t MapWide(char16_t c) const;
    int32_t MapByte(char16_t c) const;
    int32_t MapCode(char16_t c, bool bytePath) const;
    int32_t MeasureText(const std::u16string& text, bool bytePath);
    void DrawLine(int32_t x, int32_t y, const std::u16string& text, const KS50::TColor32* colour,
                  std::vector<GlyphRect>* outQuads, int32_t* outAdvance, bool bytePath);
    // Queues the glyphs of one character; the pen's next position.
    int64_t QueueCharacter(int64_t pen, int32_t y, int32_t code, int32_t next,
                           KS50::TColor32 colour, std::vector<GlyphRect>* outQuads);
};
