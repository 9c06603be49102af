/*
 * Tests TStages, the level catalogue read from a "stages" XML element. A catalogue holds stages of
 * levels, background pairs and per-game-type tileset settings. The tests cover global level
 * indexing and how the folder prefix is applied to file names. They also cover level kinds with
 * their defaults, skipped levels with their log lines, and that stages append on a second read
 * while backgrounds are replaced. Most tests use a catalogue of their own, not the singleton. The
 * last test loads the demo asset file and checks that every level file it names exists on disk.
 */
#include "game/player/stages.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/support/loglines.h"
#include "tests/support/tempfolder.h"

namespace {

// m_document outlives each Read so the catalogue can be inspected after parsing.
class StagesTest : public testing::Test {
protected:
    // Reads a "stages" element into the test's own catalogue.
    void Read(const std::string& xml) {
        // Clearing before Parse keeps an earlier document's nodes out of the new one.
        m_document.Clear();
        m_document.Parse(xml.c_str());
        // If the text does not parse, this ASSERT returns from Read before the catalogue is
        // touched, and the test is marked failed.
        ASSERT_NE(m_document.RootElement(), nullptr) << xml;
        m_stages.Read(m_document.RootElement());
    }
    // Builds one stage of count levels named l0.xml, l1.xml and so on. The levels have no type, so
    // they are read as mahjong levels.
    static std::string Levels(int count) {
        std::string xml = "<stage>";
        for (int i = 0; i < count; ++i)
            xml += "<level filename='l" + std::to_string(i) + ".xml'/>";
        return xml + "</stage>";
    }
    // Null both for an index outside the catalogue and for a level that is not a mahjong level.
    const TLevelInfoMahjong* Mahjong(int32_t index) const {
        return dynamic_cast<const TLevelInfoMahjong*>(m_stages.LevelByIndex(index));
    }

    TiXmlDocument m_document;
    TStages m_stages;
};

} // namespace

TEST_F(StagesTest, GlobalIndexesCountLevelsStageAfterStage) {
    // The stages hold 3, 0 and 5 levels.
    Read("<stages>" + Levels(3) + Levels(0) + Levels(5) + "</stages>");
    ASSERT_EQ(m_stages.m_stages.size(), 3u);
    EXPECT_EQ(m_stages.LevelCount(), 8);
    EXPECT_EQ(m_stages.GlobalLevelIndex(0, 2), 2);
    // Stage 2, level 1 is 3 + 0 + 1 = 4.
    EXPECT_EQ(m_stages.GlobalLevelIndex(2, 1), 4);
    // A stage past the last one gives 8 here, the total level count.
    EXPECT_EQ(m_stages.GlobalLevelIndex(5, 1), 8);
    // The sum 3 + 0 + INT32_MAX would overflow, so it stops at INT32_MAX.
    EXPECT_EQ(m_stages.GlobalLevelIndex(2, INT32_MAX), INT32_MAX) << "saturates";
    EXPECT_EQ(m_stages.GlobalLevelIndex(0, -1), -1);
    // Global index 3 skips the three levels of stage 0 and the empty stage 1, landing on the first
    // level of stage 2.
    EXPECT_EQ(m_stages.LevelByIndex(3), m_stages.m_stages[2]->m_levels[0].get());
    EXPECT_EQ(m_stages.LevelByIndex(7), m_stages.m_stages[2]->m_levels[4].get());
    EXPECT_EQ(m_stages.LevelByIndex(8), nullptr);
    EXPECT_EQ(m_stages.LevelByIndex(-1), nullptr);
}

