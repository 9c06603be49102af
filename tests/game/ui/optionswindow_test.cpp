// The options dialog on a temporary player database: sliders, check boxes
// and the letterbox button, each applied at once and stored.

#include "game/ui/optionswindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/player/playerprofiles.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/ui/baseslider.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/game/presentation/soundfixture.h"
#include "tests/game/player/progressfixture.h"
#include "tests/game/ui/registeredasset.h"

using KS50::TPrefsDB;

namespace {

// kPlayer and kGlobal are the two scopes the tests read back: the levels and the cursor choice are
// stored per player, while full screen and letterbox are stored for everyone.
constexpr int32_t kPlayer = TPrefsDB::kCurrentUser, kGlobal = TPrefsDB::kGlobalValues;

// A display that grants what it is asked unless told otherwise.
struct Display {
    // grant set to false makes both setters refuse and keep their old state, so a test can check
    // that the dialog follows what the display reports rather than its own box.
    bool fullScreen = true, letterbox = false, grant = true;
};
// One display shared by every test here; both fixtures install it in SetUp, and OptionsWindowTest
// also resets it to the defaults first.
Display g_display;

TProfileDisplay RecordingDisplay() {
    // The lambdas fill TProfileDisplay's members in declaration order, so their order must match
    // it. Each setter changes g_display only when grant is set and reports grant as its success;
    // the fifth callback ignores its arguments.
    return {
        [] { return g_display.fullScreen; },
        [](bool full) {
            if (g_display.grant) g_display.fullScreen = full;
            return g_display.grant;
        },
        [] { return g_display.letterbox; },
        [](bool letterbox) {
            if (g_display.grant) g_display.letterbox = letterbox;
            return g_display.grant;
        },
        [](int32_t, int32_t, bool, bool) {},
    };
}

TBaseSlider* Slider(TOptionsWindow& options, int id) {
    // Yields null both when the id is absent and when that child is not a slider, which is why the
    // tests assert non-null before using the result.
    return dynamic_cast<TBaseSlider*>(options.FindChildById(id));
}

TMyButton* Button(TOptionsWindow& options, int id) {
    return dynamic_cast<TMyButton*>(options.FindChildById(id));
}

// A click as the mouse makes it.
void Click(TMyButton& button) {
    // The pointer enters before it presses, as a real mouse would, so the button sees the press
    // while it is under the pointer; down and up use the same point and button 1.
    button.OnMouseEnter();
    button.OnMouseDown(1, 1, 1);
    button.OnMouseUp(1, 1, 1);
}

class OptionsWindowTest : public ProgressFixture {
protected:
    void SetUp() override {
        // The progress fixture comes up first. The description asset is registered next, and the
        // ASSERT ends the test early if options.xml could not be read. Then the display is reset
        // and installed, any old sound system is shut down, and a profile database is created
        // holding the user Ann.
        ProgressFixture::SetUp();
        m_file = std::make_unique<uitest::RegisteredAsset>("ui/options.xml");
        ASSERT_FALSE(m_file->Empty());
        g_display = Display();
        SetProfileDisplay(RecordingDisplay());
        TSoundSystem::Shutdown();
        TPlayerProfiles::Create();
        GetPlayerProfiles()->CreateUser("Ann");
    }
    void TearDown() override {
        // Frees the singletons the dialog may have created and restores the platform display. The
        // asset is unregistered before the progress fixture tears down, the reverse of SetUp.
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        TSoundSystem::Shutdown();
        SetProfileDisplay(PlatformDisplay());
        m_file.reset();
        ProgressFixture::TearDown();
    }
    static TPrefsDB& Db() { return GetPlayerProfiles()->Database(); }

    fonttest::PictureScope m_pictures;
    std::unique_ptr<uitest::RegisteredAsset> m_file;
};

} // namespace

TEST_F(OptionsWindowTest, SlidersShowTheStoredLevelsOrTheMiddle) {
    {
        TOptionsWindow options(nullptr);
        ASSERT_NE(Slider(options, TOptionsWindow::kMusic), nullptr);
        EXPECT_FLOAT_EQ(Slider(options, TOptionsWindow::kMusic)->m_value, 0.5f);
        EXPECT_FLOAT_EQ(Slider(options, TOptionsWindow::kSound)->m_value, 0.5f);
    }
    Db().SetInt("musiclevel", 250, kPlayer, true);
    Db().SetInt("soundlevel", 1000, kPlayer, true);
    TOptionsWindow options(nullptr);
    // Levels are stored in thousandths: 250 reads back as 0.25 and 1000 as 1.0.
    EXPECT_FLOAT_EQ(Slider(options, TOptionsWindow::kMusic)->m_value, 0.25f);
    EXPECT_FLOAT_EQ(Slider(options, TOptionsWindow::kSound)->m_value, 1.0f);
}

