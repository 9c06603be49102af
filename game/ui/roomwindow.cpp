#include "game/ui/roomwindow.h"

#include "game/boardmahjong.h"
#include "game/playerprofiles.h"
#include "game/progress.h"
#include "game/stages.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/windowids.h"

TRoomWindow::TRoomWindow() {
    m_windowId = WindowId::Room;
    m_deleteOnClose = true;
    SetGeometry(0, 0, 1024, 768);
}

TGameBase* TRoomWindow::ChooseGame() {
    const TProgressRecord& record = TProgress::Instance().Current();
    const TStages& stages = TStages::Instance();
    const int32_t level = record.m_level < 0 ? 0 : record.m_level;
    const TLevelInfo* info = nullptr;
    if (size_t(record.m_stage) < stages.m_stages.size()) {
        const TStage& stage = *stages.m_stages[size_t(record.m_stage)];
        if (size_t(level) < stage.m_levels.size()) info = stage.m_levels[size_t(level)].get();
    }
    if (info && info->m_kind == kLevelMahjong) return TBoardMahjong::Instance();
    return nullptr;
}

void TRoomWindow::OnShow() {
    TMyWindow::OnShow();
    TGameBase* game = ChooseGame();
    if (m_game && m_game != game) m_game->Stop();
    m_game = game;
    if (!m_game) return;
    m_game->listener = this;
    if (!m_game->active) {
        m_game->active = true;
        m_game->OnShow();
    }
    m_game->Restart();
}

void TRoomWindow::OnHide() {
    TMyWindow::OnHide();
    if (!m_game) return;
    m_game->Stop();
    m_game->active = false;
}

bool TRoomWindow::Update(float dt) {
    if (m_game) m_game->Update(dt);
    if (!m_game || m_game->openDialogs == 0) TMyWindow::Update(dt);
    return m_closed;
}

void TRoomWindow::DrawSelf() {
    if (m_game) m_game->Draw();
}

void TRoomWindow::DrawOver() {
    if (m_game) m_game->DrawShadow();
}

void TRoomWindow::OnMouseMove(int x, int y) {
    TMyWindow::OnMouseMove(x, y);
    if (m_game) m_game->OnMouseMove(x, y);
}

void TRoomWindow::OnMouseDown(int x, int y, int button) {
    TMyWindow::OnMouseDown(x, y, button);
    if (m_game && button == TMyWindowManager::kRightButton) m_game->OnMouseButton(x, y, button);
}

// A left click counts when the button is released.
void TRoomWindow::OnMouseUp(int x, int y, int button) {
    TMyWindow::OnMouseUp(x, y, button);
    if (m_game && button == TMyWindowManager::kLeftButton) m_game->OnMouseButton(x, y, button);
}

bool TRoomWindow::OnKeyDown(int key) {
    if (m_game) m_game->OnKeyDown(key);
    return true;
}

void TRoomWindow::OnGameNext(TGameBase* game) {
    TProgressRecord& record = TProgress::Instance().Current();
    if (record.m_stage == -1) record.m_stage = 0;
    ++record.m_level;
    if (TPlayerProfiles* profiles = GetPlayerProfiles()) profiles->SaveProgress();
    game->Restart();
}
