/*
 * Builds the windows the fixture's tests start from: a root screen and named dialogs, both handed
 * to the test's window manager. Root must be called before dialogs that expect a root.
 */
#include "tests/engine/script/windowfixture.h"

#include "engine/script/screen.h"

using namespace KS50;

TModalWindow* WindowFixture::Root(int32_t width, int32_t height) {
    auto* screen = new TScreen();
    // The screen is sized only after it becomes the root.
    manager->SetRootScreen(screen);
    screen->SetSize(width, height);
    return screen;
}

TModalWindow* WindowFixture::Dialog(const char* name, const TRect& rect) {
    auto* dialog = new TModalWindow();
    dialog->SetName(name);
    dialog->MoveTo(rect.left, rect.top);
    dialog->SetSize(rect.Width(), rect.Height());
    // The pushed dialog stays the manager's. The returned pointer is for setting it up.
    manager->PushModal(dialog);
    return dialog;
}
