/*
 * Implements the window base. A description record supplies the background picture, fade time,
 * size and centre; it comes either from the shared InterfaceInfo or from a holder loaded from the
 * window's own file. Load reads the file, applies the "window" record, turns each record into a
 * child widget through CreateChild and then sizes the window; the record-name constructor makes no
 * children. The fade tween is started by OnShow and OnHide, Update copies its value into the
 * alpha, and DrawSelf draws the background at that value. SetResult only stores the result and
 * flags closing, and the owner reads that flag from Update.
 */
#include "game/ui/classicwindow.h"

#include "game/ui/baseslider.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/myeditwindow.h"
#include "game/ui/myimage.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/uielements.h"
#include "game/ui/uiinfoholder.h"

namespace {

// The widget of a record whose type code says so; null when the record is of
// another class than its code promises.
template <class Record, class Widget>
Widget* Make(const TUIBaseBox* record, TMyWindowContainer* parent) {
    const auto* typed = dynamic_cast<const Record*>(record);
    return typed ? Widget::Create(*typed, parent) : nullptr;
}

// The same, with the window as the widget's listener.
template <class Record, class Widget, class Listener>
Widget* MakeHeard(const TUIBaseBox* record, TClassicWindow* window,
                  void (Widget::*setListener)(Listener*)) {
    Widget* widget = Make<Record, Widget>(record, window);
    // Only a widget that was actually made gets the listener; the window passes itself through its
    // listener base for that widget type.
    if (widget) (widget->*setListener)(window);
    return widget;
}

} // namespace

TClassicWindow::TClassicWindow(const std::string& recordName, int32_t id) {
    // The window stays fully opaque until OnShow starts a fade, so a window drawn before it is
    // shown is visible.
    m_fade.Set(1.0f);
    m_windowId = id;
    // The cast gives null for a missing record or for one of another class; each use of
    // m_windowDesc in this file checks for that.
    m_windowDesc = dynamic_cast<const TUIClassicWindow*>(InterfaceInfo.Find(recordName));
    ApplyWindowDesc(m_windowDesc);
    if (m_windowDesc)
        SetSize(m_windowDesc->width, m_windowDesc->height);
    else
        SetSize(kScreenWidth, kScreenHeight);
}

TClassicWindow::TClassicWindow(const std::string& path, bool loadNow) {
    m_fade.Set(1.0f);
    // A window with its own file is deleted on close, unlike one built from a shared record.
    m_deleteOnClose = true;
    if (loadNow) Load(path);
}

TClassicWindow::~TClassicWindow() = default;

bool TClassicWindow::Update(float dt) {
    // Children are updated first, then the fade takes one step; the closed flag comes from the
    // base update.
    const bool closed = TMyWindow::Update(dt);
    m_fade.Advance(dt);
    m_alpha = m_fade.value;
    return closed;
}

void TClassicWindow::DrawSelf() {
    m_background.Draw(m_fade.value);
}

void TClassicWindow::OnShow() {
    TMyWindow::OnShow();
    // A zero or negative alphaTime shows the window at once instead of fading it in from 0.
    if (m_windowDesc && m_windowDesc->alphaTime > 0.0f)
        m_fade.Start(0.0f, 1.0f, m_windowDesc->alphaTime, true);
    else
        m_fade.Set(1.0f);
    TGameCursors::Instance()->SetDefault();
}

void TClassicWindow::OnHide() {
    TMyWindow::OnHide();
    if (m_windowDesc && m_windowDesc->alphaTime > 0.0f) {
        const float v = m_fade.value;
        // The duration is scaled by the current alpha so the fade keeps the same rate: with
        // alphaTime 0.4 and alpha 0.5 it takes 0.2.
        m_fade.Start(v, 0.0f, m_windowDesc->alphaTime * v, true);
    } else {
        m_fade.Set(0.0f);
    }
}

void TClassicWindow::SetSize(int w, int h) {
    // The description's x and y are the window's centre, so a 400 by 300 window at 512, 384 gets
    // its top-left corner at 312, 234.
    const int width = BackgroundWidthOr(w), height = BackgroundHeightOr(h);
    if (m_windowDesc)
        SetGeometry(m_windowDesc->x - width / 2, m_windowDesc->y - height / 2, width, height);
    else
        SetGeometry(0, 0, width, height);
}

