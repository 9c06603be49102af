/*
 * Implements a text window backed by a text graphic. Init reads the style into a TTextSettings:
 * the font as a table of name, size and colour, and the flags, padding and rotation. It translates
 * the label when the window script asks for that, and once TWindow::Init has sized the window, it
 * creates the graphic at that size. Drawing, scrolling, link hover and link clicks all go through
 * the graphic. A window that Init found to have zero width or height has no graphic, and its
 * handlers then do nothing or report the event as unhandled. Pressing and releasing on the same
 * link looks up a button of that name in the modal parent and runs its action.
 */
#include "text.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/vector.h"
#include "engine/files/stringtable.h"
#include "engine/render/renderer.h"
#include "engine/render/textgraphic.h"
#include "engine/script/button.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/modalwindow.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

namespace {

constexpr char kDefaultFontName[] = "__DEFAULT";
// Used when there is no font table or its second entry is absent; an explicit size of 0 becomes
// kZeroSizeFontSize instead.
constexpr int32_t kDefaultFontSize = 16;
constexpr int32_t kZeroSizeFontSize = 12;
const TColor kDefaultTextColor(0.0f, 1.0f, 0.0f, 1.0f);

void InvalidateWindows() {
    if (TWindowManager* manager = TWindowManager::Instance()) manager->Invalidate();
}

// False when there is no window manager or no window script.
bool TranslatingLabels() {
    TWindowManager* manager = TWindowManager::Instance();
    TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
    return script && script->m_translateLabels;
}

// "#word" shows "word" as it is; numbers are never looked up.
KString TranslateLabel(const KString& label) {
    if (label.IsEmpty() || !TranslatingLabels()) return label;
    if (label.At(0) == '#') return label.Mid(1);
    if (label.ScanSet("0123456789.", 0, true) < 0) return label;
    const TWindowHost& host = GetWindowHost();
    // Without a string-table hook, or when the hook gives no table, the label is kept unchanged.
    TStringTable* table = host.stringTable ? host.stringTable() : nullptr;
    return table ? table->GetString(label) : label;
}

TVec2 ToVec(const TPoint& point) {
    return TVec2(static_cast<float>(point.x), static_cast<float>(point.y));
}

// A rotation origin is placed like a window of the text's size: the align
// bits then move it to the text's centre or far edge.
int32_t ResolveOrigin(int32_t origin, int32_t extent, int32_t align, int32_t centreBit,
                      int32_t farBit) {
    return ResolveAxis(origin, extent, (align & centreBit) != 0, (align & farBit) != 0, true,
                       extent)
        .position;
}

} // namespace

// Collects the style's values before TWindow::Init runs, then hands them to CreateGraphic.
struct TText::TTextSettings {
    KString name, label, fontName;
    int32_t fontSize = kDefaultFontSize;
    TColor color = kDefaultTextColor;
    int32_t flags = 0, padding = 0;
    float rotation = 0.0f;
    int32_t originX = 0, originY = 0, rotationAlign = 0;
};

TText::TText(bool flag4) {
    if (flag4) AddConstructionFlags(kWindowFlag4);
}

TWindow* TText::ClassId() {
    return new TText(false);
}

TText::~TText() = default;

void TText::Init(TWindowStyle& style) {
    TTextSettings settings;
    settings.name = style.GetString("name", "");
    settings.label = style.GetString("label", "");
    settings.fontName = kDefaultFontName;
    // Entries 1 to 3 of the font table each fall back to their default, so { "body", 20 } gives
    // font "body", size 20 and the default green. The table is released at the end of this block.
    if (std::unique_ptr<TLuaTable> font{style.GetTable("font")}) {
        settings.fontName = font->GetString(1, kDefaultFontName);
        settings.fontSize = LuaNumberToInt(font->GetNumber(2, kDefaultFontSize));
        settings.color = font->GetColor(3, kDefaultTextColor);
    }
    if (settings.fontSize == 0) settings.fontSize = kZeroSizeFontSize;
    // Translation runs before the size check, so an error line shows the translated label.
    settings.label = TranslateLabel(settings.label);
    // "flags" falls back to "defflags", and then to 0.
    settings.flags = style.GetInt("flags", style.GetInt("defflags", 0));
    settings.padding = style.GetInt("padding", 0);
    settings.rotation = static_cast<float>(style.GetNumber("rotation", 0.0));
    settings.originX = style.GetInt("rotationOriginX", 0);
    settings.originY = style.GetInt("rotationOriginY", 0);
    settings.rotationAlign = style.GetInt("rotationAlign", 0);
    TWindow::Init(style);
    // Here the graphic is never created and m_graphic stays empty, which every other method checks
    // for.
    if (GetWidth() == 0 || GetHeight() == 0) {
        WriteLog(Format("ERROR: Attempting to create text window of size(0,0): named '%s', "
                        "label '%s'",
                        settings.name, settings.label));
        return;
    }
    CreateGraphic(settings);
}

