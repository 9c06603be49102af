/*
 * Reads an in-memory vector font: a 12-byte header beginning "MVC4" with a 16-bit little-endian
 * glyph count, then 18-byte glyph records that are decoded on each query. The constructor checks
 * the table and each outline offset against the byte count, then derives the ascent, descent and
 * per-glyph height factors from the ASCII glyphs. Lookups binary-search the codes, so records must
 * be in ascending code order. The cache tries the named file, then the default file, then the
 * compiled-in font, and keeps each name's result.
 */
#include "minivecfont.h"

#include <algorithm>
#include <cstring>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/file.h"

namespace KS50 {

namespace {

constexpr int32_t kHeaderSize = 12;
// A record holds the code as a 32-bit value at 0, then signed 16-bit xmin, xmax, ymin, ymax and
// advance at 4 to 12, and the outline's byte offset as a 32-bit value at 14.
constexpr int32_t kRecordSize = 18;
constexpr float kTopMargin = 0.15f;
constexpr float kBottomMargin = 0.05f;
// Stored values are 1/128ths of a unit, so a stored 96 reads as 0.75.
constexpr float kUnit = 128.0f;
constexpr char kDefaultFont[] = "fonts/default.mvec";
constexpr char kBuiltInName[] = "__DEFAULT";

uint32_t ReadU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// 0 when the denominator is not positive, so a font without a top or
// bottom never shrinks its glyphs to nothing.
float Ratio(float extent, float room) {
    return room > 0.0f ? extent / room : 0.0f;
}

std::vector<uint8_t> ReadWholeFile(TFile& file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(file.Size(), 0)));
    const int32_t read = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max(read, 0)));
    return bytes;
}

// The font in a file; null when it cannot be opened.
std::unique_ptr<TMiniVecFont> LoadFontFile(const KString& path) {
    TFile file;
    if (!file.Open(path, 0)) return nullptr;
    return std::make_unique<TMiniVecFont>(ReadWholeFile(file));
}

std::unique_ptr<TMiniVecFont> MakeBuiltInFont() {
    const uint8_t* data = GetBuiltInFontData();
    return std::make_unique<TMiniVecFont>(std::vector<uint8_t>(data, data + GetBuiltInFontSize()));
}

// A damaged font is dropped with one line, as if its file were missing.
std::unique_ptr<TMiniVecFont> CheckDamage(std::unique_ptr<TMiniVecFont> font, const KString& path) {
    if (!font || !font->IsDamaged()) return font;
    WriteLog(
        Format("Font file %s is damaged: its glyph table or outlines lie outside the file", path));
    return nullptr;
}

std::unique_ptr<TMiniVecFont> LoadWithFallback(const KString& name) {
    if (name == kBuiltInName) return MakeBuiltInFont();
    auto font = CheckDamage(LoadFontFile(name), name);
    // The default file is tried only once; asking for it by name skips the second attempt and
    // falls straight to the built-in font.
    if (!font && name != kDefaultFont) font = CheckDamage(LoadFontFile(kDefaultFont), kDefaultFont);
    return font ? std::move(font) : MakeBuiltInFont();
}

TMiniVecFontCache* g_cache = nullptr;

} // namespace

TMiniVecFont::TMiniVecFont(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {
    // If the buffer is too short or the magic is wrong, the font is left empty and is not marked
    // damaged.
    if (m_bytes.size() < 4 || std::memcmp(m_bytes.data(), "MVC4", 4) != 0) return;
    if (!ReadTable()) {
        m_damaged = true;
        // A failed read may already have filled part of the code list, so it is emptied to keep
        // GetGlyphCount at zero.
        m_codes.clear();
        return;
    }
    ComputeMetrics();
}

bool TMiniVecFont::ReadTable() {
    if (m_bytes.size() < static_cast<size_t>(kHeaderSize)) return false;
    const int32_t count = m_bytes[4] | m_bytes[5] << 8;
    const size_t size = m_bytes.size();
    // The sum is done in size_t, so even the largest count, 65535, cannot overflow. The whole
    // table must fit before any record is read.
    if (static_cast<size_t>(kHeaderSize) + static_cast<size_t>(kRecordSize) * count > size)
        return false;
    m_codes.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = &m_bytes[kHeaderSize + static_cast<size_t>(kRecordSize) * i];
        m_codes[i] = ReadU32(record);
        // Each outline must start inside the buffer, which lets GetGlyphOutline return a pointer
        // without a further check.
        if (ReadU32(record + 14) >= size) return false;
    }
    return true;
}

