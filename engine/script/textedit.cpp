/*
 * Keeps the typed text and a cursor index apart from what is shown. Each edit rebuilds its label
 * from escaped text (or stars) and splices in a cursor tag while it has the focus and the blink is
 * in its visible phase. Typing, cursor keys and paste ask the virtual EditText filter first and
 * edit only on true; blocked edits are reported back to it as kEditRefused notices. The edits of
 * one dialog share a list that Tab walks; it is built lazily by the first Activate, Init, Draw or
 * key press that finds the dialog.
 */
#include "textedit.h"

#include <algorithm>

#include "engine/base/clock.h"
#include "engine/render/textgraphic.h"
#include "engine/script/message.h"
#include "engine/script/modalwindow.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

namespace {

// Engine key codes of the characters and keys an edit handles.
constexpr int32_t kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27;
// OnKeyDown compares these with the key's low byte read as a signed char, so 0x82 gives -126
// (kLeftKey) and 0xFF gives -1 (kDeleteKey).
constexpr int32_t kLeftKey = -126, kRightKey = -125, kPasteKey = -124, kDeleteKey = -1;
constexpr int32_t kLastLetterKey = 'Z';
constexpr uint32_t kCtrlBit = 0x2, kAltBit = 0x4, kExtendedBit = 0x8;

// The blink: hidden for the first half of each period, shown for the rest.
constexpr uint32_t kBlinkPeriod = 800, kBlinkHidden = 400;
constexpr int32_t kAnimationDelay = 200;
constexpr int32_t kAnimationMode = 1;

constexpr char kCursorTag[] = "<cursor>";

KString Stars(int32_t count) {
    KString stars;
    for (int32_t i = 0; i < count; ++i)
        stars.AppendCodePoint('*');
    return stars;
}

// The text without the code points of the set and without control characters.
KString WithoutCharacters(const KString& text, const KString& set) {
    KString kept;
    for (int32_t i = 0, n = text.Length(); i < n; ++i) {
        const int32_t c = text.At(i);
        // Code points below 32 are dropped along with every member of the set, so a pasted line
        // break never reaches the text.
        if (c >= 32 && set.FindChar(c) < 0) kept.AppendCodePoint(c);
    }
    return kept;
}

} // namespace

TTextEdit::TTextEdit() : TText(false), m_clock(TClock::Create()) {
    AddConstructionFlags(kWindowTextEntry);
    m_clock->Stop();
    m_clock->Resume();
}

TWindow* TTextEdit::ClassId() {
    return new TTextEdit();
}

TTextEdit::~TTextEdit() {
    if (m_tabGroup) m_tabGroup->remove(this);
}

bool TTextEdit::Activate() {
    BuildTabGroup();
    return true;
}

void TTextEdit::Init(TWindowStyle& style) {
    BuildTabGroup();
    const bool password = style.GetBool("password", false);
    const int32_t length = style.GetInt("length", 10);
    const KString ignore = style.GetString("ignore", "");
    m_utf8 = style.GetBool("utf8", true);
    TWindowManager* manager = TWindowManager::Instance();
    // Label translation is turned off around the base Init and then set back to the value
    // SetTranslateLabels answered; without a manager nothing is switched.
    const bool translating = manager && manager->SetTranslateLabels(false);
    if (password) SetPassword(true);
    TText::Init(style);
    if (manager) manager->SetTranslateLabels(translating);
    m_maxLength = length;
    m_ignore = ignore;
}

void TTextEdit::Draw() {
    BuildTabGroup();
    TText::Draw();
}

bool TTextEdit::Animate() {
    UpdateText();
    return true;
}