void TText::CreateGraphic(const TTextSettings& settings) {
    const int32_t width = GetWidth(), height = GetHeight();
    m_fontName = settings.fontName;
    m_graphic = TTextGraphic::Create(settings.label, width, height, settings.flags,
                                     settings.fontName, settings.fontSize, &settings.color);
    SetSize(width, height);
    SetLabel(settings.label);
    m_graphic->SetLeading(settings.padding);
    if (settings.rotation == 0.0f) return;
    // Bits 1 and 2 of the alignment act on x, and bits 4 and 8 act on y. The resolved origins are
    // passed negated to SetRotation.
    const int32_t x = ResolveOrigin(settings.originX, width, settings.rotationAlign, 1, 2);
    const int32_t y = ResolveOrigin(settings.originY, height, settings.rotationAlign, 4, 8);
    SetRotation(settings.rotation, -x, -y);
}

void TText::Draw() {
    TRenderer* renderer = TRenderer::Existing();
    // When Begin2d fails, nothing is drawn and End2d is not called.
    if (!m_graphic || !renderer || !renderer->Begin2d()) return;
    // The window manager has set this window's viewport: draw at its origin.
    m_graphic->Draw(TVec2(0.0f, 0.0f), GetHeight(), m_textScale, m_drawFactor, TTextureRef());
    renderer->End2d();
}

void TText::SetScale(float x, float) {
    if (!m_graphic) return;
    const int32_t line = m_graphic->GetScrollToBottomLine(m_textScale);
    const float first = (m_scrollBias + static_cast<float>(line)) * x;
    if (first == static_cast<float>(m_graphic->GetLineCount())) return;
    m_graphic->m_firstVisibleLine = first;
    InvalidateWindows();
}

// Only a press on a link is handled, and that link is remembered for the release.
bool TText::OnMouseDown(const TPoint& point) {
    if (!m_graphic) return false;
    m_pressedLink = m_graphic->GetLinkAt(ToVec(point));
    return !m_pressedLink.IsEmpty();
}

bool TText::OnMouseUp(const TPoint& point) {
    // The remembered link is cleared before anything else, so a release on a different spot or
    // link is consumed but does nothing.
    if (m_pressedLink.IsEmpty()) return false;
    const KString link = m_pressedLink;
    m_pressedLink = KString();
    if (!m_graphic || m_graphic->GetLinkAt(ToVec(point)) != link) return true;
    TModalWindow* modal = GetModalParent();
    TWindow* target = modal ? modal->FindWindow(link, -1) : nullptr;
    if (!target)
        WriteLog(Format("ERROR: Command window %s not found", link));
    else if (!target->IsA(&TButton::ClassId))
        WriteLog(Format("ERROR: Command window %s not a derived class of TButton", link));
    else
        static_cast<TButton*>(target)->DoAction();
    return true;
}

bool TText::OnMouseMove(const TPoint& point) {
    if (!m_graphic) return false;
    const TVec2 at = ToVec(point);
    // The windows are invalidated on every move, but tracking is kept only when the hovered link
    // changed.
    const bool changed = m_graphic->UpdateHoverLink(&at);
    InvalidateWindows();
    TrackMouse(changed);
    return changed;
}

bool TText::OnMouseLeave() {
    if (m_graphic) {
        m_graphic->UpdateHoverLink(nullptr);
        InvalidateWindows();
    }
    TrackMouse(false);
    return true;
}

void TText::SetLabel(const KString& label) {
    // Setting the same text does nothing; the windows are invalidated only when non-empty text is
    // replaced.
    if (!m_graphic || label == m_graphic->GetText()) return;
    if (!m_graphic->GetText().IsEmpty()) InvalidateWindows();
    m_graphic->SetText(label);
}

KString TText::GetLabel() {
    return m_graphic ? m_graphic->GetText() : KString();
}

void TText::SetRotation(float degrees, int32_t x, int32_t y) {
    if (m_graphic) m_graphic->SetRotation(degrees, x, y);
}

} // namespace KS50
