/*
 * Holds the field's text, cursor and optional selection anchor, and turns mouse presses, drags,
 * keys and characters into edits on them. Each key or character that passes the listener's filter
 * goes through HandleKey. HandleKey snapshots the state, applies one action, trims the text to the
 * limits and scrolls. The listener's Validate can then refuse the result, which restores the
 * snapshot. Undo keeps one earlier state, and edits of one kind at a running position join one
 * step, tracked by m_runPosition. Drawing paints the scrolled text, the caret, and the selection
 * filled and redrawn under a clip.
 */
#include "game/ui/myeditwindow.h"

#include <algorithm>
#include <utility>

#include "engine/app/keycodes.h"
#include "engine/render/renderer.h"
#include "game/gamefunctions.h"
#include "game/presentation/myfont.h"
#include "game/support/termins.h"
#include "game/ui/gamecursors.h"
#include "game/ui/myeditlistener.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/uielements.h"

using KS50::TColor;
using KS50::TRect;
namespace TKeyCode = KS50::TKeyCode;

namespace {

// Virtual keys that reach the game unchanged.
constexpr int kKeyHome = 36, kKeyEnd = 35;
constexpr int kUndoCharacter = 26;
// The text sits this far inside the field on either side.
constexpr int kTextInset = 4;
// The caret stands this far from the field's top and bottom, so it is h - 10 pixels tall.
constexpr int kCaretInsetY = 5;

KS50::TRenderer* Renderer() {
    return KS50::TRenderer::Instance();
}

} // namespace

TMyEditWindow::TMyEditWindow(TMyWindowContainer* parent)
    : TMyWindow(parent), m_textWidget(std::make_unique<TSimpleTextImage>()) {
    m_width = 300;
    m_height = 100;
    m_textWidget->SetFont("default");
    m_textWidget->SetAlign(TSimpleTextImage::kLeft);
    m_textWidget->SetColor(m_textColor);
}

TMyEditWindow::~TMyEditWindow() = default;

TMyEditWindow* TMyEditWindow::Create(const TUIEdit& record, TMyWindowContainer* parent) {
    auto* field = new TMyEditWindow(parent);
    field->SetGeometry(record.x, record.y, record.width, record.height);
    TSimpleTextImage& text = *field->m_textWidget;
    text.SetGeometry(record.x, record.y, record.width, record.height);
    text.SetFont(record.font);
    text.SetAlign(record.flags);
    text.SetColor(record.color);
    field->m_fieldId = record.id;
    field->m_name = record.name;
    field->m_handCursor = record.handCursor;
    field->m_drawOutline = record.drawOutline;
    field->m_backColor = record.backColor;
    field->m_outlineColor = record.outlineColor;
    field->m_textColor = record.textColor;
    field->m_highlightColor = record.hiliteColor;
    field->m_highlightTextColor = record.hiliteTextColor;
    return field;
}

bool TMyEditWindow::Update(float dt) {
    TMyWindow::Update(dt);
    m_blinkTime += dt;
    // With the default period of 1 second, the caret is on for one second and off for the next.
    if (m_blinkTime >= m_blinkPeriod) {
        m_blinkTime = 0.0f;
        m_caretVisible = !m_caretVisible;
    }
    return false;
}

void TMyEditWindow::OnMouseDown(int x, int y, int button) {
    TMyWindow::OnMouseDown(x, y, button);
    // A press drops any selection; the first drag then anchors it at the pressed position.
    m_anchor = -1;
    m_cursor = CharIndexAt(x, y);
    ScrollToCursor(false);
}

void TMyEditWindow::OnMouseDrag(int x, int y, int) {
    if (m_anchor == -1) m_anchor = m_cursor;
    m_cursor = CharIndexAt(x, y);
    ScrollToCursor(false);
}

void TMyEditWindow::OnMouseUp(int x, int y, int button) {
    TMyWindow::OnMouseUp(x, y, button);
    if (m_anchor == m_cursor) m_anchor = -1;
}

void TMyEditWindow::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    TGameCursors::Instance()->SetCursor("text");
}