void TClassicWindow::MoveTo(int x, int y) {
    SetPosition(x - m_width / 2, y - m_height / 2);
    // The background is placed by its centre (the true flag) and the window by its top-left
    // corner.
    m_background.SetPosition(x, y, true);
}

void TClassicWindow::Load(const std::string& path, bool) {
    // NewHolder releases the previous holder first; m_windowDesc, which may point into it, is set
    // again from the new holder below.
    m_ownHolder = NewHolder();
    // A failed read is only recorded; the steps below still run on the holder as it stands.
    m_unreadable = !m_ownHolder->LoadFile(KS50::KString(path.c_str()));
    m_fade.Set(1.0f);
    m_windowDesc = dynamic_cast<const TUIClassicWindow*>(m_ownHolder->Find("window"));
    ApplyWindowDesc(m_windowDesc);
    // Each record of the holder goes to CreateChild; records that give null are simply skipped.
    for (const std::unique_ptr<TUIBaseBox>& record : m_ownHolder->Elements())
        CreateChild(record.get());
    // Unlike the record-name constructor, this also falls back to the full screen when the
    // description's size is zero; in both cases the background's size still wins in SetSize.
    const bool sized = m_windowDesc && m_windowDesc->width > 0 && m_windowDesc->height > 0;
    if (sized)
        SetSize(m_windowDesc->width, m_windowDesc->height);
    else
        SetSize(kScreenWidth, kScreenHeight);
}

TMyWindow* TClassicWindow::CreateChild(const TUIBaseBox* record) {
    // Records with create turned off get no widget.
    if (!record || !record->create) return nullptr;
    switch (record->typeCode) {
    case UIType::Button:
        return MakeHeard<TUIMyButton, TMyButton, TMyButtonListener>(record, this,
                                                                    &TMyButton::SetButtonListener);
    case UIType::ImageText:
        return Make<TUIImageText, TSimpleTextImage>(record, this);
    case UIType::Slider:
        return MakeHeard<TUIBaseSlider, TBaseSlider, TBaseSliderListener>(
            record, this, &TBaseSlider::SetSliderListener);
    case UIType::Edit:
        return MakeHeard<TUIEdit, TMyEditWindow, TMyEditListener>(record, this,
                                                                  &TMyEditWindow::SetEditListener);
    case UIType::Image:
        return Make<TUIMyImage, TMyImage>(record, this);
    default:
        return nullptr;
    }
}

std::unique_ptr<TUIInfoHolder> TClassicWindow::NewHolder() {
    // Releases the current holder, which m_windowDesc may point into, before returning a new empty
    // one.
    m_ownHolder.reset();
    return std::make_unique<TUIInfoHolder>();
}

void TClassicWindow::ApplyWindowDesc(const TUIClassicWindow* record) {
    if (!record) return;
    m_background.Load(record->image);
    m_background.SetPosition(0, 0, false);
    // Without a fade time the window shows fully at once; OnShow and OnHide also treat a negative
    // time as none.
    if (record->alphaTime == 0.0f) m_fade.Set(1.0f);
}

void TClassicWindow::SetButtonsListener(TMyButtonListener* listener) {
    // Only direct children are reached; buttons inside nested containers keep their listener.
    for (TMyWindow* child : m_children)
        if (auto* button = dynamic_cast<TMyButton*>(child)) button->SetButtonListener(listener);
}

void TClassicWindow::SetResult(int32_t result) {
    m_result = result;
    // Closing is only flagged here; Update returns the flag for the owner to act on.
    m_closed = true;
}

int TClassicWindow::BackgroundWidthOr(int fallback) const {
    return m_background.GetWidth() > 0 ? m_background.GetWidth() : fallback;
}

int TClassicWindow::BackgroundHeightOr(int fallback) const {
    return m_background.GetHeight() > 0 ? m_background.GetHeight() : fallback;
}
