#include "game/ui/logoswindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/assetfolders.h"
#include "game/presentation/soundsystem.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mywindowmanager.h"
#include "tests/engine/files/filetree.h"
#include "tests/game/presentation/fonttestsupport.h"

namespace {

constexpr float kFrame = 0.05f;

class LogosWindowTest : public LoggedFileTreeTest {
protected:
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        TSoundSystem::Shutdown();
        LoggedFileTreeTest::TearDown();
    }
    // The splash files under "assets/branding", registered as the game does.
    void Splashes(const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            Write("assets/branding/" + file, "picture");
            pictures.Add("branding/" + file, 400, 300);
        }
        KS50::InitAssetFolders();
    }
    // The logos as the first screen, with the screen fader behind them.
    TLogosWindow* Show() {
        TMyWindowManager* manager = TMyWindowManager::Instance();
        manager->AddFader(new TFaderShadow());
        auto* logos = new TLogosWindow();
        manager->ShowScreen(logos, false, 0);
        return logos;
    }
    // One frame: drawn, then updated.
    static void Frame() {
        TMyWindowManager::Instance()->Draw();
        TMyWindowManager::Instance()->Update(kFrame);
    }
    // Frames until the seconds have passed; each change of index or state
    // is noted with the time it was seen, while the logos are on the screen.
    void Run(TLogosWindow& logos, float seconds) {
        for (int n = 0; n < int(seconds / kFrame + 0.5f); ++n) {
            Frame();
            clock += kFrame;
            if (TMyWindowManager::Instance()->GetTopScreen() != &logos) continue;
            const std::pair<int, int> now{logos.m_index, logos.m_state};
            if (changes.empty() || changes.back().first != now) changes.push_back({now, clock});
        }
    }

    fonttest::PictureScope pictures;
    float clock = 0.0f;
    std::vector<std::pair<std::pair<int, int>, float>> changes;
};

} // namespace

TEST_F(LogosWindowTest, ThePicturesAreListedUpToTheFirstMissingNumber) {
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> listed;
    } cases[] = {
        {"a JPEG then a PNG",
         {"splash1.jpg", "splash2.png"},
         {"branding/splash1.jpg", "branding/splash2.png"}},
        {"the JPEG before the PNG of one number",
         {"splash1.png", "splash1.jpg"},
         {"branding/splash1.jpg"}},
        {"a gap ends the list", {"splash1.png", "splash3.png"}, {"branding/splash1.png"}},
        {"no first picture", {"splash2.png"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KS50::ClearFileRegistry();
        std::filesystem::remove_all(m_root / "assets");
        Splashes(c.files);
        EXPECT_EQ(HasSplashScreens(), !c.listed.empty());
        TLogosWindow logos;
        std::vector<std::string> listed;
        for (const TLogosWindow::Splash& splash : logos.m_splashes) {
            listed.push_back(splash.texture);
            EXPECT_FLOAT_EQ(splash.showTime, 2.0f);
        }
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(logos.GetWidth(), 1024);
        EXPECT_EQ(logos.m_windowId, -1);
        EXPECT_TRUE(logos.m_deleteOnClose);
    }
}

// Each picture fades in for 1 s, shows for 2 s, fades out for 1 s; a gap of
// 0.5 s follows all but the last, after which the menu is asked for at once.
TEST_F(LogosWindowTest, BothPicturesShowInOrderAndThenTheMenuFollows) {
    Splashes({"splash1.jpg", "splash2.png"});
    TLogosWindow* logos = Show();
    TMyWindowManager* manager = TMyWindowManager::Instance();
    for (int n = 0; n < 10; ++n)
        manager->Update(kFrame);
    EXPECT_EQ(logos->m_state, TLogosWindow::NotStarted) << "nothing before the first drawing";
    EXPECT_EQ(logos->m_index, -1);
    Run(*logos, 10.0f);
    // Each change, and the seconds since the one before.
    using L = TLogosWindow;
    const std::vector<std::pair<std::pair<int, int>, float>> expected = {
        {{0, L::FadingIn}, 0.0f},  {{0, L::Showing}, 1.0f},
        {{0, L::FadingOut}, 2.0f}, {{0, L::Gap}, 1.0f},
        {{1, L::FadingIn}, 0.5f},  {{1, L::Showing}, 1.0f},
        {{1, L::FadingOut}, 2.0f}, {{L::kMenuRequested, L::Gap}, 1.0f},
    };
    ASSERT_EQ(changes.size(), expected.size());
    EXPECT_NEAR(changes[0].second, kFrame, 1e-4f) << "the first drawn frame starts the first";
    for (size_t i = 1; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].first, expected[i].first);
        EXPECT_NEAR(changes[i].second - changes[i - 1].second, expected[i].second, kFrame * 1.01f);
    }
    const auto& first = fonttest::Pictures()["branding/splash1.jpg"]->draws;
    const auto& second = fonttest::Pictures()["branding/splash2.png"]->draws;
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const auto opaque = [](const KS50::TDrawParams& d) { return d.alpha > 0.99f; };
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), opaque));
    EXPECT_TRUE(std::any_of(second.begin(), second.end(), opaque));
    EXPECT_LT(second.back().alpha, 0.1f) << "faded out before the menu";
    EXPECT_NE(dynamic_cast<TMainMenu*>(manager->GetTopScreen()), nullptr)
        << "the fader's middle comes 0.5 s after the request";
}

