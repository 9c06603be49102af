// The player-name and player-selection dialogs on their real descriptions
// over a player database in a fresh user folder: what the name field takes,
// the selection's lines, buttons and sub-dialogs, and that changing the
// current player never moves one player's stored progress into another's
// record.

#include "game/ui/selectuserwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/assetfolders.h"
#include "game/gamefunctions.h"
#include "game/player/playerprofiles.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/support/termins.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/myeditwindow.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/simpletextselected.h"
#include "game/ui/uiinfoholderselectuser.h"
#include "game/ui/uitextselected.h"
#include "game/ui/usernamewindow.h"
#include "game/support/widetext.h"
#include "tests/game/player/progressfixture.h"
#include "tests/game/ui/fixedfont.h"

using KS50::KString;

namespace {

// The results the dialogs report.
struct ResultLog : TFlyWindowListener {
    // Records each dialog result as an (id, result) pair.
    void OnResult(TFlyWindow*, int id, int result) override { results.emplace_back(id, result); }
    std::vector<std::pair<int, int>> results;
};

// A player's stored "ui" and "buffer" blobs; empty for one that is absent.
struct StoredProgress {
    std::vector<uint8_t> ui, buffer;
    // The defaulted comparison lets the tests check that a player's two blobs stayed the same,
    // byte for byte.
    bool operator==(const StoredProgress&) const = default;
};

class PlayerDialogsTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // The repository's assets are linked into the fixture's root, so ScanAssetFolder registers
        // the real dialog descriptions and texts.
        std::filesystem::create_directory_symlink(QX_SOURCE_DIR "/assets", m_root / "assets");
        KS50::ScanAssetFolder("assets", "");
        TPlayerProfiles::Create();
    }
    void TearDown() override {
        TTermins::Destroy();
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        TSoundSystem::Shutdown();
        ProgressFixture::TearDown();
    }
    static TPlayerProfiles& Profiles() { return *GetPlayerProfiles(); }
    static int32_t Count() { return Profiles().Database().GetUserCount(); }
    static int32_t Current() { return Profiles().Database().GetCurrentUser(); }
    static void AddPlayers(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            Profiles().CreateUser(name.c_str());
    }
    // Adds the player with progress at that stage, saved, and leaves it current.
    static void AddPlayerWithProgress(const char* name, int32_t stage) {
        // Creating a player leaves it current. LoadProgress then puts that player's progress in
        // memory, the stage and music level are set from the stage (3 gives 0.3), and SaveProgress
        // writes both to that player's record.
        Profiles().CreateUser(name);
        Profiles().LoadProgress();
        TProgress::Instance().Current().m_stage = stage;
        TProgress::Instance().m_musicLevel = 0.1f * float(stage);
        Profiles().SaveProgress();
    }
    static std::vector<uint8_t> Blob(const char* key, int32_t player) {
        KS50::TPrefsDB& database = Profiles().Database();
        // The first call, with no buffer, gets the size. Zero or less means the player has no such
        // blob, and a second call then fills a buffer of exactly that size.
        const int32_t size = database.GetBinary(key, nullptr, 0, player);
        if (size <= 0) return {};
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        database.GetBinary(key, bytes.data(), size, player);
        return bytes;
    }
    static StoredProgress Stored(int32_t player) {
        return {Blob("ui", player), Blob("buffer", player)};
    }
    static TMyWindow* Open(int32_t id) { return TMyWindowManager::Instance()->FindWindow(id); }
    // The message key of the open OK box; empty without one.
    static std::string OkBoxMessage() {
        // The OK box opens under window id -1; with no such box, or no "mess" child, the message
        // is empty.
        const auto* box = dynamic_cast<TFlyWindow*>(Open(-1));
        const auto* message =
            box ? dynamic_cast<TSimpleTextImage*>(box->FindChild("mess")) : nullptr;
        return message ? message->m_textKey : std::string();
    }
    static std::vector<std::string> Lines(const TSelectUserWindow& dialog) {
        std::vector<std::string> lines;
        for (const TSimpleTextSelected* line : dialog.m_names)
            lines.push_back(ToNarrow(line->GetText()) + (line->m_lineSelected ? " *" : ""));
        return lines;
    }
    static void Press(TFlyWindow& dialog, int id) {
        // Sends the click as if it came from the dialog itself; id is the button's id.
        dialog.OnClick(dialog.m_windowId, &dialog, id, nullptr);
    }

    ResultLog menu;
};

