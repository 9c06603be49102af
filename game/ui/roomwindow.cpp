/*
 * Hosts the current record's level: the level is looked up in the stage catalogue, kinds other
 * than mahjong are refused, and otherwise the board becomes the hosted game with the room as its
 * listener. Leaving for the map is only flagged, and Update carries it out once no fader runs, by
 * replacing the room with a new map screen. OnNextLevel advances the record, rolling over to the
 * next stage, saves the progress and starts the level.
 */
#include "game/ui/roomwindow.h"

#include "engine/base/kstring.h"
#include "engine/base/log.h"
#include "game/board/boardmahjong.h"
#include "game/player/levelinfo.h"
#include "game/player/playerprofiles.h"
#include "game/player/progress.h"
#include "game/player/stages.h"
#include "game/ui/mapwindow.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/windowids.h"

namespace {

constexpr int kShadowFader = 1;

// The catalogue's level, level -1 read as the stage's first; null outside it.
const TLevelInfo* LevelAt(int32_t stage, int32_t level) {
    const TStages& stages = TStages::Instance();
    if (level < 0) level = 0;
    // A stage with three levels answers levels 0 to 2; level 3, or a stage past the list, gives
    // null.
    if (stage < 0 || size_t(stage) >= stages.m_stages.size()) return nullptr;
    const TStage& s = *stages.m_stages[size_t(stage)];
    return size_t(level) < s.m_levels.size() ? s.m_levels[size_t(level)].get() : nullptr;
}

int32_t LevelCountOf(int32_t stage) {
    const TStages& stages = TStages::Instance();
    // A negative stage converts to a huge size_t, so it too counts as having 0 levels.
    return size_t(stage) < stages.m_stages.size()
               ? int32_t(stages.m_stages[size_t(stage)]->m_levels.size())
               : 0;
}

} // namespace

TRoomWindow::TRoomWindow() : TClassicWindow("board", WindowId::Room) {
    m_deleteOnClose = true;
}

TRoomWindow::~TRoomWindow() {
    if (m_game && m_game->listener == this) m_game->listener = nullptr;
}

void TRoomWindow::Show() {
    SetVisible(true);
    OnShow();
    StartLevel();
}

// A level outside the catalogue goes to the board, which starts the first
// level instead; only a level of a kind without a game is refused here.
void TRoomWindow::StartLevel() {
    const TProgressRecord& record = TProgress::Instance().Current();
    const TLevelInfo* info = LevelAt(record.m_stage, record.m_level);
    if (info && info->m_kind != kLevelMahjong) {
        KS50::WriteLog(
            KS50::KString::Printf("TRoomWindow::StartLevel: level %d of stage %d is of kind %d, "
                                  "which has no game; back to the map",
                                  record.m_level, record.m_stage, info->m_kind));
        m_leaveForMap = true;
        return;
    }
    TGameBase* game = MahjongGame();
    // A different game that is still active is deactivated and stopped before the board takes
    // over.
    if (m_game && m_game->active && m_game != game) {
        m_game->active = false;
        m_game->Stop();
    }
    m_game = game;
    m_game->listener = this;
    // OnShow runs only for a game that is not yet active, so restarting a level in place does not
    // show the game again.
    if (!m_game->active) {
        m_game->active = true;
        m_game->OnShow();
    }
    m_game->Restart();
}

TGameBase* TRoomWindow::MahjongGame() {
    return TBoardMahjong::Instance();
}

void TRoomWindow::Hide() {
    if (m_game) {
        m_game->active = false;
        m_game->Stop();
    }
    SetVisible(false);
    OnHide();
}

bool TRoomWindow::Update(float dt) {
    // The flag is checked on every frame, because the leave may have to wait for a running fader.
    if (m_leaveForMap) LeaveForMap();
    if (m_game) m_game->Update(dt);
    if (!m_game || m_game->openDialogs == 0) TClassicWindow::Update(dt);
    return false;
}

void TRoomWindow::LeaveForMap() {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    // While any fader runs, the flag stays set, so the next Update tries again.
    if (manager->GetActiveFader()) return;
    m_leaveForMap = false;
    manager->ReplaceScreen(new TMapWindow(), this, kShadowFader);
}

void TRoomWindow::DrawSelf() {
    TClassicWindow::DrawSelf();
    if (m_game) m_game->Draw();
}

void TRoomWindow::DrawOver() {
    if (m_game) m_game->DrawShadow();
}

void TRoomWindow::OnMouseMove(int x, int y) {
    TClassicWindow::OnMouseMove(x, y);
    if (m_game) m_game->OnMouseMove(x, y);
}

void TRoomWindow::OnMouseDown(int x, int y, int button) {
    TClassicWindow::OnMouseDown(x, y, button);
    if (m_game) m_game->OnMouseDown(x, y, button);
}

// The click counts when the button is released.
void TRoomWindow::OnMouseUp(int x, int y, int button) {
    TClassicWindow::OnMouseUp(x, y, button);
    if (m_game) m_game->OnMouseButton(x, y, button);
}

bool TRoomWindow::OnKeyUp(int key) {
    // A key release reaches the game through its key-down handler.
    if (m_game) m_game->OnKeyDown(key);
    return true;
}

void TRoomWindow::OnLevelNotStarted(TGameBase*) {
    m_leaveForMap = true;
}

void TRoomWindow::OnNextLevel(TGameBase*) {
    TProgressRecord& record = TProgress::Instance().Current();
    if (record.m_stage == -1) record.m_stage = 0;
    int32_t stage = record.m_stage, level = record.m_level + 1;
    // After level 4 of a stage with five levels, level 5 is past the end, so the record moves to
    // level 0 of the next stage.
    if (level >= LevelCountOf(stage)) {
        ++stage;
        level = 0;
    }
    // Past the last stage the record is left unchanged and nothing is saved; the map comes back
    // instead.
    if (size_t(stage) >= TStages::Instance().m_stages.size()) {
        m_leaveForMap = true;
        return;
    }
    record.m_stage = stage;
    record.m_level = level;
    if (TPlayerProfiles* profiles = GetPlayerProfiles()) profiles->SaveProgress();
    StartLevel();
}
