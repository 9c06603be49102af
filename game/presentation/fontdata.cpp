/*
 * Implements copying, page lookup and load reporting for the font data. CharData and FontLayer
 * copies are deep: kerning and glyph pages are duplicated, while textures are shared. ReportError
 * keeps the last message and the statement it stopped. Load parses the descriptor, and LogFault
 * turns the outcome into at most one log line through Fault.
 */
#include "game/presentation/fontdata.h"

#include "engine/app/platform.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/fileregistry.h"
#include "game/support/widetext.h"

CharData::CharData(const CharData& other) {
    *this = other;
}

CharData& CharData::operator=(const CharData& other) {
    // The reset below would otherwise destroy the very pages it is about to copy.
    if (&other == this) return *this;
    srcX = other.srcX;
    srcY = other.srcY;
    srcWidth = other.srcWidth;
    srcHeight = other.srcHeight;
    drawOffsetX = other.drawOffsetX;
    drawOffsetY = other.drawOffsetY;
    advance = other.advance;
    order = other.order;
    kerningPages.reset();
    if (!other.kerningPages) return *this;
    // Only the blocks the other glyph has are made, each as a fresh copy.
    for (int32_t block = 0; block < 256; ++block)
        if (const KerningPage* page = other.GetKerningPage(block)) MakeKerningPage(block) = *page;
    return *this;
}

const KerningPage* CharData::GetKerningPage(int32_t block) const {
    // block is masked to 0–255, so -1 reads block 255.
    return kerningPages ? (*kerningPages)[block & 255].get() : nullptr;
}

KerningPage& CharData::MakeKerningPage(int32_t block) {
    if (!kerningPages)
        kerningPages = std::make_unique<std::array<std::unique_ptr<KerningPage>, 256>>();
    std::unique_ptr<KerningPage>& page = (*kerningPages)[block & 255];
    if (!page) page = std::make_unique<KerningPage>(KerningPage{});
    return *page;
}

int32_t CharData::KerningBefore(int32_t next) const {
    const KerningPage* page = GetKerningPage(next >> 8);
    // A character with no kerning data for this block gives 0.
    return page ? (*page)[next & 255] : 0;
}

FontLayer::FontLayer(const FontLayer& other)
    : owner(other.owner), requiredTags(other.requiredTags), excludedTags(other.excludedTags),
      colourMult(other.colourMult), colourAdd(other.colourAdd), image(other.image),
      drawMode(other.drawMode), offsetX(other.offsetX), offsetY(other.offsetY),
      spacing(other.spacing), minPointSize(other.minPointSize), maxPointSize(other.maxPointSize),
      pointSize(other.pointSize), ascent(other.ascent), ascentPadding(other.ascentPadding),
      glyphExtent(other.glyphExtent), lineSpacingOffset(other.lineSpacingOffset),
      baseOrder(other.baseOrder) {
    // Pages start null, and only the source's existing pages are copied, each glyph through
    // CharData's deep copy.
    for (size_t block = 0; block < glyphPages.size(); ++block)
        if (other.glyphPages[block])
            glyphPages[block] = std::make_unique<GlyphPage>(*other.glyphPages[block]);
}

const GlyphPage* FontLayer::GetGlyphPage(int32_t block) const {
    return glyphPages[block & 255].get();
}

CharData& FontLayer::MakeGlyph(int32_t code) {
    // Codes beyond 16 bits fold into the 256 blocks: 0x10041 uses block 0, entry 0x41.
    std::unique_ptr<GlyphPage>& page = glyphPages[(code >> 8) & 255];
    if (!page) page = std::make_unique<GlyphPage>();
    return (*page)[code & 255];
}

FontData::FontData() {
    // Starts as the identity map, so a character that no SETCHARMAP entry names maps to itself.
    for (size_t i = 0; i < charMap.size(); ++i)
        charMap[i] = static_cast<uint8_t>(i);
}

bool FontData::ReportError(const std::u16string& message) {
    lastError = message;
    // The statement text is copied, so the report keeps it after the parser moves on.
    failedStatement = statement;
    return false;
}

bool FontData::Load(const std::string& path) {
    // A second call changes nothing and keeps the first result.
    if (loaded) return false;
    statement.clear();
    errorHeading = "Font Descriptor Error in " + path + "\r\n";
    descriptorPath = path;
    // The parse result alone decides loaded, and Load still answers true.
    loaded = ParseFile(path);
    LogFault(path);
    return true;
}

void FontData::LogFault(const std::string& path) const {
    // Only a failed load of a file that is also missing gets the "Cannot open" line; a file that
    // exists but fails is explained by Fault.
    if (!loaded && !KS50::FileExists(KS50::KString(path.c_str()))) {
        KS50::WriteLog(
            KS50::Format("Cannot open %s%s", path.c_str(), KS50::UnresolvableReason(path.c_str())));
        return;
    }
    const std::string why = Fault();
    if (!why.empty()) KS50::WriteLog(KS50::Format("Cannot read %s: %s", path.c_str(), why.c_str()));
}

std::string FontData::Fault() const {
    // A clean parse still counts as unusable when it made no layer.
    if (loaded) return layers.empty() ? "it makes no layer" : "";
    if (lastError.empty()) return "a statement fails";
    // Only the statement's first line is quoted; without a newline, find gives npos and the whole
    // text is kept.
    const std::u16string firstLine = failedStatement.substr(0, failedStatement.find(u'\n'));
    return ToNarrow(lastError) + " in \"" + ToNarrow(firstLine) + "\"";
}

bool FontData::GetLayer(const DataElement& parameter, FontLayer*& layer) {
    layer = nullptr;
    // A list parameter gives false without a message of its own.
    if (parameter.isList) return false;
    const auto found =
        layerNames.find(WUpper(static_cast<const SingleDataElementW&>(parameter).text));
    if (found == layerNames.end()) return ReportError(u"Undefined Layer");
    layer = found->second;
    return true;
}