void TMyEditWindow::OnMouseLeave() {
    TMyWindow::OnMouseLeave();
    TGameCursors::Instance()->SetDefault();
}

bool TMyEditWindow::OnKeyDown(int key) {
    if (!m_editListener || m_editListener->AcceptKey(m_fieldId, key)) HandleKey(key, 0);
    return true;
}

void TMyEditWindow::OnChar(int character) {
    if (!m_editListener || m_editListener->AcceptChar(m_fieldId, character))
        HandleKey(0, character);
}

void TMyEditWindow::HandleKey(int key, int character) {
    // The entry state serves both as the undo snapshot and as what a refused change restores.
    const State entry{m_text, m_cursor, m_anchor};
    bool keepSelection = false, changed = false;
    // Undo swaps with the saved state, so a second undo redoes. It also ends the current run.
    if (character == kUndoCharacter) {
        std::swap(m_text, m_undoText);
        std::swap(m_cursor, m_undoCursor);
        std::swap(m_anchor, m_undoAnchor);
        m_runPosition = -1;
        keepSelection = true;
    } else if (key == TKeyCode::Left) {
        // With a selection, Left and Right jump to its near end. Without one, the cursor moves by
        // one and ApplyLimits clamps it, so Left at 0 stays at 0. Both drop the selection.
        m_cursor = m_anchor == -1 ? m_cursor - 1 : std::min(m_cursor, m_anchor);
    } else if (key == TKeyCode::Right) {
        m_cursor = m_anchor == -1 ? m_cursor + 1 : std::max(m_cursor, m_anchor);
    } else if (key == TKeyCode::Backspace) {
        if (!m_text.empty()) changed = Backspace(entry.cursor);
    } else if (key == TKeyCode::Delete) {
        if (!m_text.empty()) changed = Delete();
    } else if (key == kKeyHome) {
        m_cursor = 0;
    } else if (key == kKeyEnd) {
        m_cursor = static_cast<int32_t>(m_text.size());
    } else if (key == TKeyCode::Enter) {
        if (m_editListener) m_editListener->OnEnter(m_fieldId, m_text);
    } else {
        // Keys not handled above reach Type with character 0, and characters reach it with key 0.
        // Type's answer decides whether the selection survives.
        keepSelection = Type(character, changed);
    }
    ApplyLimits(entry, keepSelection);
    // A refusal restores text, cursor and anchor; m_runPosition keeps whatever the action set.
    if (m_editListener && !m_editListener->Validate(m_fieldId, m_text)) {
        m_text = entry.text;
        m_cursor = entry.cursor;
        m_anchor = entry.anchor;
    } else if (changed) {
        m_undoText = entry.text;
        m_undoCursor = entry.cursor;
        m_undoAnchor = entry.anchor;
    }
}

void TMyEditWindow::DeleteSelection() {
    const auto length = static_cast<int32_t>(m_text.size());
    const int32_t lo = std::clamp(std::min(m_cursor, m_anchor), 0, length);
    const int32_t hi = std::clamp(std::max(m_cursor, m_anchor), 0, length);
    m_text.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    m_cursor = lo;
    m_anchor = -1;
}

bool TMyEditWindow::Backspace(int entryCursor) {
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    // At cursor 0 nothing is erased, but the cursor still drops to -1 for ApplyLimits to clamp.
    if (m_cursor > 0 && m_cursor <= static_cast<int32_t>(m_text.size()))
        m_text.erase(static_cast<size_t>(m_cursor - 1), 1);
    --m_cursor;
    m_anchor = -1;
    // Backspaces in a row make one undo step.
    const bool newStep = entryCursor != m_runPosition + 1;
    // A backspace from cursor 5 sets the run to 3. The next one enters at 4, which equals run + 1,
    // so it joins the same step.
    m_runPosition = entryCursor - 2;
    return newStep;
}

bool TMyEditWindow::Delete() {
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    if (m_cursor >= 0 && m_cursor < static_cast<int32_t>(m_text.size()))
        m_text.erase(static_cast<size_t>(m_cursor), 1);
    // Delete keeps the cursor where it is, so repeated deletes at one position share the run and
    // the step.
    const bool newStep = m_cursor != m_runPosition;
    m_runPosition = m_cursor;
    return newStep;
}

