/*
 * A test font with fixed metrics (ascent 12, ascent padding 2, height 16, line spacing offset 4)
 * where a text's width is the sum of its characters' advances. Each advance is 10 pixels unless
 * the widths map gives another. A pair's width uses only its first character, so there is no
 * kerning. DrawString records each position, text and ARGB colour, or 0 when no colour is given,
 * so tests can read back exactly what a widget drew.
 */
#pragma once
// A font for widget tests: every character advances 10 pixels except those
// given another width, and every draw is kept.

#include <map>
#include <string>
#include <vector>

#include "game/presentation/myfont.h"

namespace uitest {

class FixedFont : public TMyFont {
public:
    struct Draw {
        int x, y;
        std::u16string text;
        uint32_t argb;
    };

    FixedFont() {
        ascent = 12;
        ascentPadding = 2;
        height = 16;
        lineSpacingOffset = 4;
    }
    int32_t GetTextWidth(const std::u16string& text) override {
        int32_t sum = 0;
        for (const char16_t c : text)
            sum += Advance(c);
        return sum;
    }
    int32_t GetCharPairWidth(char16_t c, char16_t) override { return Advance(c); }
    void DrawString(int32_t x, int32_t y, const std::u16string& text, const KS50::TColor32* colour,
                    void*) override {
        draws.push_back({x, y, text, colour ? colour->argb : 0u});
    }
    int32_t Advance(char16_t c) const {
        const auto found = widths.find(c);
        return found == widths.end() ? 10 : found->second;
    }

    std::map<char16_t, int32_t> widths;
    std::vector<Draw> draws;
};

} // namespace uitest
