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

// The text that tells the player, when the run has not told it yet and the
// session's values do not reach the file; none otherwise.
const char* UntoldKey() {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    return g_told || !profiles ? nullptr : NotSavedKey(profiles->Database().Keeping());
}

TFlyWindowListener* ScreenListener() {
    TMyWindow* top = TMyWindowManager::Instance()->GetTopScreen();
    if (top && top->m_windowId == WindowId::Room) {
        TBoardMahjong* board = TBoardMahjong::Instance();
        return board->openDialogs == 0 ? board : nullptr;
    }
    return dynamic_cast<TFlyWindowListener*>(top);
}

void Show(const char* key, TFlyWindowListener* listener) {
    g_told = true;
    auto* box = new TMessageBoxOkWindow(listener, "", key);
    box->m_windowId = kWindowId;
    TMyWindowManager::Instance()->AddDialog(box);
}

} // namespace

void Tell(TFlyWindowListener* listener) {
    if (const char* key = UntoldKey()) Show(key, listener);
}

void TellOverTheScreen() {
    if (TMainMenu::s_firstShow) return;
    if (const char* key = UntoldKey()) Show(key, ScreenListener());
}

} // namespace NotSavedNotice