int16_t TMiniVecFont::Field(int32_t index, int32_t offset) const {
    const uint8_t* p = &m_bytes[kHeaderSize + static_cast<size_t>(kRecordSize) * index + offset];
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

void TMiniVecFont::ComputeMetrics() {
    const int32_t count = GetGlyphCount();
    const int32_t w = FindGlyph('W');
    // With codes ascending, the loop stops at the first non-ASCII glyph. The underscore is left
    // out of the descent.
    for (int32_t i = 0; i < count && m_codes[i] < 128; ++i) {
        if (m_codes[i] != '_') m_descent = std::max(m_descent, GetYMax(i));
        // Without a 'W', the tallest ASCII glyph gives the ascent.
        if (w < 0) m_ascent = std::max(m_ascent, -GetYMin(i));
    }
    if (w >= 0) m_ascent = -GetYMin(w);
    const float top = m_ascent + GetMargin(true);
    const float bottom = m_descent + GetMargin(false);
    m_heightFactors.assign(static_cast<size_t>(count), 1.0f);
    for (int32_t i = 0; i < count; ++i) {
        const float h = Ratio(-GetYMin(i), top);
        const float d = Ratio(GetYMax(i), bottom);
        // Example: an ascent of 0.75 and a descent of 0.25 give a top of 0.75 + 0.1875 = 0.9375. A
        // glyph with YMin -1.125 then has h = 1.2, so its factor is 1 / 1.2, about 0.83. Glyphs
        // within both bounds keep a factor of 1.
        if (h > 1.0f || d > 1.0f) m_heightFactors[i] = 1.0f / std::max(h, d);
    }
}

int32_t TMiniVecFont::FindGlyph(uint32_t code) const {
    const auto it = std::lower_bound(m_codes.begin(), m_codes.end(), code);
    return it != m_codes.end() && *it == code ? static_cast<int32_t>(it - m_codes.begin()) : -1;
}

float TMiniVecFont::GetXMin(int32_t index) const {
    return index >= 0 && index < GetGlyphCount() ? Field(index, 4) / kUnit : 0.0f;
}

float TMiniVecFont::GetXMax(int32_t index) const {
    return index >= 0 && index < GetGlyphCount() ? Field(index, 6) / kUnit : 0.0f;
}

float TMiniVecFont::GetYMin(int32_t index) const {
    return index >= 0 && index < GetGlyphCount() ? Field(index, 8) / kUnit : 0.0f;
}

float TMiniVecFont::GetYMax(int32_t index) const {
    return index >= 0 && index < GetGlyphCount() ? Field(index, 10) / kUnit : 0.0f;
}

float TMiniVecFont::GetAdvance(int32_t index) const {
    return index >= 0 && index < GetGlyphCount() ? Field(index, 12) / kUnit : 0.0f;
}

float TMiniVecFont::GetHeightFactor(int32_t index) const {
    return index >= 0 && index < GetGlyphCount() ? m_heightFactors[index] : 1.0f;
}

const uint8_t* TMiniVecFont::GetGlyphOutline(int32_t index) const {
    if (index < 0 || index >= GetGlyphCount()) return nullptr;
    return &m_bytes[ReadU32(&m_bytes[kHeaderSize + static_cast<size_t>(kRecordSize) * index + 14])];
}

int32_t TMiniVecFont::GetGlyphOutlineSize(int32_t index) const {
    const uint8_t* outline = GetGlyphOutline(index);
    return outline ? static_cast<int32_t>(m_bytes.data() + m_bytes.size() - outline) : 0;
}

float TMiniVecFont::GetMargin(bool top) const {
    // A line is the ascent plus descent divided by 0.8, with its top 15% and bottom 5% as margins;
    // an ascent of 0.75 and a descent of 0.25 give 0.1875 and 0.0625.
    return (top ? kTopMargin : kBottomMargin) * (m_ascent + m_descent) / GetContentFraction();
}

float TMiniVecFont::GetContentFraction() {
    return 1.0f - kTopMargin - kBottomMargin;
}

// ---- cache

TMiniVecFont* TMiniVecFontCache::Get(const KString& name) {
    if (g_cache) return g_cache->Find(name);
    static TMiniVecFontCache ownCache;
    return ownCache.Find(name);
}

void TMiniVecFontCache::SetInstance(TMiniVecFontCache* cache) {
    g_cache = cache;
}

TMiniVecFont* TMiniVecFontCache::Find(const KString& name) {
    const auto found = m_fonts.find(name);
    if (found != m_fonts.end()) return found->second.get();
    auto font = LoadWithFallback(name);
    if (!font) WriteLog(Format("Font not found: %s", name));
    // The result is stored under the name even when it is null, so each name is loaded and logged
    // at most once per cache.
    return m_fonts.emplace(name, std::move(font)).first->second.get();
}

} // namespace KS50
