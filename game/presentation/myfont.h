#pragma once
// The font interface through which the user interface and the floating texts
// measure and draw text. The base measures everything as 0 and draws nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/color.h"

class TMyFont {
public:
    TMyFont() = default;
    TMyFont(const TMyFont&) = default;
    TMyFont& operator=(const TMyFont&) = delete;
    virtual ~TMyFont() = default;

    // The metrics as last computed; they do not bring the font up to date.
    virtual int32_t GetAscent() const { return ascent; }
    virtual int32_t GetAscentPadding() const { return ascentPadding; }
    virtual int32_t GetDescent() const { return height - ascent; }
    virtual int32_t GetHeight() const { return height; }
    virtual int32_t GetLineSpacingOffset() const { return lineSpacingOffset; }
    // The distance from one line to the next.
    virtual int32_t GetLineHeight() const { return height + lineSpacingOffset; }

    virtual int32_t GetTextWidthA(const std::u16string& text);
    virtual int32_t GetCharWidthA(char16_t c);
    virtual int32_t GetCharPairWidthA(char16_t c, char16_t previous);
    virtual int32_t GetTextWidth(const std::u16string& text);
    virtual int32_t GetCharWidth(char16_t c);
    virtual int32_t GetCharPairWidth(char16_t c, char16_t previous);
    virtual void DrawString(int32_t x, int32_t y, const std::u16string& text,
                            const KS50::TColor32* colour, void* extra);
    // A copy of the font; the base has none.
    virtual std::unique_ptr<TMyFont> Clone() const;

    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    int32_t height = 0;
    int32_t lineSpacingOffset = 0;
};
