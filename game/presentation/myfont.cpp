/*
 * Base font behaviour: string widths are 0, a character's width is measured as a one-character
 * string, pair widths ignore the previous character, DrawString draws nothing, and Clone returns
 * null.
 */
#include "game/presentation/myfont.h"

int32_t TMyFont::GetTextWidthA(const std::u16string&) {
    return 0;
}

int32_t TMyFont::GetCharWidthA(char16_t c) {
    // Subclasses that override only GetTextWidthA also get character widths through this call.
    return GetTextWidthA(std::u16string(1, c));
}

int32_t TMyFont::GetCharPairWidthA(char16_t c, char16_t) {
    return GetCharWidthA(c);
}

int32_t TMyFont::GetTextWidth(const std::u16string&) {
    return 0;
}

int32_t TMyFont::GetCharWidth(char16_t c) {
    return GetTextWidth(std::u16string(1, c));
}

int32_t TMyFont::GetCharPairWidth(char16_t c, char16_t) {
    return GetCharWidthA(c);
}

void TMyFont::DrawString(int32_t, int32_t, const std::u16string&, const KS50::TColor32*, void*) {}

std::unique_ptr<TMyFont> TMyFont::Clone() const {
    return nullptr;
}
