/*
 * Reads one help page from an ini section: first the "DX"/"DY" offset, then numbered "TextN" and
 * "ImageN" lines. Each line is split at commas into a text block or a picture. The offset must be
 * read first because it is added to every block's and picture's position as it is parsed.
 */
#include "game/ui/helppage.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/log.h"
#include "game/support/formatstring.h"
#include "game/support/inifile.h"
#include "game/support/stringhelpers.h"
#include "game/support/termins.h"

namespace {

// A text line needs seven fields and an image line three. The font is taken only from a ninth
// field, at index 8.
constexpr size_t kTextFields = 7, kImageFields = 3;
constexpr size_t kFontField = 8;

// The key's fields, or false once the key is missing or empty.
bool NextLine(const IniSection& section, const std::string& key, std::vector<std::string>& fields) {
    std::string value;
    section.GetString(key, "", value);
    // Numbering stops at the first gap: with Text0 and Text2 but no Text1, only Text0 is read.
    if (value.empty()) return false;
    SplitString(value.c_str(), ',', fields);
    return true;
}

void LogShortLine(int32_t page, const std::string& key) {
    KS50::WriteLog(
        FormatString("Help: page %d, %s has too few fields and is skipped", page, key.c_str())
            .c_str());
}

// Hexadecimal AARRGGBB.
KS50::TColor ReadColour(const std::string& field) {
    unsigned int argb = 0;
    // A field that does not parse leaves 0, which is transparent black. "80FF0000" gives red at
    // alpha 128/255.
    std::sscanf(field.c_str(), "%x", &argb);
    auto channel = [argb](int shift) {
        return static_cast<float>((argb >> shift) & 0xFF) / 255.0f;
    };
    return KS50::TColor(channel(16), channel(8), channel(0), channel(24));
}

int32_t ToInt(const std::string& field) {
    // Text that is not a number reads as 0.
    return static_cast<int32_t>(std::atoi(field.c_str()));
}

} // namespace

void THelpPage::Read(const IniSection& section, int32_t pageNumber) {
    dx = section.GetInt("DX", 0);
    dy = section.GetInt("DY", 0);
    std::vector<std::string> fields;
    for (int32_t n = 0; NextLine(section, FormatString("Text%d", n), fields); ++n)
        if (!ReadText(fields)) LogShortLine(pageNumber, FormatString("Text%d", n));
    for (int32_t n = 0; NextLine(section, FormatString("Image%d", n), fields); ++n)
        if (!ReadImage(fields)) LogShortLine(pageNumber, FormatString("Image%d", n));
}

bool THelpPage::ReadText(const std::vector<std::string>& fields) {
    if (fields.size() < kTextFields) return false;
    THelpText& text = texts.emplace_back();
    text.x = ToInt(fields[0]) + dx;
    text.y = ToInt(fields[1]) + dy;
    text.width = ToInt(fields[2]);
    text.height = ToInt(fields[3]);
    // The fifth field is a key into the text table, not the shown text.
    text.text = TTermins::Instance()->GetWide(fields[4]);
    text.colour = ReadColour(fields[5]);
    text.alignment = ToInt(fields[6]);
    // Without a ninth field the font stays empty, which means the default font.
    if (fields.size() > kFontField) text.font = fields[kFontField];
    return true;
}

bool THelpPage::ReadImage(const std::vector<std::string>& fields) {
    if (fields.size() < kImageFields) return false;
    THelpImage& picture = images.emplace_back();
    picture.x = ToInt(fields[0]) + dx;
    picture.y = ToInt(fields[1]) + dy;
    // Each picture gets its own image, loaded from the path in the third field.
    picture.image = std::make_unique<StaticImage>();
    picture.image->Load(fields[2]);
    return true;
}
