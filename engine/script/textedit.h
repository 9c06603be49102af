#pragma once
// The engine's one-line text entry: a text window that shows the typed text
// with a blinking cursor (or as stars), filters what is typed and pasted,
// and shares a Tab order with the other text edits of its dialog.

#include <cstdint>
#include <list>
#include <memory>

#include "engine/script/text.h"
#include "engine/script/windowspiders.h"

namespace KS50 {

class TClock;
class TTextEdit;

using TTextEditGroup = std::list<TTextEdit*>;

// What EditText is asked about.
enum TEditKind : int32_t {
    kEditInsert = 0,
    kEditMove = 1, // moving the cursor, deleting backward
    kEditEnter = 2,
    kEditTab = 3,
    kEditPaste = 4,
    kEditRefused = 5, // notice: nothing to the left or right, or the text is full
};

class TTextEdit : public TText {
public:
    TTextEdit();

    // The creator of the "TextEdit" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TTextEdit"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TTextEdit::ClassId || TText::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    // Leaves the Tab group.
    ~TTextEdit() override;
    bool Activate() override;
    // The initial label is never translated.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    // Blinks the cursor.
    bool Animate() override;
    // Typing; true when the character was taken. Posts a text-edit-changed
    // message for every character handled but Escape, Tab and refusals.
    bool OnChar(const KString& character) override;
    // Cursor keys, Delete and paste.
    bool OnKeyDown(int32_t key, uint32_t modifiers) override;
    // Replaces the text and puts the cursor at its end.
    void SetLabel(const KString& label) override;
    // The text as typed, not as shown.
    KString GetLabel() override;
    // The filter asked before each edit; the edit happens only on true.
    virtual bool EditText(int32_t kind, int32_t character);

    void SetPassword(bool password);
    void SetUtf8(bool utf8) { m_utf8 = utf8; }
    void SetIgnore(const KString& ignore) { m_ignore = ignore; }

    // Shows the text, stars for a password, and the cursor in its visible
    // phase while this edit has the focus.
    void UpdateText();
    void DeleteBackward();
    // Joins the group of the first other text edit of the dialog, or starts
    // one; nothing once in a group or outside a dialog.
    void BuildTabGroup();
    void JoinGroup(const std::shared_ptr<TTextEditGroup>& group);
    const std::shared_ptr<TTextEditGroup>& GetTabGroup() const { return m_tabGroup; }

private:
    void PostChanged();
    // Left, Right or Delete; false when the filter refused the move.
    bool MoveOrDelete(int32_t code);
    // Tab: the focus goes to the next active edit of the group.
    void FocusNextInGroup();
    void Paste();
    KString DisplayedText();

    int32_t m_maxLength = 10;
    std::shared_ptr<TTextEditGroup> m_tabGroup;
    KString m_text;
    int32_t m_cursor = 0;
    bool m_utf8 = true;
    bool m_password = false;
    bool m_cursorShown = false;
    KString m_ignore;
    std::shared_ptr<TClock> m_clock;
};

// Finds the first text edit of a dialog other than the searching one, depth
// first, and gives the searching edit that edit's group.
class TextSpider : public TWindowSpider {
public:
    explicit TextSpider(TTextEdit* edit) : m_edit(edit) {}
    bool Visit(TWindow* window) override;

    bool m_found = false;

private:
    TTextEdit* m_edit;
};

} // namespace KS50