bool TTextEdit::OnChar(const KString& character) {
    if (character.IsEmpty()) return false;
    const int32_t c = character.At(0);
    if (c == kEscape) return false;
    // The default filter refuses kEditEnter and kEditTab, so Enter is not taken, and Tab moves the
    // focus through FocusNextInGroup and answers false.
    if (c == kEnter) {
        const bool taken = EditText(kEditEnter, c);
        if (taken) PostChanged();
        return taken;
    }
    if (c == kTab) {
        if (EditText(kEditTab, c)) {
            PostChanged();
            return true;
        }
        FocusNextInGroup();
        return false;
    }
    if (c == kBackspace) {
        // The default filter also refuses the kEditRefused notice, so Backspace at index 0 answers
        // false and posts nothing.
        if (m_cursor == 0) {
            const bool taken = EditText(kEditRefused, c);
            if (taken) PostChanged();
            return taken;
        }
        if (!EditText(kEditMove, c)) return false;
        DeleteBackward();
        PostChanged();
        return true;
    }
    if (c > 31) {
        if (c > 127 && !m_utf8 && !m_password) return false;
        if (m_ignore.FindChar(c) < 0) {
            // A refused insert (text at the limit, or no glyph in the font) returns false before
            // the message below is posted.
            if (!EditText(kEditInsert, c)) return false;
            m_text.Insert(m_cursor, KString(c));
            ++m_cursor;
            UpdateText();
        }
    }
    // Ignored and control characters are swallowed, yet still reported.
    PostChanged();
    return true;
}

bool TTextEdit::OnKeyDown(int32_t key, uint32_t modifiers) {
    BuildTabGroup();
    const int32_t code = static_cast<int8_t>(key & 0xFF);
    if (code == kLeftKey || code == kRightKey || code == kDeleteKey) {
        if (MoveOrDelete(code)) return true;
    }
    // A Left, Right or Delete that the filter refused falls through to here; being negative, it
    // passes this check and reaches the checks below.
    if (code > kLastLetterKey) return false;
    if ((code == 'V' && (modifiers & kCtrlBit)) || code == kPasteKey) {
        if (EditText(kEditPaste, 0)) Paste();
        return true;
    }
    // Other keys up to 'Z' are claimed only when no Ctrl, Alt or extended bit is set.
    return (modifiers & (kCtrlBit | kAltBit | kExtendedBit)) == 0;
}

bool TTextEdit::MoveOrDelete(int32_t code) {
    // Left stops at index 0; Right and Delete stop at the end, because Delete removes the
    // character after the cursor. A blocked key still answers true after the notice, so it is
    // consumed.
    const bool atEdge = code == kLeftKey ? m_cursor == 0 : m_cursor >= m_text.Length();
    if (atEdge) {
        EditText(kEditRefused, code);
        return true;
    }
    if (code == kDeleteKey) {
        m_text.Erase(m_cursor, 1);
    } else {
        if (!EditText(kEditMove, code)) return false;
        m_cursor += code == kLeftKey ? -1 : 1;
    }
    UpdateText();
    return true;
}

void TTextEdit::SetLabel(const KString& label) {
    m_text = label;
    m_cursor = m_text.Length();
    UpdateText();
}

KString TTextEdit::GetLabel() {
    return m_text;
}

bool TTextEdit::EditText(int32_t kind, int32_t character) {
    switch (kind) {
    case kEditInsert:
        // Example: with the default limit of 10, an eleventh character is refused even when the
        // font has its glyph. The refusal then comes back through this method as a kEditRefused
        // notice, which the default ignores.
        if (m_text.Length() < m_maxLength &&
            TTextGraphic::FontHasGlyph(GetFontName(), static_cast<uint32_t>(character), true))
            return true;
        EditText(kEditRefused, character);
        return false;
    case kEditMove:
    case kEditPaste:
        return true;
    default:
        return false;
    }
}

void TTextEdit::SetPassword(bool password) {
    m_password = password;
    UpdateText();
}

void TTextEdit::UpdateText() {
    TText::SetLabel(DisplayedText());
}

