#pragma once
// The game's screens on the repository's own descriptions, pictures are recording textures of fixed
// sizes, and the game sounds asked for are written down. Every singleton a screen touches is
// emptied again when the test ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files/assetfolders.h"
#include "engine/files/fileregistry.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "game/player/rewards.h"
#include "game/player/stages.h"
#include "game/objects/staticimage.h"
#include "game/support/termins.h"
#include "game/ui/flywindow.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/windowids.h"
#include "platform/os/currentfolder.h"
#include "tests/game/player/progressfixture.h"
#include "tests/support/recordingtexture.h"

namespace screentest {

// The sizes of the pictures the screens measure; every other is 10 by 10.
inline KS50::TTextureRef MakeTexture(const KS50::KString& name) {
    const std::string text = name.CStr();
    int32_t width = 10, height = 10;
    if (text.find("textures/map/level") == 0) {
        width = 100;
        height = 360;
    } else if (text.find("textures/map/") == 0 && text.find("star") != std::string::npos) {
        width = height = 22;
    } else if (text == "textures/gui/dialogs/tip") {
        width = 352;
        height = 168;
    }
    return std::make_shared<testsupport::RecordingTexture>(width, height);
}

inline KS50::TTextureRef NoMaskedTexture(const KS50::KString&, const KS50::KString&) {
    return nullptr;
}

// A sound list that writes down what it is asked to play.
class SoundNames : public TSoundPlayList {
public:
    SoundNames() : TSoundPlayList(nullptr, "sound", true) {}
    bool Play(const std::string& name) override {
        plays.push_back(name);
        return true;
    }
    std::vector<std::string> plays;
};

// While it lives, names without a folder ("ui/map.xml") are read from the
// repository's "assets/ui", as the game registers them.
class RepositoryUi {
public:
    RepositoryUi() : m_previousFolder(platform::GetCurrentFolder()) {
        platform::SetCurrentFolder(QX_SOURCE_DIR);
        KS50::ScanAssetFolder("assets/ui", "");
    }
    ~RepositoryUi() {
        KS50::ClearFileRegistry();
        platform::SetCurrentFolder(m_previousFolder);
    }
    RepositoryUi(const RepositoryUi&) = delete;
    RepositoryUi& operator=(const RepositoryUi&) = delete;

private:
    std::string m_previousFolder;
};

class ScreenFixture : public testing::Test {
protected:
    void SetUp() override {
        m_ui = std::make_unique<RepositoryUi>();
        SetImageTextureMakers({&MakeTexture, &NoMaskedTexture});
        sounds = std::make_shared<SoundNames>();
        TSoundSystem::Instance()->soundLists["sound"] = sounds;
        TProgress::Instance().Reset();
    }
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        TSoundSystem::Shutdown();
        FreeRewards();
        TStages::Instance().Free();
        TRewardConnector::Instance().Reset();
        TTermins::Destroy();
        TProgress::Instance() = TProgress();
        SetImageTextureMakers({});
        m_ui.reset();
    }
    static void SetStages(const std::vector<int>& levelCounts) { SetCatalogue(levelCounts); }
    static TProgressRecord& Record() { return TProgress::Instance().Current(); }

    std::shared_ptr<SoundNames> sounds;

private:
    std::unique_ptr<RepositoryUi> m_ui;
};

// The level-name banner stays for its description's time, which a test's
// description may not give: the player waits it out.
inline void WaitOutLevelNameBanner() {
    TMyWindow* window = TMyWindowManager::Instance()->FindWindow(WindowId::LevelName);
    auto* banner = dynamic_cast<TFlyWindow*>(window);
    if (banner && banner->m_state != TFlyWindow::FlyingOut) banner->Close();
}

} // namespace screentest
