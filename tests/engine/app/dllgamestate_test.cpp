/*
 * Tests loading game-state handler modules from disk. The HandlerModules fixture gives each test
 * its own game folder as the current folder, plus a log. Place copies a built module under a
 * chosen name, and LoadAndAsk runs the start-up scan before asking the game state for "answer", so
 * a loaded module shows as "42". The tests check which files are accepted by folder and ending,
 * and that each refused file logs one line. The last test drives TDllGameState with nothing
 * loaded.
 */
#include "engine/app/dllgamestate.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/gamestate.h"
#include "engine/base/log.h"
#include "engine/files/assetfolders.h"
#include "engine/files/fileregistry.h"
#include "platform/os/currentfolder.h"
#include "tests/engine/app/platformfixture.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {

// A game folder of its own: "assets" and a player folder, with modules
// copied in where each test wants them. The registry is filled from it.
class HandlerModules : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Any game state left from before is destroyed so that its handlers don't answer in this
        // test.
        TGameState::Destroy();
        previousFolder = platform::GetCurrentFolder();
        platform::SetCurrentFolder(game.Path());
        OpenLog(logs.Path().c_str());
    }
    void TearDown() override {
        OpenLog(nullptr);
        platform::SetCurrentFolder(previousFolder);
        TGameState::Destroy();
        PlatformFixture::TearDown();
    }
    void Place(const char* module, const std::string& name) {
        // Parent folders are made first because names such as "assets/sub/portal.qxmod" need a
        // subfolder.
        std::filesystem::create_directories(std::filesystem::path(game / name).parent_path());
        std::filesystem::copy_file(module, game / name);
    }
    // Scans the folders as the start-up does and loads the modules; the answer
    // the game state then gives for "answer".
    std::string LoadAndAsk() {
        // The registry is cleared so each call sees only this game folder's files.
        ClearFileRegistry();
        SetUserFolders(KString((game / "user").c_str()), KString(), KString());
        InitAssetFolders();
        LoadHandlerModules();
        return TGameState::Instance()->GetState("answer").CStr();
    }
    int LogLines(const std::string& text) {
        const std::string log = logs.Read("logfile.txt");
        int count = 0;
        // The search resumes one character past each hit, so overlapping matches are counted too.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    testsupport::TempFolder game, logs;
    std::string previousFolder;
};

} // namespace

TEST_F(HandlerModules, AModuleInTheAssetsFolderLoadsAndAnswers) {
    Place(QX_HANDLER_MODULE, "assets/portal.qxmod");
    EXPECT_EQ(LoadAndAsk(), "42");
    TGameState& state = *TGameState::Instance();
    EXPECT_TRUE(state.QueryRestartMode());
    state.SetState("mute", "1");
    state.SetState("claimed", "1");
    EXPECT_STREQ(state.GetState("claimed").CStr(), "1");
    // No such line means no module was refused.
    EXPECT_EQ(LogLines("Handler module"), 0);
}

TEST_F(HandlerModules, ModulesOutsideTheAssetsFolderOrWithAnotherEndingAreNotLoaded) {
    const char* names[] = {"user/portal.qxmod", "assets/x.qxmod.bak", "assets/prevue.qxmod",
                           "assets/sub/portal.qxmod"};
    for (const char* name : names)
        Place(QX_HANDLER_MODULE, name);
    EXPECT_EQ(LoadAndAsk(), "");
    EXPECT_FALSE(TGameState::Instance()->QueryRestartMode());
    // Only the player's copy was a candidate; it is refused with one line.
    EXPECT_EQ(LogLines("Handler module user:portal.qxmod is skipped: not a file of the assets "
                       "folder"),
              1);
}

TEST_F(HandlerModules, AModuleWithoutCreateHandlerIsSkippedWithOneLine) {
    Place(QX_NOCREATE_MODULE, "assets/broken.qxmod");
    Place(QX_HANDLER_MODULE, "assets/portal.qxmod");
    game.Write("assets/notamodule.qxmod", "plain text");
    EXPECT_EQ(LoadAndAsk(), "42") << "the game goes on with the module that loads";
    EXPECT_EQ(LogLines("Handler module broken.qxmod is skipped: "), 1);
    // "CreateHandler" is expected in one line only, so the refusal of the plain-text file does not
    // name it.
    EXPECT_EQ(LogLines("CreateHandler"), 1);
    EXPECT_EQ(LogLines("Handler module notamodule.qxmod is skipped: "), 1);
}

TEST(DllGameState, WithoutAHandlerObjectForwardsNothing) {
    // Without a loaded module every call gives its default, and Query hands back the value it was
    // given.
    TDllGameState handler;
    EXPECT_FALSE(handler.Load("missing.qxmod"));
    EXPECT_FALSE(handler.OnMessage("a", "b"));
    EXPECT_STREQ(handler.Query("a", "given"), "given");
    EXPECT_FALSE(handler.QueryRestartMode());
    EXPECT_FALSE(handler.QueryJumpToMenu());
    EXPECT_FALSE(handler.QueryMuteGame());
    EXPECT_FALSE(handler.QueryGameBreak());
}