// The name dialog with a font that gives every character a width.
class NameDialogTest : public PlayerDialogsTest {
protected:
    void SetUp() override {
        PlayerDialogsTest::SetUp();
        // Each test gets a fresh name dialog whose text field uses the fixed font, so every typed
        // character has a width.
        dialog = std::make_unique<TUserNameWindow>(&menu);
        ASSERT_NE(dialog->m_edit, nullptr);
        dialog->m_edit->GetTextWidget()->m_font = &font;
    }
    void Type(const std::u16string& text) {
        // Feeds the text one character at a time, the way typing would.
        for (const char16_t c : text)
            dialog->OnChar(c);
    }
    std::u16string Typed() const { return dialog->m_edit->GetText(); }

    uitest::FixedFont font;
    std::unique_ptr<TUserNameWindow> dialog;
};

} // namespace

TEST_F(NameDialogTest, OnlyAsciiLettersAndDigitsAreTaken) {
    // The name dialog has window id 101 and holds at most 10 characters.
    EXPECT_EQ(dialog->m_windowId, 101);
    EXPECT_EQ(dialog->m_edit->m_maxLength, 10);
    // Only ASCII letters and digits are taken. Space, punctuation, characters next to the letter
    // ranges such as '@', '[' and '`', and letters outside ASCII are all dropped.
    const std::pair<char16_t, bool> cases[] = {
        {u'a', true},       {u'Z', true},       {u'0', true},  {u'9', true},  {u' ', false},
        {u'.', false},      {u'!', false},      {u'_', false}, {u'-', false}, {u'\u00e9', false},
        {u'\u00df', false}, {u'\u0416', false}, {u'@', false}, {u'[', false}, {u'`', false},
    };
    for (const auto& [c, taken] : cases) {
        SCOPED_TRACE(int(c));
        dialog->m_edit->SetText(u"", true);
        Type(std::u16string(1, c));
        EXPECT_EQ(Typed(), taken ? std::u16string(1, c) : u"");
    }
    dialog->m_edit->SetText(u"", true);
    Type(u"Ann 1");
    // The space in "Ann 1" is dropped and the rest kept, so both the field and GetTypedName give
    // "Ann1".
    EXPECT_EQ(Typed(), u"Ann1");
    EXPECT_STREQ(dialog->GetTypedName().CStr(), "Ann1");
}

TEST_F(NameDialogTest, AnEleventhCharacterIsRefused) {
    // Eleven letters are typed and the tenth is the last one kept.
    Type(u"abcdefghijk");
    EXPECT_EQ(Typed(), u"abcdefghij");
}

TEST_F(NameDialogTest, OkClosesWithOneOnlyWithANameOtherButtonsWithTheirId) {
    // OK (id 1) with an empty name keeps the dialog flying in and leaves the result at 0. With a
    // name it closes the dialog with result 1, and button 2 closes even with an empty name.
    Press(*dialog, 1);
    EXPECT_EQ(dialog->m_state, TFlyWindow::FlyingIn) << "an empty name keeps the dialog";
    EXPECT_EQ(dialog->m_result, 0);
    Type(u"Bo");
    Press(*dialog, 1);
    EXPECT_EQ(dialog->m_state, TFlyWindow::FlyingOut);
    EXPECT_EQ(dialog->m_result, 1);

    TUserNameWindow other(&menu);
    Press(other, 2);
    EXPECT_EQ(other.m_state, TFlyWindow::FlyingOut);
    EXPECT_EQ(other.m_result, 2) << "an empty name does not hold other buttons";
}

