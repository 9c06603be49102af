#pragma once
// Lays a text graphic's markup out into lines of runs (see textgraphic.h).

#include <cstdint>

#include "engine/render/textgraphic.h"
#include "engine/render/textmarkup.h"

namespace KS50 {

class TMiniVecFont;

class TTextLayout {
public:
    explicit TTextLayout(TTextGraphic& graphic);
    // Replaces the graphic's lines, total height and vertical offsets.
    void Run();

private:
    // Where a wrap cut the line: its end (excluded) and whether a soft hyphen ends it.
    struct Cut {
        int32_t end = -1;
        bool hyphen = false;
    };

    int32_t LayOutLine(int32_t start, TTextLine& line);
    int32_t ScanLine(int32_t start, int32_t limit, TTextLine& line, Cut* cut);
    bool WrapNeeded() const;
    int32_t WrapAt(int32_t index, bool firstGlyph, Cut& cut) const;
    bool ApplyTag(const TTextTag& tag, TTextRun& closed);
    void ApplyFontTag(const TTextTag& tag);
    void ApplyOutlineTag(const TTextTag& tag);
    void OpenRun(int32_t first, bool fallback);
    void CloseRun(TTextLine& line, int32_t last);
    bool ChooseFont(char32_t c, int32_t index, TTextLine& line);
    void Measure(char32_t c, int32_t index);
    void FinishLine(TTextLine& line, int32_t alignment) const;
    void AlignVertically();

    TTextGraphic& m_graphic;
    TTextMarkupState& m_state;
    const std::u32string& m_chars;
    TMiniVecFont* m_fallback = nullptr;
    bool m_missingLogged = false;

    // The line being scanned.
    TTextRun m_run;
    float m_w = 0.0f; // pen, quarter pixels
    float m_overhang = 0.0f;
    bool m_firstGlyph = true;
    float m_firstXMin = 0.0f; // the first glyph's left bearing, quarter pixels
    bool m_previousItalic = false;
    int32_t m_pad = 0;
    int32_t m_space = -1;
    int32_t m_hyphen = -1;
    float m_hyphenWidth = 0.0f;    // the pen with the pending soft hyphen
    int32_t m_measuredHyphen = -1; // the soft hyphen that ends the line
};

} // namespace KS50
