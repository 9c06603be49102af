/*
 * Builds the more-games screen from its description file, copies the param of two named elements
 * into m_links at construction, and routes clicks by button id.
 */
#include "game/ui/moregameswindow.h"

#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "game/support/formatstring.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/uibasebox.h"
#include "game/ui/uiinfoholder.h"

namespace {

constexpr const char* kScreenFile = "ui/moregames.xml";
constexpr int kShadowFader = 1;

void OpenLink(const std::string& link) {
    if (link.empty()) return;
    // Without a platform instance the link is dropped without any message.
    if (KS50::TPlatform* platform = KS50::TPlatform::Instance())
        platform->OpenUrl(KS50::KString(link.c_str()));
}

} // namespace

TMoreGamesWindow::TMoreGamesWindow() : TClassicWindow(kScreenFile, true) {
    // Slot 0 serves kFirstLinkId and slot 1 serves kSecondLinkId in OnClick.
    ReadLink(0, "wgp");
    ReadLink(1, "wgc");
}

void TMoreGamesWindow::ReadLink(int index, const char* element) {
    // With no holder of its own, both links stay empty and each one logs a line.
    const TUIBaseBox* record = m_ownHolder ? m_ownHolder->Find(element) : nullptr;
    if (record)
        m_links[index] = record->param;
    else
        KS50::WriteLog(FormatString("%s has no element \"%s\"", kScreenFile, element).c_str());
}

void TMoreGamesWindow::OnClick(int, TMyWindow*, int id, TMyButton*) {
    // Any other id is ignored.
    if (id == kBackId)
        TMyWindowManager::Instance()->ShowScreen(new TMainMenu(), true, kShadowFader);
    else if (id == kFirstLinkId)
        OpenLink(m_links[0]);
    else if (id == kSecondLinkId)
        OpenLink(m_links[1]);
}