TEST_F(PlayerDialogsTest, ShowUserNameWindowAddsTheNameDialogForTheListener) {
    // The name dialog opens as a dialog with the given listener; no screen is added, so the top
    // screen stays null.
    ShowUserNameWindow(&menu);
    auto* dialog = dynamic_cast<TUserNameWindow*>(Open(101));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_flyListener, &menu);
    EXPECT_EQ(TMyWindowManager::Instance()->GetTopScreen(), nullptr) << "a dialog, not a screen";
}

TEST_F(PlayerDialogsTest, TheSelectionHoldersLinesTakeTheirStylesColours) {
    // The selection's own holder reads "name1" as type code 7. Each of its colours takes the
    // style's r, g and b wherever the style colour has a non-zero alpha.
    TUIInfoHolderSelectUser holder;
    holder.LoadFile("ui/selectuser.xml");
    const auto* line = dynamic_cast<const TUITextSelected*>(holder.Find("name1"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->typeCode, 7);
    const auto* style =
        dynamic_cast<const TUISelectedTextStyle*>(holder.FindStyle("textselectuser"));
    ASSERT_NE(style, nullptr);
    for (const auto& [own, given] : {std::pair{line->overColor, style->overColor},
                                     {line->backColor, style->backColor},
                                     {line->selectedColor, style->selectedColor},
                                     {line->normalColor, style->normalColor}}) {
        EXPECT_NE(given.a, 0.0f);
        EXPECT_EQ(own.r, given.r);
        EXPECT_EQ(own.g, given.g);
        EXPECT_EQ(own.b, given.b);
    }
    EXPECT_EQ(line->font, "default");

    TUIInfoHolder plain;
    plain.LoadFile("ui/selectuser.xml");
    // A plain holder loading the same file creates no "name1", because it does not know the type.
    EXPECT_EQ(plain.Find("name1"), nullptr) << "only the selection's holder knows the type";
}

TEST_F(PlayerDialogsTest, AStyleColourWithAlphaZeroLeavesTheLinesOwn) {
    // Style colours with alpha 0 leave the line's own: overcolor stays 80 and color stays 50. The
    // style's backcolor has alpha 255 and replaces the line's, so its blue reads 3. Components are
    // read as values out of 255.
    Write("sel.xml", R"(<interface>
        <style name="s" type="textselectuser" color="0.0.0.0" overcolor="9.9.9.0"
               backcolor="1.2.3.255"/>
        <object name="l" type="textselectuser" style="s" color="50.60.70.255"
                overcolor="80.80.80.255" backcolor="5.5.5.255"/>
    </interface>)");
    TUIInfoHolderSelectUser holder;
    holder.LoadFile(KString("::") + Native("sel.xml"));
    const auto* line = dynamic_cast<const TUITextSelected*>(holder.Find("l"));
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->overColor.r, 80 / 255.0f) << "alpha 0 in the style";
    EXPECT_FLOAT_EQ(line->normalColor.r, 50 / 255.0f) << "alpha 0 in the style";
    EXPECT_FLOAT_EQ(line->backColor.b, 3 / 255.0f) << "taken from the style";
}

TEST_F(PlayerDialogsTest, TheCurrentPlayerIsHighlightedAmongTheNames) {
    // SelectUser(1) makes Bo current, so Bo is highlighted. The dialog always shows seven lines,
    // and those with no player are empty.
    AddPlayers({"Ann", "Bo", "Cy"});
    Profiles().SelectUser(1);
    TSelectUserWindow dialog(&menu);
    EXPECT_EQ(dialog.m_windowId, 305);
    EXPECT_EQ(dialog.m_highlighted, 1);
    EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"Ann", "Bo *", "Cy", "", "", "", ""}));
    for (int i = 0; i < 3; ++i) {
        const TSimpleTextSelected& line = *dialog.m_names[i];
        // The highlighted line's normal colour is its selected colour, and every other line's is
        // its leave colour; the check just after it shows the two colours really differ.
        const KS50::TColor wanted = i == 1 ? line.m_selectedTextColor : line.m_leaveColor;
        EXPECT_EQ(line.m_normalColor.r, wanted.r) << i;
        EXPECT_EQ(line.m_listener, &dialog);
    }
    EXPECT_NE(dialog.m_names[1]->m_selectedTextColor.r, dialog.m_names[1]->m_leaveColor.r);
    ASSERT_NE(dialog.m_deleteButton, nullptr);
    EXPECT_FALSE(dialog.m_deleteButton->m_disabled);
}

