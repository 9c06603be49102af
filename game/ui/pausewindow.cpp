/*
 * Builds the pause dialog with every child disabled, yet each descendant forwards its mouse
 * releases up to the dialog, so a mouse-up anywhere on it closes it, as do the space bar and
 * Escape.
 */
#include "game/ui/pausewindow.h"

#include "game/ui/windowids.h"

namespace {

constexpr int kSpace = 32, kEscape = 27;
constexpr int kForwardRelease = 4;

// A release on any descendant reaches the dialog too.
void ForwardReleases(TMyWindow& window) {
    for (TMyWindow* child : window.m_children) {
        child->m_forwardToParent |= kForwardRelease;
        ForwardReleases(*child);
    }
}

} // namespace

TPauseWindow::TPauseWindow(TFlyWindowListener* listener)
    : TFlyWindow(true, "ui/pause.xml", listener) {
    m_windowId = WindowId::Pause;
    SetDisabledAll(true);
    ForwardReleases(*this);
}

void TPauseWindow::OnMouseUp(int x, int y, int button) {
    TFlyWindow::OnMouseUp(x, y, button);
    CloseOnce();
}

void TPauseWindow::OnChar(int character) {
    if (character == kSpace || character == kEscape) CloseOnce();
}

void TPauseWindow::CloseOnce() {
    // A release or key that arrives while the dialog is already flying out does not set the result
    // a second time.
    if (m_state != FlyingOut) SetResult(0);
}
