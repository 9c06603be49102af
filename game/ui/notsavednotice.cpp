#include "game/ui/notsavednotice.h"

#include "engine/files/prefsdb.h"
#include "game/board/boardmahjong.h"
#include "game/gamefunctions.h"
#include "game/player/playerprofiles.h"
#include "game/ui/mainmenu.h"
#include "game/ui/messagebox.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/windowids.h"

namespace NotSavedNotice {

namespace {

bool g_told = false;

// The text that says why the session's progress will not be saved; none when it will.
const char* NotSavedKey(KS50::TPrefsKeeping keeping) {
    switch (keeping) {
    case KS50::TPrefsKeeping::InUse:
        return "SessionInUse";
    case KS50::TPrefsKeeping::NoKey:
        return "SessionNoKey";
    case KS50::TPrefsKeeping::Unwritable:
        return "SessionNotSaved";
    default:
        return nullptr;
    }
}

TFlyWindowListener* ScreenListener() {
    TMyWindow* top = TMyWindowManager::Instance()->GetTopScreen();
    if (top && top->m_windowId == WindowId::Room) {
        TBoardMahjong* board = TBoardMahjong::Instance();
        return board->openDialogs == 0 ? board : nullptr;
    }
    return dynamic_cast<TFlyWindowListener*>(top);
}

} // namespace

void Tell(TFlyWindowListener* listener) {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (g_told || !profiles) return;
    const char* key = NotSavedKey(profiles->Database().Keeping());
    if (!key) return;
    g_told = true;
    auto* box = new TMessageBoxOkWindow(listener, "", key);
    box->m_windowId = kWindowId;
    TMyWindowManager::Instance()->AddDialog(box);
}

void TellOverTheScreen() {
    if (g_told || TMainMenu::s_firstShow) return;
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (profiles && profiles->Database().Keeping() != KS50::TPrefsKeeping::File)
        Tell(ScreenListener());
}

} // namespace NotSavedNotice
