#include "gameapp.h"

#include <memory>

#include "engine/app/platform.h"
#include "engine/base/format.h"
#include "engine/base/settingsmap.h"
#include "engine/render/renderer.h"
#include "game/playerprofiles.h"
#include "game/progress.h"
#include "game/rewardconnector.h"
#include "game/rewards.h"
#include "game/stages.h"
#include "game/termins.h"
#include "game/widetext.h"

using namespace KS50;

namespace {

std::unique_ptr<TGameApp> g_gameApp;

constexpr const char* kGameHandle = "kestrel-skeleton";

// The catalogues every screen reads. The window title is passed as UTF-8, the
// engine's text, so a title beyond ASCII reaches the window unchanged.
void LoadGameData() {
    TTermins::Instance()->Load("termins.txt");
    LoadRewards("rewards.xml");
    SetSetting("windowtitle", ToNarrow(TTermins::Instance()->GetWide("GameName")).c_str());
    TStages::Instance().Load("stages.xml");
    TPlayerProfiles::Create();
}

} // namespace

TGameApp* GetGameApp() {
    return g_gameApp.get();
}

// The encryption key comes from the settings file; the identity leaves it as configured.
void SetGameIdentity() {
    SetSetting("gamename", "Orvane");
    SetSetting("publisher", "Halvard Games");
    g_gameApp = std::make_unique<TGameApp>();
    SetSetting("softwaretextureculling", "1");
    SetSetting("qxgamehandle", kGameHandle);
    for (int n = 1; n <= 2; ++n) {
        SetSetting(Format("%s%d", "qxgamemodename", n), Format("%s_gamemode%d", kGameHandle, n));
        SetSetting(Format("%s%d", "qxgamemedalname", n), Format("%s_medal%d", kGameHandle, n));
    }
}

bool GameInit(const char*) {
    LoadGameData();
    GetPlayerProfiles()->ApplyDisplayOptions();
    TRewardConnector& totals = TRewardConnector::Instance();
    totals.m_currentScore = totals.m_pairsCount = totals.m_completedLevels = totals.m_spare = 0;
    return true;
}

bool GameEvent(TPlatformEvent* event) {
    if (event->type == TEventType::FullScreen && GetPlayerProfiles())
        GetPlayerProfiles()->StoreFullscreen();
    if (event->type != TEventType::Quit) return true;
    TPlatform::Instance()->Quit(0);
    return false;
}

void GameUpdate(float) {}

// The whole viewport in opaque black.
void GameRender() {
    TRenderer* renderer = TRenderer::Instance();
    const TRect viewport = renderer->GetViewport();
    renderer->FillRect(TRect{0, 0, viewport.Width(), viewport.Height()},
                       TColor(0.0f, 0.0f, 0.0f, 1.0f), TTextureRef());
}

void GameShutdown() {
    if (GetPlayerProfiles()) GetPlayerProfiles()->SaveProgress();
    TPlayerProfiles::Free();
    TProgress::Instance().Reset();
    FreeRewards();
    TTermins::Destroy();
    g_gameApp.reset();
}