TEST_F(PlayerDialogsTest, WithPlayersButNoCurrentOneTheFirstBecomesCurrent) {
    // Ann is stored at stage 3. With no current player and the in-memory progress cleared, opening
    // the dialog makes player 0 current and loads Ann's stage 3 back from storage.
    AddPlayerWithProgress("Ann", 3);
    AddPlayers({"Bo"});
    Profiles().SelectUser(-1);
    TProgress::Instance() = TProgress();
    TSelectUserWindow dialog(&menu);
    EXPECT_EQ(dialog.m_highlighted, 0);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(TProgress::Instance().Current().m_stage, 3) << "its progress is loaded";
}

TEST_F(PlayerDialogsTest, AClickOnALineWithAPlayerHighlightsItAndOnAnEmptyLineChangesNothing) {
    // Bo was created last and is current, so the dialog opens with Bo highlighted. Clicking Ann's
    // line moves the highlight; clicking an empty line leaves it; neither click changes the
    // current player.
    AddPlayers({"Ann", "Bo"});
    TSelectUserWindow dialog(&menu);
    ASSERT_EQ(dialog.m_highlighted, 1);
    dialog.m_names[0]->OnMouseUp(5, 5, TMyWindowManager::kLeftButton);
    EXPECT_EQ(dialog.m_highlighted, 0);
    EXPECT_EQ(Lines(dialog)[0], "Ann *");
    EXPECT_EQ(Lines(dialog)[1], "Bo");
    dialog.m_names[4]->OnMouseUp(5, 5, TMyWindowManager::kLeftButton);
    EXPECT_EQ(dialog.m_highlighted, 0);
    EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"Ann *", "Bo", "", "", "", "", ""}));
    EXPECT_EQ(Current(), 1) << "a highlight is not a selection";
}

TEST_F(PlayerDialogsTest, WithSevenPlayersCreateShowsTheLimitAndNoNameDialog) {
    // Seven players is the limit. Create then opens the OK box with the key as spelled and no name
    // dialog, and no player is added.
    AddPlayers({"a", "b", "c", "d", "e", "f", "g"});
    TSelectUserWindow dialog(&menu);
    Press(dialog, TSelectUserWindow::CreateButton);
    EXPECT_EQ(OkBoxMessage(), "NoMorePlayersAvalible");
    EXPECT_EQ(Open(101), nullptr);
    EXPECT_EQ(Count(), 7);
}

TEST_F(PlayerDialogsTest, CreateOpensTheNameDialogAndANewNameBecomesTheCurrentPlayer) {
    // The name dialog reports back to the selection. Result 1 with "Bo" adds Bo as player 1, makes
    // Bo current and highlighted, enables delete, and loads Bo's fresh progress at stage 0.
    AddPlayerWithProgress("Ann", 4);
    TSelectUserWindow dialog(&menu);
    Press(dialog, TSelectUserWindow::CreateButton);
    auto* names = dynamic_cast<TUserNameWindow*>(Open(101));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->m_flyListener, &dialog);
    EXPECT_EQ(OkBoxMessage(), "");

    names->m_edit->SetText(u"Bo", true);
    dialog.OnResult(names, 101, 1);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(dialog.m_highlighted, 1);
    EXPECT_EQ(Lines(dialog)[1], "Bo *");
    EXPECT_FALSE(dialog.m_deleteButton->m_disabled);
    EXPECT_EQ(TProgress::Instance().Current().m_stage, 0) << "the new player's own progress";
}

