/*
 * Tests how Layout_t::Deal hands out faces, using a tileset built in memory and layouts read from
 * XML. SetUp adds one tileset to TTilesets and selects it at index 0, and TearDown frees it, so
 * each test starts from the same global tileset. Fixture writes a small layout file into a temp
 * folder and returns its path for LoadXml. The two subclasses override a single hook each, so a
 * test can count how many attempts Deal makes or give it no faces to hand out. The tests check
 * that a seed repeats a deal, odd passes, bonus tiles, the retry limit and an empty face list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "engine/base/log.h"
#include "game/layout/layout.h"
#include "game/layout/tilesets.h"
#include "tests/support/tempfolder.h"

namespace {

// Counts the pair-list rebuilds, one per attempt of a deal.
class CountingLayout : public Layout_t {
public:
    // Counts the call before passing it on to the base, so the behaviour is unchanged and the
    // counter equals the number of calls Deal makes.
    void RebuildPairs() override {
        ++rebuilds;
        Layout_t::RebuildPairs();
    }
    // The test sets this back to zero after LoadXml, so only the calls made by Deal are counted.
    int rebuilds = 0;
};

// A variant without faces.
class FacelessLayout : public Layout_t {
public:
    // With the list cleared, Deal has nothing to hand out; the last test expects a log line and
    // untouched faces.
    void GetFaceList(std::vector<int32_t>& list) override { list.clear(); }
};

class LayoutDealTest : public testing::Test {
protected:
    // Runs once, before any layout in the suite is built.
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        // 42 faces as the classic set groups them, then a swap bonus entry.
        Tileset& tileset = TTilesets::All().emplace_back();
        // Face f uses entry f - 1, so entries 0-41 hold faces 1-42 and entry 42 is face 43, the
        // bonus entry.
        tileset.entries.resize(43);
        // Faces 28-31 go to entries 27-30, all in group 1.
        for (int32_t face = 28; face <= 31; ++face)
            tileset.entries[static_cast<size_t>(face) - 1].group = 1;
        for (int32_t face = 36; face <= 39; ++face)
            tileset.entries[static_cast<size_t>(face) - 1].group = 2;
        // Entry 42 is face 43; the bonus test expects tile 1 to keep this face and point at this
        // entry.
        tileset.entries[42].type = 1;
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(0);
    }
    // Frees the tileset added in SetUp, so the next SetUp's tileset is again the one
    // SelectIndex(0) picks.
    void TearDown() override { TTilesets::FreeAll(); }

    // Each string becomes the i attribute of one coll element, and items is the count of strings;
    // for example, three lines give items="3". The first three fields of a line are layer, row and
    // column, as the tests use them.
    std::string Fixture(const std::vector<std::string>& lines, int layers = 2) {
        std::string xml = "<layout><info items=\"" + std::to_string(lines.size()) + "\" layers=\"" +
                          std::to_string(layers) + "\" rows=\"20\" cols=\"30\"/>";
        for (const std::string& line : lines)
            xml += "<coll i=\"" + line + "\"/>";
        folder.Write("deal.xml", xml + "</layout>");
        // The same "::" prefix that the asset paths in these tests carry.
        return "::" + (folder / "deal.xml");
    }
    // Lists the faces by tile index, so two deals can be compared element by element.
    static std::vector<int32_t> Faces(const Layout_t& layout) {
        std::vector<int32_t> faces;
        for (int32_t tile = 0; tile < layout.itemCount; ++tile)
            faces.push_back(layout.Tile(tile).face);
        return faces;
    }

    testsupport::TempFolder folder;
};

} // namespace

// The lantern layout is loaded and dealt twice with the same seed. Both runs must face every tile,
// leave a move, and produce identical faces.
TEST_F(LayoutDealTest, TheDemoPileIsFacedWithAMoveAndRepeatsForASeed) {
    const std::string lantern = "::" + std::string(QX_SOURCE_DIR) + "/assets/layouts/lantern.xml";
    std::vector<int32_t> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Layout_t layout;
        ASSERT_TRUE(layout.LoadXml(lantern));
        // The seed is set after loading, so in both runs only Deal draws numbers from it.
        KS50::SeedRand(1234);
        layout.Deal(true);
        for (int32_t tile = 0; tile < layout.itemCount; ++tile)
            EXPECT_GT(layout.Tile(tile).face, 0) << tile;
        EXPECT_FALSE(layout.NoMoves());
        if (run == 0)
            first = Faces(layout);
        else
            EXPECT_EQ(Faces(layout), first);
    }
}

// Tile 5 on layer 1 sits at row 6, column 4, over tile 3, so tile 3 is only freed in a later pass.
TEST_F(LayoutDealTest, OddPassesStillFaceEveryTile) {
    // Three lone tiles free in the first pass: one of them waits as a single.
    Layout_t layout;
    ASSERT_TRUE(layout.LoadXml(
        Fixture({"0;0;0;1;0", "0;0;10;1;0", "0;0;20;1;0", "0;6;4;1;0", "0;6;6;1;0", "1;6;4;1;0"})));
    KS50::SeedRand(9);
    layout.Deal(true);
    for (int32_t tile = 0; tile < layout.itemCount; ++tile)
        EXPECT_GT(layout.Tile(tile).face, 0) << tile;
}

// Line type 2 makes tile 1 the bonus entry, with face 43 already set by LoadXml. Deal must leave
// that tile alone and pair the two ordinary tiles with each other.
TEST_F(LayoutDealTest, BonusTilesKeepTheFaceTheyGotAtLoading) {
    Layout_t layout;
    ASSERT_TRUE(layout.LoadXml(Fixture({"0;0;0;1;0", "0;0;10;2;0", "0;0;20;1;0"})));
    EXPECT_EQ(layout.Tile(1).face, 43);
    layout.Deal(true);
    EXPECT_EQ(layout.Tile(1).type, 1);
    EXPECT_EQ(layout.Tile(1).face, 43);
    EXPECT_EQ(layout.Tile(1).entry, &TTilesets::Current()->entries[42]);
    EXPECT_EQ(layout.Tile(0).face, layout.Tile(2).face) << "the two ordinary tiles pair";
}

// Tile 1 on layer 1 covers tile 0, so the two are never free together and no attempt leaves a
// move. With a move required, Deal makes 11 attempts (the first plus ten retries) and keeps the
// last one.
TEST_F(LayoutDealTest, AStackWithoutAMoveTakesElevenAttemptsAndKeepsTheLast) {
    CountingLayout layout;
    ASSERT_TRUE(layout.LoadXml(Fixture({"0;0;0;1;0", "1;0;0;1;0"})));
    layout.rebuilds = 0;
    KS50::SeedRand(4);
    layout.Deal(true);
    EXPECT_EQ(layout.rebuilds, 11);
    EXPECT_TRUE(layout.NoMoves());
    EXPECT_GT(layout.Tile(0).face, 0);
    EXPECT_EQ(layout.Tile(0).face, layout.Tile(1).face) << "each attempt pairs the two singles";
    EXPECT_TRUE(layout.Tile(0).present);
    // Checked after all eleven attempts: whatever Deal does to look for moves, the grid cell must
    // read as it did after loading.
    EXPECT_EQ(layout.grid.At(0, 0, 0), 1) << "the simulation leaves the board as it was";

    layout.rebuilds = 0;
    // Without a required move, one attempt is enough.
    layout.Deal(false);
    EXPECT_EQ(layout.rebuilds, 1) << "no move required: one attempt";
}

// The log goes to a temp folder so the message can be read back, and it is closed before the read.
TEST_F(LayoutDealTest, AnEmptyFaceListChangesNothing) {
    testsupport::TempFolder logFolder;
    KS50::OpenLog(logFolder.Path().c_str());
    FacelessLayout layout;
    ASSERT_TRUE(layout.LoadXml(Fixture({"0;0;0;1;0", "0;0;10;1;0"})));
    // Face 5 is set by hand and tile 1 keeps the 0 it had after loading; an empty list must change
    // neither.
    layout.SetFace(0, 5);
    layout.Deal(true);
    EXPECT_EQ(layout.Tile(0).face, 5);
    EXPECT_EQ(layout.Tile(1).face, 0);
    KS50::OpenLog(nullptr);
    EXPECT_NE(logFolder.Read("logfile.txt").find("Layout_t::Deal: the face list is empty"),
              std::string::npos);
}