TEST_F(OptionsWindowTest, ASliderStoresItsThousandthsAndSetsTheVolumeAndTheProgress) {
    // A level is stored by truncating to thousandths: 0.4567 becomes 456, not 457, and 0.0019
    // becomes 1, not 2. The volume and TProgress keep the exact float.
    TOptionsWindow options(nullptr);
    TSoundSystem* sounds = TSoundSystem::Instance();
    options.OnSliderChange(TOptionsWindow::kMusic, 0.4567f);
    EXPECT_EQ(Db().GetInt("musiclevel", -1, kPlayer), 456);
    EXPECT_FLOAT_EQ(sounds->musicVolume, 0.4567f);
    EXPECT_FLOAT_EQ(TProgress::Instance().m_musicLevel, 0.4567f);
    EXPECT_FLOAT_EQ(sounds->soundVolume, 0.5f) << "the other slider's volume stays";
    // A release stores and applies its value just as a change does.
    options.OnSliderRelease(TOptionsWindow::kSound, 0.0019f);
    EXPECT_EQ(Db().GetInt("soundlevel", -1, kPlayer), 1);
    EXPECT_FLOAT_EQ(sounds->soundVolume, 0.0019f);
    EXPECT_FLOAT_EQ(sounds->voiceVolume, 1.0f) << "group 0 only";
    EXPECT_FLOAT_EQ(TProgress::Instance().m_soundLevel, 0.0019f);
    EXPECT_EQ(Db().GetInt("musiclevel", -1, kGlobal), -1) << "stored for the player only";
}

TEST_F(OptionsWindowTest, TheFullScreenBoxTogglesTheDisplayAndFollowsWhatItGrants) {
    // The box starts checked because the display reports full screen. The first click asks for
    // windowed mode and stores 0 globally. With grant off, the second click asks for full screen,
    // is refused, and the box and the stored 0 stay as they were.
    TOptionsWindow options(nullptr);
    TMyButton* full = Button(options, TOptionsWindow::kFullScreen);
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->m_checkBox);
    EXPECT_TRUE(full->m_checked);
    Click(*full);
    EXPECT_FALSE(g_display.fullScreen);
    EXPECT_FALSE(full->m_checked);
    EXPECT_EQ(Db().GetInt("fullscreen", -1, kGlobal), 0);
    g_display.grant = false;
    Click(*full);
    EXPECT_FALSE(full->m_checked) << "the display stayed windowed";
    EXPECT_EQ(Db().GetInt("fullscreen", -1, kGlobal), 0);
    // m_result records the box's id even though the dialog keeps flying in.
    EXPECT_EQ(options.m_state, TFlyWindow::FlyingIn) << "a check box leaves the dialog open";
    EXPECT_EQ(options.m_result, TOptionsWindow::kFullScreen);
}

TEST_F(OptionsWindowTest, UntickingTheCursorBoxSwitchesToTheSystemSetAtOnceAndIsStored) {
    // Two cursors named "default" are added, one drawn and one system cursor. SetDefault picks the
    // drawn one, so the box starts ticked. Unticking makes the system default current and stores 0
    // for the player; ticking again stores 1.
    TGameCursors* cursors = TGameCursors::Instance();
    auto drawn = std::make_unique<TGameCursor>();
    drawn->name = "default";
    auto system = std::make_unique<TSystemGameCursor>();
    system->name = "default";
    system->system = true;
    TGameCursor* systemDefault = system.get();
    cursors->Add(std::move(drawn));
    cursors->Add(std::move(system));
    cursors->SetDefault();
    TOptionsWindow options(nullptr);
    TMyButton* box = Button(options, TOptionsWindow::kCustomCursor);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_checked);
    Click(*box);
    EXPECT_FALSE(cursors->IsCustom());
    EXPECT_EQ(cursors->GetCurrent(), systemDefault);
    EXPECT_EQ(Db().GetInt("customcursor", -1, kPlayer), 0);
    Click(*box);
    EXPECT_TRUE(cursors->IsCustom());
    EXPECT_EQ(Db().GetInt("customcursor", -1, kPlayer), 1);
    EXPECT_EQ(options.m_state, TFlyWindow::FlyingIn);
}