// The folder is joined to the file name as plain text, with no separator added. The title is the
// joined name after its last slash, without the extension.
TEST_F(StagesTest, TheFolderIsAPrefixWithoutSeparator) {
    const struct {
        const char* folder;
        const char* fileName;
        const char* title;
    } cases[] = {
        {"levels/", "levels/l1.xml", "l1"},
        {"levels", "levelsl1.xml", "levelsl1"},
        {"", "l1.xml", "l1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        m_stages.Free();
        Read(std::string("<stages folder='") + c.folder +
             "'><stage><level type='mahjong' filename='l1.xml'/></stage></stages>");
        ASSERT_NE(Mahjong(0), nullptr);
        EXPECT_EQ(Mahjong(0)->m_fileName, c.fileName);
        EXPECT_EQ(Mahjong(0)->m_title, c.title);
    }
}

TEST_F(StagesTest, MahjongLevelsReadTheirAttributesWithDefaults) {
    Read("<stages><stage>"
         "<level type='mahjong' filename='a.xml'/>"
         "<level filename='b.ini' laytype='21' name='Bee' time='7.5' tileset='cards'/>"
         "</stage></stages>");
    ASSERT_NE(Mahjong(0), nullptr);
    // Without attributes, a mahjong level gets a time of 20, lay type 0 and empty name and
    // tileset.
    EXPECT_EQ(Mahjong(0)->m_kind, kLevelMahjong);
    EXPECT_FLOAT_EQ(Mahjong(0)->m_time, 20.0f);
    EXPECT_EQ(Mahjong(0)->m_layType, 0);
    EXPECT_EQ(Mahjong(0)->m_name, "");
    EXPECT_EQ(Mahjong(0)->m_tileset, "");
    ASSERT_NE(Mahjong(1), nullptr) << "an absent type is a mahjong level";
    EXPECT_EQ(Mahjong(1)->m_layType, 21);
    EXPECT_EQ(Mahjong(1)->m_name, "Bee");
    EXPECT_FLOAT_EQ(Mahjong(1)->m_time, 7.5f);
    EXPECT_EQ(Mahjong(1)->m_tileset, "cards");
    // The title drops the extension whatever it is, here ".ini".
    EXPECT_EQ(Mahjong(1)->m_title, "b");
}

// Kinds xo, click and m3 keep only the folder-prefixed file name; name and tileset stay empty. An
// unknown type, or a level without a file name, is skipped with a log line. A child element other
// than level is passed over.
TEST_F(StagesTest, OtherKindsReadOnlyTheirFileAndBadLevelsAreSkippedWithALine) {
    testsupport::TempFolder logs;
    KS50::OpenLog(logs.Path().c_str());
    Read("<stages folder='f/'><stage>"
         "<level type='xo' filename='x' name='n' tileset='t'/>"
         "<level type='click' filename='c'/>"
         "<level type='match3' filename='skipped'/>"
         "<level type='mahjong'/>"
         "<level type='m3' filename='m'/>"
         "<other filename='ignored'/>"
         "</stage></stages>");
    KS50::OpenLog(nullptr);
    // Of the five level elements, match3 and the mahjong level without a file name are skipped,
    // leaving 3.
    ASSERT_EQ(m_stages.LevelCount(), 3);
    const struct {
        int32_t kind;
        const char* fileName;
    } wanted[] = {{kLevelXo, "f/x"}, {kLevelClick, "f/c"}, {kLevelM3, "f/m"}};
    for (int32_t i = 0; i < 3; ++i) {
        const TLevelInfo* level = m_stages.LevelByIndex(i);
        EXPECT_EQ(level->m_kind, wanted[i].kind);
        EXPECT_EQ(level->m_fileName, wanted[i].fileName);
        EXPECT_EQ(level->m_name, "");
        EXPECT_EQ(level->m_tileset, "");
        // None of the three remaining levels is a mahjong level, so Mahjong gives null for each.
        EXPECT_EQ(Mahjong(i), nullptr);
    }
    const std::string log = logs.Read("logfile.txt");
    EXPECT_NE(log.find("Stages: level skipped, unknown type: match3"), std::string::npos) << log;
    EXPECT_NE(log.find("Stages: level skipped, no filename: mahjong"), std::string::npos) << log;
}

// The order of elements is kept: backs in file order, and the first tilesets element for a game
// type is the one found. The element with no gametype attribute serves game type 0.
TEST_F(StagesTest, BackPairsAndGameTypeSettingsKeepTheFileOrder) {
    testsupport::TempFolder logs;
    KS50::OpenLog(logs.Path().c_str());
    Read("<stages>"
         "<tilesets gametype='4' canchange='true' needreshuffle='TRUE' tilesets=' a, b ,c'/>"
         "<back back='bg0' hero='h0'/><stage/><back back='bg1'/>"
         "<tilesets gametype='4' tilesets='second'/><tilesets tilesets='plain'/>"
         "</stages>");
    KS50::OpenLog(nullptr);
    ASSERT_EQ(m_stages.m_backs.size(), 2u);
    EXPECT_EQ(m_stages.BackPair(0).m_back, "bg0");
    EXPECT_EQ(m_stages.BackPair(0).m_hero, "h0");
    EXPECT_EQ(m_stages.BackPair(1).m_back, "bg1");
    EXPECT_EQ(m_stages.BackPair(1).m_hero, "");
    // The log line reports the two pairs read and the number the board uses, which is 7.
    EXPECT_EQ(m_stages.BackPair(6).m_back, "") << "a missing pair has no pictures";
    EXPECT_NE(logs.Read("logfile.txt").find("Stages: 2 background pairs, the board uses 7"),
              std::string::npos);

    const GameTypeSettings* four = m_stages.FindGameTypeSettings(4);
    ASSERT_NE(four, nullptr);
    // The tileset list is split at commas, and spaces around each name are dropped.
    EXPECT_EQ(four->m_tilesets, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(four->m_canChange);
    // The comparison is case sensitive, so "TRUE" reads as false.
    EXPECT_FALSE(four->m_needReshuffle) << "only \"true\" is true";
    ASSERT_NE(m_stages.FindGameTypeSettings(0), nullptr);
    // The later tilesets element for type 4, "second", does not replace the first one.
    EXPECT_EQ(m_stages.FindGameTypeSettings(0)->m_tilesets, std::vector<std::string>{"plain"});
    EXPECT_EQ(m_stages.FindGameTypeSettings(19), nullptr);
    // The empty stage element still adds a stage, as the next line shows.
    EXPECT_EQ(m_stages.LevelCount(), 0) << "an empty stage counts for no level";
    EXPECT_EQ(m_stages.m_stages.size(), 1u);
}

// A level naming no tileset plays on the player's choice only where the list
// may change and holds it.
TEST(GameTypeSettingsTest, ALevelTakesThePlayersChoiceOnlyFromAChangeableList) {
    // LevelTileset returns the chosen tileset only when the list may change and contains it.
    // Otherwise it returns the first listed tileset, or an empty string when the list is empty.
    const struct {
        const char* what;
        bool canChange;
        std::vector<std::string> sets;
        const char* chosen;
        const char* played;
    } cases[] = {
        {"listed", true, {"a", "b"}, "b", "b"},
        {"no choice", true, {"a", "b"}, "", "a"},
        {"not listed", true, {"a", "b"}, "gone", "a"},
        {"not changeable", false, {"a", "b"}, "b", "a"},
        {"empty list", true, {}, "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameTypeSettings settings;
        settings.m_canChange = c.canChange;
        settings.m_tilesets = c.sets;
        EXPECT_EQ(settings.LevelTileset(c.chosen), c.played);
    }
}

TEST_F(StagesTest, AFileThatCannotBeReadLeavesTheCatalogueAndIsLogged) {
    // The catalogue starts with two levels so that each failed load can be seen to keep them.
    Read("<stages>" + Levels(2) + "</stages>");
    testsupport::TempFolder folder;
    // This file parses but has no stages element, so it is logged and nothing is read.
    folder.Write("nostages.xml", "<game><stage/></game>");
    folder.Write("broken.xml", "<game><stages>");
    testsupport::TempFolder logs;
    KS50::OpenLog(logs.Path().c_str());
    for (const char* name : {"nostages.xml", "broken.xml", "missing.xml"})
        m_stages.Load("::" + (folder / name));
    KS50::OpenLog(nullptr);
    // None of the three loads changed the two levels already read.
    EXPECT_EQ(m_stages.LevelCount(), 2);
    const std::string log = logs.Read("logfile.txt");
    testsupport::ExpectOneLineEach(log, {{"nostages.xml", "nostages.xml: it has no stages element"},
                                         {"broken.xml", "broken.xml: Error reading Element value"},
                                         {"missing.xml", "Cannot open ::"}});
}

TEST_F(StagesTest, LoadingAgainAppendsStagesAndReplacesTheRest) {
    Read("<stages>" + Levels(2) + "<back back='x'/></stages>");
    // The second read adds its one stage after the first two. It also replaces the backs, and
    // since it has none, none are left.
    Read("<stages>" + Levels(1) + "</stages>");
    EXPECT_EQ(m_stages.LevelCount(), 3);
    EXPECT_TRUE(m_stages.m_backs.empty());
    // Clear removes the stages themselves, not only their levels.
    m_stages.Clear();
    EXPECT_EQ(m_stages.LevelCount(), 0);
    EXPECT_TRUE(m_stages.m_stages.empty());
}

TEST(DemoStagesTest, LoadsAndEveryLevelFileExists) {
    const std::string assets = QX_SOURCE_DIR "/";
    TStages stages;
    stages.Load("::" + assets + "assets/stages.xml");
    ASSERT_GT(stages.LevelCount(), 0);
    // The demo file has at least as many background pairs as kBackPairsUsed.
    EXPECT_GE(stages.m_backs.size(), TStages::kBackPairsUsed);
    EXPECT_NE(stages.FindGameTypeSettings(0), nullptr);
    for (int32_t i = 0; i < stages.LevelCount(); ++i) {
        // Level file names are relative to the assets folder.
        const std::string file = assets + "assets/" + stages.LevelByIndex(i)->m_fileName;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}
