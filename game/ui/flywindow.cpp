/*
 * Moves a dialog through three states. PrepareFlight sets up x and y tweens from the "flywindow"
 * record, and Update advances them while FlyingIn, counts the stay while Shown, and advances them
 * toward the end point while FlyingOut. Each state change calls the matching hook and then the
 * listener. SetResult and any button that is not a check box lead to Close, which starts the
 * fly-out from the current position. The listener receives the result only when the fly-out has
 * arrived.
 */
#include "game/ui/flywindow.h"

#include "engine/base/log.h"
#include "game/support/formatstring.h"
#include "game/presentation/soundsystem.h"
#include "game/ui/flywindowlistener.h"
#include "game/ui/mybutton.h"
#include "game/ui/uielements.h"
#include "game/ui/uiinfoholder.h"

namespace {

constexpr float kCentreX = 512.0f, kCentreY = 384.0f;
// A stay equal to this keeps the dialog open until a button or SetResult closes it.
constexpr float kStaysOpen = -1.0f;

float RestPoint(int32_t value, float centre) {
    // A value of -1 in the record means the screen's centre on that axis.
    return value == -1 ? centre : static_cast<float>(value);
}

} // namespace

TFlyWindow::TFlyWindow(bool loadNow, const std::string& path, TFlyWindowListener* listener)
    : TClassicWindow(path, loadNow), m_flyListener(listener) {
    m_windowId = 0;
    m_deleteOnClose = true;
    // The base constructor has already run the classic Load, because virtual calls made during
    // base construction reach the base version; this call therefore only prepares the flight.
    if (loadNow) Load(path, false);
}

bool TFlyWindow::Update(float dt) {
    TClassicWindow::Update(dt);
    // The first classic update may close the window; a closed dialog returns here without moving.
    if (m_closed) return true;
    // An unreadable description closes the dialog at once with result 0; a fly-out that has
    // already started is not started again.
    if (m_unreadable && m_state != FlyingOut) SetResult(0);
    if (m_state == FlyingIn) {
        if (AdvanceFlight(dt)) {
            m_state = Shown;
            Place();
            HookShown(this, m_windowId);
            if (m_flyListener) m_flyListener->OnShown(this, m_windowId);
        }
    } else if (m_state == Shown) {
        m_stayTime += dt;
        const float stay = m_flyRecord ? m_flyRecord->stay : kStaysOpen;
        // Without a flight record the stay is kStaysOpen, so the dialog stays until it is closed.
        if (stay != kStaysOpen && m_stayTime >= stay) Close();
    } else if (m_state == FlyingOut) {
        // The closed flag is set only once both axes have arrived, and only then does the listener
        // hear the result.
        m_closed = AdvanceFlight(dt);
        Place();
        HookFlyingOut(this, m_windowId, m_result);
        if (m_closed && m_flyListener) m_flyListener->OnResult(this, m_windowId, m_result);
    }
    TClassicWindow::Update(dt);
    Place();
    // With fade, the caller sees the dialog as closed only after the fade has also reached 0.
    if (m_flyRecord && m_flyRecord->fade) return m_closed && m_fade.value == 0.0f;
    return m_closed;
}

void TFlyWindow::OnShow() {
    TClassicWindow::OnShow();
    if (m_flyListener) m_flyListener->OnShow(this, m_windowId);
}

void TFlyWindow::OnHide() {
    TClassicWindow::OnHide();
    if (m_flyListener) m_flyListener->OnHide(this, m_windowId);
}

void TFlyWindow::Load(const std::string& path, bool alsoLoadFile) {
    // When the flag is false, the file is taken as already loaded into m_ownHolder.
    if (alsoLoadFile) TClassicWindow::Load(path, true);
    PrepareFlight(path);
}

void TFlyWindow::PrepareFlight(const std::string& path) {
    m_flyRecord =
        m_ownHolder ? dynamic_cast<const TUIFlyWindow*>(m_ownHolder->Find("window")) : nullptr;
    if (m_flyRecord) {
        const TUIFlyWindow& r = *m_flyRecord;
        // Each axis flies toward the rest point over half of the record's time; Close uses the
        // other half for the way out.
        m_flyX.StartInt(r.x1, static_cast<int>(RestPoint(r.restX, kCentreX)), r.time / 2, true);
        m_flyY.StartInt(r.y1, static_cast<int>(RestPoint(r.restY, kCentreY)), r.time / 2, true);
        // The background starts at the start point; the window follows through SetGeometry below.
        m_background.SetPosition(r.x1, r.y1, true);
    } else {
        // Without a flight the dialog rests on the screen's centre until it
        // closes. A file that could not be read is named once, by its reader.
        if (!m_unreadable)
            KS50::WriteLog(FormatString("Dialog %s has no \"window\" record of type \"flywindow\"",
                                        path.c_str())
                               .c_str());
        m_flyX.Set(kCentreX);
        m_flyY.Set(kCentreY);
    }
    m_stayTime = 0.0f;
    HookLoaded(this, m_windowId);
    PlayGameSound("flywindow");
    if (m_flyListener) m_flyListener->OnLoad(this, m_windowId);
    // The result stays 0 until a button or SetResult sets another.
    m_result = 0;
    // The size is the background's, else the whole screen, centred on the start point.
    const int width = BackgroundWidthOr(kScreenWidth), height = BackgroundHeightOr(kScreenHeight);
    if (m_flyRecord)
        SetGeometry(m_flyRecord->x1 - width / 2, m_flyRecord->y1 - height / 2, width, height);
    else
        SetGeometry(0, 0, width, height);
    // With a flight, Update places the dialog on each call; without one, it is placed on the
    // centre here.
    if (!m_flyRecord) Place();
}

void TFlyWindow::SetResult(int32_t result) {
    m_result = result;
    Close();
}

void TFlyWindow::OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) {
    HookButton(parentId, parent, id, button);
    if (m_flyListener) m_flyListener->OnButton(parentId, parent, id, button);
    // Check boxes report their click but leave the dialog open; a null button still closes the
    // dialog with its id.
    if (!button || !button->m_checkBox) SetResult(id);
}

void TFlyWindow::Close() {
    PlayGameSound("flywindow");
    if (m_flyRecord) {
        const TUIFlyWindow& r = *m_flyRecord;
        // The fly-out starts from the tweens' current values, so a dialog closed mid-flight turns
        // back from that point.
        m_flyX.Start(m_flyX.value, static_cast<float>(r.x2), r.time / 2, true);
        m_flyY.Start(m_flyY.value, static_cast<float>(r.y2), r.time / 2, true);
        if (r.fade) {
            const float v = m_fade.value;
            // The fade-out time scales with the current alpha, as in OnHide.
            m_fade.Start(v, 0.0f, v * r.alphaTime, true);
        }
    }
    m_state = FlyingOut;
    HookClosing(this, m_windowId);
    if (m_flyListener) m_flyListener->OnClosing(this, m_windowId);
}

bool TFlyWindow::AdvanceFlight(float dt) {
    if (!m_flyX.Advance(dt)) return false;
    return m_flyY.Advance(dt);
}

void TFlyWindow::Place() {
    // The background gets the float position as it is; the window gets it truncated to whole
    // pixels.
    m_background.SetPositionF(m_flyX.value, m_flyY.value, true);
    SetPosition(static_cast<int>(m_flyX.value) - m_width / 2,
                static_cast<int>(m_flyY.value) - m_height / 2);
}
