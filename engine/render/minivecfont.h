#pragma once
// Vector fonts in the ".mvec" format: a sorted table of glyph records over
// glyph outlines written as shape command streams (qxminivecdraw.h), and
// the cache that maps font names to loaded fonts.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/kstring.h"

namespace KS50 {

class TMiniVecFont {
public:
    // Takes the file's bytes; without the "MVC4" magic the font is empty.
    // Counts and offsets are checked against the size: see IsDamaged.
    explicit TMiniVecFont(std::vector<uint8_t> bytes);

    // True when the table or an outline offset lies outside the file; such a
    // font has no glyphs.
    bool IsDamaged() const { return m_damaged; }
    int32_t GetGlyphCount() const { return static_cast<int32_t>(m_codes.size()); }

    // The glyph's index, or -1.
    int32_t FindGlyph(uint32_t code) const;
    // Outside 0..count-1 each answers 0 (the height factor 1, the outline null).
    float GetXMin(int32_t index) const;
    float GetXMax(int32_t index) const;
    float GetYMin(int32_t index) const;
    float GetYMax(int32_t index) const;
    float GetAdvance(int32_t index) const;
    float GetHeightFactor(int32_t index) const;
    const uint8_t* GetGlyphOutline(int32_t index) const;
    // Bytes from the outline to the end of the file: the most its walk may read.
    int32_t GetGlyphOutlineSize(int32_t index) const;

    float GetAscent() const { return m_ascent; }
    float GetDescent() const { return m_descent; }
    // The top (true) or bottom margin of a line in font units.
    float GetMargin(bool top) const;
    static float GetContentFraction();

    // Read by text graphics; nothing changes them.
    bool m_syntheticBold = false;
    float m_boldWeight = 1.0f;

private:
    bool ReadTable();
    int16_t Field(int32_t index, int32_t offset) const;
    void ComputeMetrics();

    std::vector<uint8_t> m_bytes;
    std::vector<uint32_t> m_codes;
    std::vector<float> m_heightFactors;
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    bool m_damaged = false;
};

// Font names to loaded fonts. The platform data owns the process's cache;
// without one, a cache of this library's own serves.
class TMiniVecFontCache {
public:
    // The cached font for a name: the file by that virtual path, else
    // "fonts/default.mvec", else the built-in font; "__DEFAULT" is the
    // built-in font. Null only when no font could be made.
    static TMiniVecFont* Get(const KString& name);
    // Makes `cache` the process's cache (null: none).
    static void SetInstance(TMiniVecFontCache* cache);

    TMiniVecFont* Find(const KString& name);

private:
    std::map<KString, std::unique_ptr<TMiniVecFont>> m_fonts;
};

// The font kept in the program: an "MVC4" file of DejaVu Sans outlines.
const uint8_t* GetBuiltInFontData();
int32_t GetBuiltInFontSize();

} // namespace KS50