KString TTextEdit::DisplayedText() {
    const KString shown = m_password ? Stars(m_text.Length()) : m_text;
    TWindowManager* manager = TWindowManager::Instance();
    const bool focused = manager && manager->GetFocus() == this;
    // Example: a clock time of 1250 gives 1250 % 800 = 450, which is above 400, so the cursor
    // shows; a remainder of exactly 400 still counts as hidden.
    const bool visible = focused && m_clock->GetTime() % kBlinkPeriod > kBlinkHidden;
    // Only a change of phase invalidates the windows.
    if (focused && visible != m_cursorShown) {
        m_cursorShown = visible;
        manager->Invalidate();
    }
    // Typed text is shown as it is: only the cursor is markup.
    if (!visible) return TTextGraphic::EscapeText(shown);
    // There is one star per character, so m_cursor splits the shown text at the same place in both
    // modes.
    return TTextGraphic::EscapeText(shown.Mid(0, m_cursor)) + kCursorTag +
           TTextGraphic::EscapeText(shown.Mid(m_cursor));
}

void TTextEdit::DeleteBackward() {
    if (m_cursor == 0) return;
    m_text.Erase(m_cursor - 1, 1);
    --m_cursor;
    UpdateText();
}

void TTextEdit::BuildTabGroup() {
    // Returns early until a dialog ancestor exists, so callers may run it on any event. The blink
    // animation is scheduled only on the call that builds the group.
    if (m_tabGroup) return;
    TModalWindow* modal = GetModalParent();
    if (!modal) return;
    SetAnimTiming(kAnimationDelay, kAnimationMode);
    TextSpider spider(this);
    modal->ForEachChild(spider, false);
    // If the first edit found had no group yet, JoinGroup left this edit with a null group, and a
    // fresh one is started here.
    if (!m_tabGroup) JoinGroup(std::make_shared<TTextEditGroup>());
}

void TTextEdit::JoinGroup(const std::shared_ptr<TTextEditGroup>& group) {
    m_tabGroup = group;
    if (group && std::find(group->begin(), group->end(), this) == group->end())
        group->push_back(this);
}

void TTextEdit::PostChanged() {
    if (TWindowManager* manager = TWindowManager::Instance())
        manager->QueueMessage(new TMessage(kTextEditChanged, GetName(), nullptr));
}

void TTextEdit::FocusNextInGroup() {
    if (!m_tabGroup) return;
    TWindowManager* manager = TWindowManager::Instance();
    auto it = std::find(m_tabGroup->begin(), m_tabGroup->end(), this);
    // The walk starts after this edit and wraps at most one full round. With members A, B and C
    // and this being B, the order tried is C, A, B; an edit missing from the list starts from the
    // front.
    for (size_t step = 0; step < m_tabGroup->size(); ++step) {
        if (it == m_tabGroup->end() || ++it == m_tabGroup->end()) it = m_tabGroup->begin();
        if ((*it)->IsActive()) {
            if (manager) manager->SetFocus(*it);
            return;
        }
    }
}

void TTextEdit::Paste() {
    const TWindowHost& host = GetWindowHost();
    KString pasted = host.clipboardText ? host.clipboardText() : KString();
    if (pasted.IsEmpty() || !(m_utf8 || pasted.IsAscii())) return;
    // The clipboard text is cut to the limit before filtering. With limit 10 and ignore set "-",
    // "12-34-56-78-90" becomes "12-34-56-7" and then "1234567".
    pasted = WithoutCharacters(pasted.Mid(0, m_maxLength), m_ignore);
    SetLabel(KString());
    if (pasted.IsEmpty()) return;
    EditText(kEditInsert, ' ');
    SetLabel(pasted);
}

bool TextSpider::Visit(TWindow* window) {
    // Returning false stops the current ForEachChild. The recursion below answers !m_found, so one
    // hit ends the walk at every level.
    if (window != m_edit && window->IsA(&TTextEdit::ClassId)) {
        m_edit->JoinGroup(static_cast<TTextEdit*>(window)->GetTabGroup());
        m_found = true;
        return false;
    }
    window->ForEachChild(*this, false);
    return !m_found;
}

} // namespace KS50
