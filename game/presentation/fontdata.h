#pragma once
// One parsed font descriptor: named values, an 8-bit character map, a default
// point size and layers, each an image with per-character glyph data in pages
// of 256 codes that exist only for the blocks a layer defines.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/render/texture.h"
#include "game/presentation/descparser.h"

class FontData;

// Extra advance after a character, by the low byte of the following code.
using KerningPage = std::array<int8_t, 256>;

class CharData {
public:
    CharData() = default;
    CharData(const CharData& other);
    CharData& operator=(const CharData& other);
    virtual ~CharData() = default;

    // The page for the following code's block, or null.
    const KerningPage* GetKerningPage(int32_t block) const;
    // Zero-filled when it is made.
    KerningPage& MakeKerningPage(int32_t block);
    // The signed extra advance when `next` follows this character.
    int32_t KerningBefore(int32_t next) const;

    int32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    int32_t drawOffsetX = 0, drawOffsetY = 0;
    // The 256 page pointers are themselves made on first use: most glyphs
    // have no kerning at all.
    std::unique_ptr<std::array<std::unique_ptr<KerningPage>, 256>> kerningPages;
    int32_t advance = 0;
    int32_t order = 0;
};

using GlyphPage = std::array<CharData, 256>;

class FontLayer {
public:
    explicit FontLayer(FontData* data) : owner(data) {}
    // Copies every field and glyph page; the image is shared.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;
    virtual ~FontLayer() = default;

    // The page for a block (code >> 8), or null.
    const GlyphPage* GetGlyphPage(int32_t block) const;
    // The glyph of a code, its page made when missing.
    CharData& MakeGlyph(int32_t code);

    FontData* owner;
    std::vector<std::u16string> requiredTags;
    std::vector<std::u16string> excludedTags;
    std::array<std::unique_ptr<GlyphPage>, 256> glyphPages;
    KS50::TColor32 colourMult = 0xFFFFFFFFu;
    KS50::TColor32 colourAdd = 0u;
    KS50::TTextureRef image;
    int32_t drawMode = -1;
    int32_t offsetX = 0, offsetY = 0;
    int32_t spacing = 0;
    int32_t minPointSize = -1, maxPointSize = -1;
    int32_t pointSize = 0;
    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    int32_t glyphExtent = 0;
    int32_t lineSpacingOffset = 0;
    int32_t baseOrder = 0;
};

class FontData : public DescParserW {
public:
    FontData();

    // Keeps the message with the statement it stopped, for the log line of a
    // descriptor that fails; always false.
    bool ReportError(const std::u16string& message) override;
    bool ExecuteCommand(ListDataElement& statement) override;

    // Reads the descriptor once: false only when it was loaded already;
    // whether it read cleanly is `loaded`. A descriptor that cannot be opened,
    // fails a statement or makes no layer is named in one log line.
    bool Load(const std::string& path);
    // One log line naming the descriptor and why it gave no usable font; none
    // when it did.
    void LogFault(const std::string& path) const;
    // Why a file that opened gave no usable font; empty when it did.
    std::string Fault() const;
    // The layer named by a word parameter; null and false otherwise.
    bool GetLayer(const DataElement& parameter, FontLayer*& layer);

    bool loaded = false;
    int32_t shareCount = 0;
    int32_t defaultPointSize = 0;
    std::array<uint8_t, 256> charMap;
    std::map<std::string, KS50::TTextureRef> textureCache;
    std::vector<std::unique_ptr<FontLayer>> layers;
    std::map<std::u16string, FontLayer*> layerNames;
    std::string descriptorPath;
    std::string errorHeading;
    std::u16string failedStatement;
};
