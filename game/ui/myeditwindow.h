#pragma once
// The game's one-line text field: wide text with a blinking caret, a
// selection made by dragging, caret keys, Backspace and Delete, one level of
// undo (Ctrl+Z, which arrives as the character 26), a length limit, an
// optional pixel-width limit and horizontal scrolling. A listener filters
// keys and characters, hears Enter and may refuse every change.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/color.h"
#include "game/ui/mywindow.h"

class TMyEditListener;
class TSimpleTextImage;
class TUIEdit;

class TMyEditWindow : public TMyWindow {
public:
    // 300 by 100, ten characters at most, with a text widget in "default".
    explicit TMyEditWindow(TMyWindowContainer* parent = nullptr);
    ~TMyEditWindow() override;
    // A field set up from an "edit" record.
    static TMyEditWindow* Create(const TUIEdit& record, TMyWindowContainer* parent);

    bool Update(float dt) override;
    void DrawSelf() override;
    void OnMouseDown(int x, int y, int button) override;
    // Dragging selects.
    void OnMouseDrag(int x, int y, int buttons) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // Keys and characters the listener lets in are handled; every key is taken.
    bool OnKeyDown(int key) override;
    void OnChar(int character) override;

    // One key (with character 0) or one character (with key 0).
    virtual void HandleKey(int key, int character);
    // Widens the selection to the word around the cursor.
    virtual void SelectWord();
    // Selects the whole new text, the cursor at its end.
    virtual void SetTextKey(const std::string& key, bool resetScroll);
    virtual void SetText(const std::u16string& text, bool resetScroll);
    // A-Z, a-z, 0-9, U+0410 to U+044F and the underscore.
    virtual bool IsWordChar(char16_t c);
    // The character boundary nearest a local x, counted from the scroll.
    virtual int CharIndexAt(int x, int y);
    // Scrolls so the cursor shows; answers the visible width.
    virtual int ScrollToCursor(bool bigSteps);

    void SetEditListener(TMyEditListener* listener) { m_editListener = listener; }
    const std::u16string& GetText() const { return m_text; }
    TSimpleTextImage* GetTextWidget() const { return m_textWidget.get(); }

    KS50::TColor m_backColor, m_outlineColor, m_textColor, m_highlightColor, m_highlightTextColor;
    int32_t m_fieldId = 0;
    std::u16string m_text;
    TMyEditListener* m_editListener = nullptr;
    bool m_caretVisible = true;
    // The selection is shown filled; set while there is one.
    bool m_highlight = false;
    int32_t m_cursor = 0;
    // The other end of the selection; -1 none.
    int32_t m_anchor = -1;
    float m_blinkTime = 0.0f;
    float m_blinkPeriod = 1.0f;
    // The first visible character.
    int32_t m_scroll = 0;
    // Characters; -1 no limit.
    int32_t m_maxLength = 10;
    // Pixels; 0 or less no limit.
    int32_t m_maxWidth = -1;
    std::u16string m_undoText;
    int32_t m_undoCursor = 0, m_undoAnchor = 0;
    // Where the current run of typing or deleting goes on.
    int32_t m_runPosition = 0;
    bool m_drawOutline = true;

private:
    struct State {
        std::u16string text;
        int32_t cursor, anchor;
    };

    bool HasSelection() const { return m_anchor != -1 && m_anchor != m_cursor; }
    // The width of text[0, end) in the text widget's font; 0 without a font.
    int WidthTo(int end) const;
    int Width(const std::u16string& text) const;
    // Deletes the selection and puts the cursor where it began.
    void DeleteSelection();
    // Each answers whether it starts a new undo step.
    bool Backspace(int entryCursor);
    bool Delete();
    // Answers whether the text was kept (nothing inserted).
    bool Type(int character, bool& changed);
    void ApplyLimits(const State& entry, bool keepSelection);
    void DrawText(const KS50::TColor& colour);

    std::unique_ptr<TSimpleTextImage> m_textWidget;
};