bool TMyEditWindow::Type(int character, bool& changed) {
    const auto c = static_cast<char16_t>(character);
    // A character the font cannot show (or a key without one) types nothing.
    if (Width(std::u16string(1, c)) < 1) return true;
    if (m_editListener && !m_editListener->AcceptChar(m_fieldId, character)) return true;
    if (HasSelection()) {
        DeleteSelection();
        changed = true;
    } else {
        // Typed characters extend the run while each lands right after the last one. The run is
        // set to the cursor, the cursor then advances by one, and the next character arrives at
        // run + 1.
        changed = m_cursor != m_runPosition + 1;
        m_runPosition = m_cursor;
    }
    m_cursor = std::clamp(m_cursor, 0, static_cast<int32_t>(m_text.size()));
    m_text.insert(static_cast<size_t>(m_cursor), 1, c);
    ++m_cursor;
    m_anchor = -1;
    ScrollToCursor(false);
    return false;
}

void TMyEditWindow::ApplyLimits(const State& entry, bool keepSelection) {
    // Over-length text is cut from its end, not at the cursor: typing into a full 10-character
    // field at position 0 drops the last character.
    if (m_maxLength != -1 && static_cast<int32_t>(m_text.size()) > m_maxLength)
        m_text.resize(static_cast<size_t>(std::max(m_maxLength, 0)));
    if (m_maxWidth > 0)
        while (!m_text.empty() && Width(m_text) > m_maxWidth)
            m_text.pop_back();
    m_cursor = std::clamp(m_cursor, 0, static_cast<int32_t>(m_text.size()));
    if (m_cursor != entry.cursor) {
        m_caretVisible = true;
        m_blinkTime = 0.0f;
    }
    ScrollToCursor(true);
    // A selection that has shrunk to nothing is dropped even when it was to be kept.
    if (!keepSelection || m_anchor == m_cursor) m_anchor = -1;
}

void TMyEditWindow::SelectWord() {
    const auto length = static_cast<int32_t>(m_text.size());
    if (m_cursor < 0 || m_cursor >= length) return;
    m_anchor = m_cursor;
    while (m_anchor > 0 && IsWordChar(m_text[static_cast<size_t>(m_anchor - 1)]))
        --m_anchor;
    while (m_cursor < length && IsWordChar(m_text[static_cast<size_t>(m_cursor)]))
        ++m_cursor;
    // One character past the word is taken too: in "ab cd" with the cursor at 1, the selection
    // runs from 0 to 3 and covers "ab ".
    if (m_cursor < length) ++m_cursor;
}

void TMyEditWindow::SetTextKey(const std::string& key, bool resetScroll) {
    SetText(TTermins::Instance()->GetWide(key), resetScroll);
}

void TMyEditWindow::SetText(const std::u16string& text, bool resetScroll) {
    m_text = text;
    m_cursor = static_cast<int32_t>(m_text.size());
    // Anchor 0 with the cursor at the end selects the whole text. An empty text leaves nothing
    // selected, since the anchor then equals the cursor.
    m_anchor = 0;
    if (resetScroll)
        m_scroll = 0;
    else
        ScrollToCursor(true);
}

bool TMyEditWindow::IsWordChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           (c >= u'\u0410' && c <= u'\u044F') || c == u'_';
}

int TMyEditWindow::CharIndexAt(int x, int) {
    int result = 0;
    const auto length = static_cast<int32_t>(m_text.size());
    const size_t scroll = static_cast<size_t>(std::clamp(m_scroll, 0, length));
    for (int32_t i = m_scroll; i < length; ++i) {
        const size_t count = static_cast<size_t>(i) - scroll;
        const int a = Width(m_text.substr(scroll, count));
        const int b = Width(m_text.substr(scroll, count + 1));
        // Each boundary i + 1 is taken once x passes the middle of character i plus 5 pixels. With
        // 10-pixel characters and no scroll, x 14 gives 1 and x 20 gives 2.
        if (x >= (a + b) / 2 + 5) result = i + 1;
    }
    return result;
}