TEST_F(PlayerDialogsTest, AnExistingNameShowsAWarningAndChangesNothing) {
    AddPlayers({"Ann", "Bo"});
    TSelectUserWindow dialog(&menu);
    TUserNameWindow names(&dialog);
    names.m_edit->SetText(u"Ann", true);
    // Result 2 is a cancel, so the name is never checked. Result 1 with "Ann", a name already
    // taken, opens the warning and adds or changes no player.
    dialog.OnResult(&names, 101, 2);
    EXPECT_EQ(OkBoxMessage(), "") << "a cancelled name dialog changes nothing";
    dialog.OnResult(&names, 101, 1);
    EXPECT_EQ(OkBoxMessage(), "EnterCorrectName");
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(dialog.m_highlighted, 1);
}

TEST_F(PlayerDialogsTest, DeletingTheOnlyPlayerLeavesAnEmptyListAndNoDelete) {
    // Delete opens the box with id 1, and the selection listens to it. Result 2 keeps the player;
    // result 1 removes it, leaving seven empty lines, no highlight and delete disabled.
    AddPlayers({"Ann"});
    TSelectUserWindow dialog(&menu);
    Press(dialog, TSelectUserWindow::DeleteButton);
    auto* box = dynamic_cast<TFlyWindow*>(Open(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dynamic_cast<TSimpleTextImage*>(box->FindChild("mess"))->m_textKey, "DeleteWarning");
    EXPECT_EQ(box->m_flyListener, &dialog);
    dialog.OnResult(box, 1, 2);
    EXPECT_EQ(Count(), 1) << "cancelled";

    dialog.OnResult(box, 1, 1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(dialog.m_highlighted, -1);
    EXPECT_EQ(Lines(dialog), std::vector<std::string>(7, ""));
    EXPECT_TRUE(dialog.m_deleteButton->m_disabled);
}

// With the game's own wording: the boxes whose creator gives no caption key
// show their description's title, and the delete confirmation names the
// highlighted player.
TEST_F(PlayerDialogsTest, TheMessageBoxesHaveTitlesAndTheDeleteConfirmationNamesThePlayer) {
    // With the game's texts loaded, Bo is highlighted and Delete opens its confirmation. Because
    // seven players already exist, Create then opens the limit box, so both boxes are open when
    // their captions and messages are read.
    ASSERT_TRUE(TTermins::Instance()->Load("::" QX_SOURCE_DIR "/assets/termins.txt"));
    AddPlayers({"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus"});
    TSelectUserWindow dialog(&menu);
    dialog.m_names[1]->OnMouseUp(5, 5, TMyWindowManager::kLeftButton);
    Press(dialog, TSelectUserWindow::DeleteButton);
    Press(dialog, TSelectUserWindow::CreateButton);
    const auto text = [](int32_t box, const char* child) {
        const TMyWindow* window = Open(box);
        const auto* label =
            window ? dynamic_cast<const TSimpleTextImage*>(window->FindChild(child)) : nullptr;
        return label ? ToNarrow(label->GetText()) : "(none)";
    };
    EXPECT_EQ(text(TSelectUserWindow::kDeleteBoxId, "caption"), "Please Confirm");
    EXPECT_EQ(text(TSelectUserWindow::kDeleteBoxId, "mess"),
              "Delete the player Bo and all of that player's progress?");
    EXPECT_EQ(text(-1, "caption"), "Please Note");
    EXPECT_EQ(text(-1, "mess"), "There is room for seven players. Delete one to make room.");
}

TEST_F(PlayerDialogsTest, WithoutPlayersNothingIsHighlightedAndOnlyTheLastButtonCloses) {
    // With no players, Select does nothing and the dialog stays open; Done closes it with result
    // 0.
    TSelectUserWindow dialog(&menu);
    EXPECT_EQ(dialog.m_highlighted, -1);
    EXPECT_TRUE(dialog.m_deleteButton->m_disabled);
    Press(dialog, TSelectUserWindow::SelectButton);
    EXPECT_EQ(dialog.m_state, TFlyWindow::FlyingIn);
    Press(dialog, TSelectUserWindow::DoneButton);
    EXPECT_EQ(dialog.m_state, TFlyWindow::FlyingOut);
    EXPECT_EQ(dialog.m_result, 0);
}

TEST_F(PlayerDialogsTest, TheClosingButtonMakesTheHighlightedPlayerCurrentWithItsProgress) {
    // Bo, created last, is current. After Ann's line is clicked, Done makes Ann current and loads
    // her stored stage 2 before the dialog closes.
    AddPlayerWithProgress("Ann", 2);
    AddPlayerWithProgress("Bo", 5);
    TSelectUserWindow dialog(&menu);
    dialog.m_names[0]->OnMouseUp(1, 1, TMyWindowManager::kLeftButton);
    Press(dialog, TSelectUserWindow::DoneButton);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(TProgress::Instance().Current().m_stage, 2);
    EXPECT_EQ(dialog.m_result, 0);
    EXPECT_EQ(dialog.m_state, TFlyWindow::FlyingOut);
}

TEST_F(PlayerDialogsTest, SelectingAnotherPlayerKeepsEveryStoredProgressItsOwn) {
    // B is player 0 with no saved progress, and A is player 1 at stage 3 and current. The
    // snapshots are taken before the dialog touches anything.
    AddPlayers({"B"});
    AddPlayerWithProgress("A", 3);
    const StoredProgress a = Stored(1), b = Stored(0);
    ASSERT_FALSE(a.ui.empty());
    ASSERT_FALSE(a.buffer.empty());

    TSelectUserWindow dialog(&menu);
    ASSERT_EQ(dialog.m_highlighted, 1);
    dialog.m_names[0]->OnMouseUp(1, 1, TMyWindowManager::kLeftButton);
    // Select switches to B and loads B's record without writing A's progress into it; in memory
    // the stage is now 0.
    Press(dialog, TSelectUserWindow::SelectButton);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(dialog.m_result, 0);
    EXPECT_TRUE(Stored(1) == a) << "A's record is untouched";
    EXPECT_TRUE(Stored(0) == b) << "B's record did not take A's progress";
    EXPECT_EQ(TProgress::Instance().Current().m_stage, 0) << "B's progress is in memory";

    // Whatever the game saves from now on is B's own.
    Profiles().SaveProgress();
    // After B saves, A's record is still unchanged and B's buffer now differs from A's.
    EXPECT_TRUE(Stored(1) == a);
    EXPECT_FALSE(Stored(0).buffer == a.buffer);
}

TEST_F(PlayerDialogsTest, ADeleteThatLeavesAnotherPlayerCurrentKeepsItsStoredProgress) {
    // Stages 3, 6 and 1 give the three players different records; B is then made current and
    // loaded again.
    AddPlayerWithProgress("A", 3);
    AddPlayerWithProgress("B", 6);
    AddPlayerWithProgress("C", 1);
    Profiles().SelectUser(1);
    Profiles().LoadProgress();
    const StoredProgress a = Stored(0), c = Stored(2);
    ASSERT_FALSE(a == c);

    TSelectUserWindow dialog(&menu);
    ASSERT_EQ(dialog.m_highlighted, 1);
    // Result 1 for the delete box deletes the highlighted player B without a box being open. The
    // player before B becomes current, C's record moves to index 1 intact, and A's stage 3 is in
    // memory.
    dialog.OnResult(nullptr, TSelectUserWindow::kDeleteBoxId, 1);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Current(), 0) << "the player before the deleted one";
    EXPECT_TRUE(Stored(0) == a);
    EXPECT_TRUE(Stored(1) == c);
    EXPECT_EQ(TProgress::Instance().Current().m_stage, 3) << "A's progress is in memory";
    EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"A *", "C", "", "", "", "", ""}));
}
