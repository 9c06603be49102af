/*
 * Builds the player-name dialog from its description file, caps its edit field and filters what
 * may be typed.
 */
#include "game/ui/usernamewindow.h"

#include "game/support/termins.h"
#include "game/ui/myeditwindow.h"

namespace {

bool IsAsciiLetterOrDigit(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

TUserNameWindow::TUserNameWindow(TFlyWindowListener* listener)
    : TFlyWindow(true, "ui/username.xml", listener) {
    m_windowId = kWindowId;
    // The field is found by name. Without an "edit" child of that kind m_edit stays null, OK never
    // closes the dialog, and the name reads empty.
    m_edit = dynamic_cast<TMyEditWindow*>(FindChild("edit"));
    // The ten-character cap is set only when the field was found.
    if (m_edit) m_edit->m_maxLength = kMaxNameLength;
}

// The field id is ignored, so the same rule holds for any field.
bool TUserNameWindow::AcceptChar(int, int character) {
    return IsAsciiLetterOrDigit(character);
}

// OK with an empty field leaves the dialog as it is.
void TUserNameWindow::OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) {
    if (id == kOkButton && (!m_edit || m_edit->GetText().empty())) return;
    TFlyWindow::OnClick(parentId, parent, id, button);
}

KS50::KString TUserNameWindow::GetTypedName() const {
    return m_edit ? TTermins::ToEngineString(m_edit->GetText()) : KS50::KString();
}