// A press while the first picture fades in fades it out from where it is, at
// 0.5 s per unit of alpha; after the 0.5 s gap the menu comes through the
// fader. Presses while it fades out, and keys, change nothing.
TEST_F(LogosWindowTest, APressDuringTheFirstFadeInSkipsEveryPicture) {
    Splashes({"splash1.png", "splash2.png"});
    TLogosWindow* logos = Show();
    TMyWindowManager* manager = TMyWindowManager::Instance();
    Run(*logos, 0.4f);
    ASSERT_EQ(logos->m_state, TLogosWindow::FadingIn);
    EXPECT_FLOAT_EQ(logos->m_picture.x, 512.0f);
    EXPECT_FLOAT_EQ(logos->m_picture.y, 384.0f);
    EXPECT_TRUE(logos->m_picture.centred);
    const float alpha = logos->m_picture.alpha;
    EXPECT_NEAR(alpha, 0.4f, 0.06f);
    manager->OnKeyDown(' ');
    EXPECT_EQ(logos->m_state, TLogosWindow::FadingIn) << "keys do nothing";
    manager->OnMouseDown(100, 100, TMyWindowManager::kLeftButton);
    EXPECT_EQ(logos->m_state, TLogosWindow::FadingOut);
    EXPECT_EQ(logos->m_index, 2);
    EXPECT_NEAR(logos->m_picture.alphaTween.duration, alpha * 0.5f, 1e-5f);
    manager->OnMouseUp(100, 100, TMyWindowManager::kLeftButton);
    manager->OnMouseDown(100, 100, TMyWindowManager::kLeftButton);
    EXPECT_EQ(logos->m_index, 2) << "a second press while fading out does nothing";
    changes.clear();
    const float pressedAt = clock;
    Run(*logos, alpha * 0.5f + 0.5f + 0.1f);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().first,
              (std::pair<int, int>{TLogosWindow::kMenuRequested, TLogosWindow::Gap}));
    EXPECT_NEAR(changes.back().second - pressedAt, alpha * 0.5f + 0.5f, kFrame * 1.01f);
    EXPECT_TRUE(fonttest::Pictures()["branding/splash2.png"]->draws.empty());
    EXPECT_EQ(logos->m_picture.GetTexture(), nullptr) << "unloaded";
    ASSERT_NE(manager->GetActiveFader(), nullptr);
    EXPECT_EQ(manager->GetTopScreen(), logos) << "until the fader's middle";
    // The logos are deleted at the fader's middle.
    for (int n = 0; n < 10; ++n)
        Frame();
    EXPECT_NE(dynamic_cast<TMainMenu*>(manager->GetTopScreen()), nullptr);
}