int TMyEditWindow::ScrollToCursor(bool bigSteps) {
    const int step = bigSteps ? 10 : 1;
    const int visible = m_width - 2 * kTextInset;
    while (m_cursor < m_scroll)
        m_scroll = std::max(0, m_scroll - step);
    if (visible < 1) return visible;
    const auto last = static_cast<int32_t>(m_text.size()) - 1;
    // A field 100 wide shows 92 pixels. The scroll moves forward until the text between the scroll
    // and the cursor is narrower than that, but never past the last character.
    while (WidthTo(m_cursor) - WidthTo(m_scroll) >= visible) {
        const int next = std::min(last, m_scroll + step);
        // A field narrower than one character would never show the cursor.
        if (next <= m_scroll) break;
        m_scroll = next;
    }
    return visible;
}

int TMyEditWindow::WidthTo(int end) const {
    const auto length = static_cast<int32_t>(m_text.size());
    return Width(m_text.substr(0, static_cast<size_t>(std::clamp(end, 0, length))));
}

int TMyEditWindow::Width(const std::u16string& text) const {
    TMyFont* font = m_textWidget->GetFont();
    // Without a font every width is 0, so Type then inserts nothing.
    return font ? font->GetTextWidth(text) : 0;
}

void TMyEditWindow::DrawSelf() {
    if (!m_visible) return;
    KS50::TRenderer* renderer = Renderer();
    if (!renderer) return;
    const int x = DrawX(), y = DrawY(), w = m_width, h = m_height;
    const TRect saved = renderer->GetClipRect();
    if (y > 0) renderer->SetClipRect(TRect{x + kTextInset, y, x + w - kTextInset, y + h});
    DrawText(m_textColor);

    const int scrolled = WidthTo(m_scroll);
    int caretX = WidthTo(m_cursor) - scrolled;
    // Without a selection, the other edge sits 2 pixels right of the caret.
    int otherX = HasSelection() ? WidthTo(m_anchor) - scrolled : caretX + 2;
    if (!m_caretVisible) caretX += 2;
    caretX = std::clamp(caretX, 0, std::max(0, w - 2 * kTextInset));
    otherX = std::clamp(otherX, 0, std::max(0, w - 2 * kTextInset));
    if (m_caretVisible)
        FillRect(x + kTextInset + caretX, y + kCaretInsetY, 1, h - 2 * kCaretInsetY,
                 m_outlineColor);
    TMyFont* font = m_textWidget->GetFont();
    const int fontHeight = font ? font->GetHeight() : 0;
    const int left = x + kTextInset + std::min(caretX, otherX);
    const int top = y + (h - fontHeight) / 2;
    const TRect selection{left, top, left + std::abs(caretX - otherX), top + fontHeight};
    // The second text pass is clipped to the selection box, so only the characters inside it take
    // the highlight text colour.
    if (top > 0) renderer->SetClipRect(selection);
    m_highlight = HasSelection();
    if (m_highlight) {
        FillRect(selection.left, selection.top, selection.Width(), selection.Height(),
                 m_highlightColor);
        DrawText(m_highlightTextColor);
    } else {
        DrawText(m_textColor);
    }

    renderer->SetClipRect(saved);
    if (!m_drawOutline) return;
    // The outline's bottom and right lines sit at y + h and x + w, one pixel outside the field's
    // height and width.
    FillRect(x, y, w, 1, m_outlineColor);
    FillRect(x, y + h, w, 1, m_outlineColor);
    FillRect(x, y, 1, h, m_outlineColor);
    FillRect(x + w, y, 1, h, m_outlineColor);
}

void TMyEditWindow::DrawText(const TColor& colour) {
    TSimpleTextImage& text = *m_textWidget;
    const auto length = static_cast<int32_t>(m_text.size());
    text.SetWideText(m_text.substr(static_cast<size_t>(std::clamp(m_scroll, 0, length))));
    text.SetColor(colour);
    text.SetPosition(m_x, m_y);
    text.m_drawOffsetX = m_drawOffsetX + kTextInset;
    text.m_drawOffsetY = m_drawOffsetY;
    text.SetAlpha(DrawAlpha());
    text.DrawSelf();
}
