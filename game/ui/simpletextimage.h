#pragma once
// A text in one of the game's bitmap fonts: one line aligned left, centred or
// right and centred vertically, or a block wrapped into lines at spaces. It
// takes its colour from its state (normal, hovered, selected) and its alpha
// from itself and its ancestors.

#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/base/kstring.h"
#include "game/ui/mywindow.h"

class TMyFont;
class TUIImageText;
class TUIText;

class TSimpleTextImage : public TMyWindow {
public:
    // Alignments; any value other than the first two aligns left.
    static constexpr int kCentred = 0, kRight = 1, kLeft = 2;

    // 300 by 30, white, centred, no font; joins the parent when one is given.
    explicit TSimpleTextImage(TMyWindowContainer* parent = nullptr);
    // A widget set up from an "imagetext" record.
    static TSimpleTextImage* Create(const TUIImageText& record, TMyWindowContainer* parent);

    int GetKind() override { return 4; }
    // Nothing without a font.
    void DrawSelf() override;
    // With the hand-cursor flag, asks for "handspot".
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void SetPosition(int x, int y) override;
    // Looks the text key up again; a key missing from the table shows the key.
    void ReloadText() override;

    // The font of that id in the font table, or none.
    void SetFont(const std::string& name);
    TMyFont* GetFont() const { return m_font; }
    void SetTextKey(const std::string& key);
    void ClearText() { SetTextKey(std::string()); }
    // Each byte becomes one character; the key stays.
    void SetText(const KS50::KString& text);
    void SetWideText(const std::u16string& text) { m_text = text; }
    const std::u16string& GetText() const { return m_text; }
    void SetColor(const KS50::TColor& colour) { m_normalColor = colour; }
    // 0 centred, 1 right-aligned, any other value left-aligned.
    void SetAlign(int alignment) { m_alignment = alignment; }

    // Lays the text out in lines no wider than `width` (breaking at spaces and
    // newlines, else inside a word) and draws them from (x, y) downwards, each
    // aligned in the width. A spacing of -1 takes the font's. Answers the
    // block's height; `maxWidth` receives the widest line. 0 without a font.
    int DrawWrapped(int x, int y, int width, const std::u16string& text,
                    const KS50::TColor32& colour, int spacing, int alignment,
                    int* maxWidth = nullptr);
    // The same layout, left-aligned, without drawing.
    int MeasureWrapped(int width, const std::u16string& text, int spacing = -1,
                       int* maxWidth = nullptr);

    TMyFont* m_font = nullptr;
    std::string m_textKey;
    std::u16string m_text;
    KS50::TColor m_normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    KS50::TColor m_hoverColor{1.0f, 1.0f, 1.0f, 1.0f};
    KS50::TColor m_selectedColor;
    // Not 0 selects the selected colour.
    int32_t m_selected = 0;
    int32_t m_alignment = 0;
    bool m_wrapped = false;

protected:
    // The parts every text record gives: place, font, alignment, colour, key,
    // id, name and hand cursor.
    void SetupFromText(const TUIText& record);
    // Those and the hover and selected colours and the wrap flag.
    void SetupFromImageText(const TUIImageText& record);
    // Draws one line at baseline y aligned in the box; answers its width.
    int DrawLine(int x, int y, int boxWidth, const std::u16string& line,
                 const KS50::TColor32& colour, int alignment);

private:
    int LayOut(int x, int y, int width, const std::u16string& text, const KS50::TColor32* colour,
               int spacing, int alignment, int* maxWidth);
    KS50::TColor StateColor() const;
};

// Draws the text with its baseline at y in the font's own way.
void DrawFontText(TMyFont* font, int x, int y, const std::u16string& text,
                  const KS50::TColor32& colour);