// The letterbox is a plain button, so like close it also closes the dialog.
TEST_F(OptionsWindowTest, LetterboxTogglesAndStoresAndPlainButtonsClose) {
    // The letterbox starts off, so one click turns it on and stores 1 globally. Each click here
    // uses a fresh dialog because the first click starts closing its dialog.
    TOptionsWindow letterbox(nullptr);
    Click(*Button(letterbox, TOptionsWindow::kLetterbox));
    EXPECT_TRUE(g_display.letterbox);
    EXPECT_EQ(Db().GetInt("letterbox", -1, kGlobal), 1);
    EXPECT_EQ(letterbox.m_state, TFlyWindow::FlyingOut);
    EXPECT_EQ(letterbox.m_result, TOptionsWindow::kLetterbox);
    TOptionsWindow close(nullptr);
    Click(*Button(close, TOptionsWindow::kClose));
    EXPECT_EQ(close.m_state, TFlyWindow::FlyingOut);
    EXPECT_EQ(close.m_result, TOptionsWindow::kClose);
    // SetUp leaves fullScreen true, so it is still true only if close made no display call.
    EXPECT_TRUE(g_display.fullScreen) << "close changes nothing";
}

TEST_F(OptionsWindowTest, TheCornerDecorationsTakeTheDialogsAlpha) {
    // A single Update with zero time is enough to copy the dialog's alpha into tr1 to tr4; the
    // title keeps its own alpha.
    TOptionsWindow options(nullptr);
    options.m_alpha = 0.25f;
    options.Update(0.0f);
    for (const char* name : {"tr1", "tr2", "tr3", "tr4"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(options.FindChild(name), nullptr);
        EXPECT_FLOAT_EQ(options.FindChild(name)->m_alpha, 0.25f);
    }
    EXPECT_NE(options.FindChild("title")->m_alpha, 0.25f) << "only the four decorations";
}

// Dragging the sound slider on the loopback device: the volume follows every
// move and "btnclick" plays once the slider is let go.
class OptionsSoundTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        // SetUp only installs the recording display; TearDown restores the platform display and
        // shuts sound down before SoundFixture's own teardown.
        SoundFixture::SetUp();
        SetProfileDisplay(RecordingDisplay());
    }
    void TearDown() override {
        SetProfileDisplay(PlatformDisplay());
        TSoundSystem::Shutdown();
        TGameCursors::FreeInstance();
        SoundFixture::TearDown();
    }
};

TEST_F(OptionsSoundTest, TheSoundSliderSetsTheVolumeAtEveryMoveAndClicksOnRelease) {
    fonttest::PictureScope pictures;
    // The track is 256 wide and the thumb 28, which gives the slider room to move, so the drags at
    // x 80, 128 and 200 give rising values.
    pictures.Add("textures/gui/slider/track", 256, 32);
    pictures.Add("textures/gui/slider/thumb", 28, 32);
    uitest::RegisteredAsset file("ui/options.xml");
    WriteTone("btnclick", 1.0);
    m_folder.Write("sounds.xml", "<x><sound id='btnclick' name='btnclick' streamed='false'/></x>");
    TSoundSystem* sounds = TSoundSystem::Instance();
    // "::" in front of the path is the same prefix the other tests use for files outside the
    // registered assets; "btnclick" is listed as not streamed.
    sounds->Load("::" + (m_folder / "sounds.xml"));
    TOptionsWindow options(nullptr);
    TBaseSlider* slider = Slider(options, TOptionsWindow::kSound);
    ASSERT_NE(slider, nullptr);
    slider->OnMouseDown(30, 16, 1);
    std::vector<float> volumes;
    for (int x : {80, 128, 200}) {
        slider->OnMouseDrag(x, 16, 1);
        volumes.push_back(sounds->soundVolume);
        EXPECT_FLOAT_EQ(sounds->soundVolume, slider->m_value);
        // Each drag sets the sound volume to exactly the slider's value, and the click sound is
        // held back until the mouse is released.
        EXPECT_FALSE(sounds->IsSoundPlaying("btnclick")) << "no click while dragging";
    }
    EXPECT_LT(volumes[0], volumes[1]);
    EXPECT_LT(volumes[1], volumes[2]);
    slider->OnMouseUp(200, 16, 1);
    EXPECT_TRUE(sounds->IsSoundPlaying("btnclick"));
}
