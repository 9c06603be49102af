/*
 * Tests Layout_t, the tile board: its screen and face tables, reading XML and INI layout files
 * into tiles that each fill four grid cells, faces taken from the current tileset, and draw and
 * appear orders. It also covers the refusal of bad files with a single log line, and drawing with
 * overlays and hit tests. The fixture initialises the layout statics once per suite, gives each
 * test a new layout and frees the global tilesets afterwards. The helpers write files into a
 * temporary folder and return them with the "::" prefix the engine's file layer opens as a native
 * path. A tile line reads layer;row;column;type plus one;extra.
 */
#include "game/layout/layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/base/log.h"
#include "game/layout/tilesets.h"
#include "tests/support/loglines.h"
#include "tests/support/recordingtexture.h"
#include "tests/support/tempfolder.h"

namespace {

class LayoutTest : public testing::Test {
protected:
    // The statics are shared by every layout, so they are set up once per suite; the drawing test
    // sets them up again after changing the texture makers.
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override { layout = std::make_unique<Layout_t>(); }
    // Tilesets are global, so they are freed to keep one test's tileset from becoming another's
    // current one.
    void TearDown() override { TTilesets::FreeAll(); }

    // A native path the engine's files open.
    std::string Write(const std::string& name, const std::string& content) const {
        folder.Write(name, content);
        return "::" + (folder / name);
    }
    // An XML layout of the given tile lines.
    std::string XmlLayout(const std::string& name, const std::vector<std::string>& lines,
                          int items = -1,
                          const std::string& grid = R"(layers="3" rows="20" cols="30")") {
        // The item count defaults to the number of lines; passing a smaller count lets a file hold
        // more coll elements than items. The default grid is 3 layers, 20 rows and 30 columns.
        std::string xml = "<layout><info name=\"t\" items=\"" +
                          std::to_string(items < 0 ? static_cast<int>(lines.size()) : items) +
                          "\" " + grid + "/>";
        for (const std::string& line : lines)
            xml += "<coll i=\"" + line + "\"/>";
        return Write(name, xml + "</layout>");
    }
    // A current tileset whose entries have these types, each with its own texture.
    void UseTileset(const std::vector<int32_t>& types) {
        // Each entry has its own texture, so a test can tell which entry a tile uses by comparing
        // pointers. The new tileset is made current by selecting the last index.
        Tileset& tileset = TTilesets::All().emplace_back();
        for (int32_t type : types) {
            TileInfo& entry = tileset.entries.emplace_back();
            entry.type = type;
            entry.picture.SetTexture(std::make_shared<testsupport::RecordingTexture>(4, 4));
        }
        tileset.picturesLoaded = true;
        TTilesets::SelectIndex(static_cast<int32_t>(TTilesets::All().size()) - 1);
    }

    testsupport::TempFolder folder;
    std::unique_ptr<Layout_t> layout;
};

} // namespace

TEST_F(LayoutTest, ScreenAndFaceTables) {
    // For layer 2, row 3 and column 4 the table gives x 152, y 168 and a 51 by 64 picture. Row 24
    // is a spare row whose width stays 0.
    const TileScreenRect& rect = Layout_t::ScreenRect(2, 3, 4);
    EXPECT_EQ(rect.x, 44 + 96 + 12);
    EXPECT_EQ(rect.y, 85 + 93 - 10);
    EXPECT_EQ(rect.width, 51);
    EXPECT_EQ(rect.height, 64);
    EXPECT_EQ(Layout_t::ScreenRect(0, 24, 0).width, 0) << "the spare row stays zero";

    std::vector<int32_t> faces;
    layout->GetFaceList(faces);
    ASSERT_EQ(faces.size(), 144u);
    struct Case {
        int32_t face;
        long copies;
    };
    // The list has 144 faces. Samples such as 1, 27, 32 and 42 appear four times, and 28, 31, 36
    // and 39 once. Since faces 1 to 27 fill 27 × 4 = 108 places, index 108 holds 28.
    for (const Case c : {Case{1, 4}, Case{27, 4}, Case{28, 1}, Case{31, 1}, Case{32, 4},
                         Case{36, 1}, Case{39, 1}, Case{42, 4}, Case{43, 0}}) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(std::count(faces.begin(), faces.end(), c.face), c.copies);
    }
    EXPECT_EQ(faces[108], 28);
    EXPECT_EQ(faces.back(), 42);
}

TEST_F(LayoutTest, ATileLinePlacesItsFourCells) {
    // The line "2;3;4;1;9" gives layer 2, row 3, column 4, type 1 − 1 = 0 and extra 9.
    ASSERT_TRUE(layout->LoadXml(XmlLayout("one.xml", {"2;3;4;1;9"})));
    const TileCell& first = layout->Tile(0);
    EXPECT_TRUE(first.present);
    EXPECT_EQ(first.type, 0);
    EXPECT_EQ(first.layer, 2);
    EXPECT_EQ(first.row, 3);
    EXPECT_EQ(first.column, 4);
    EXPECT_EQ(first.centreX, 181.0f);
    EXPECT_EQ(first.centreY, 202.0f);
    ASSERT_NE(first.image, nullptr);
    EXPECT_TRUE(first.image->centred);
    // A tile spans two columns and two rows: here columns 4 and 5 on rows 3 and 4, each cell
    // pointing back to tile 0.
    const int32_t expected[4][2] = {{4, 3}, {5, 3}, {4, 4}, {5, 4}};
    for (int cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE(cell);
        const TileCell& c = layout->cells[static_cast<size_t>(cell)];
        EXPECT_EQ(c.column, expected[cell][0]);
        EXPECT_EQ(c.row, expected[cell][1]);
        EXPECT_EQ(c.extra, 9);
        EXPECT_EQ(c.index, 0);
        // The flat index is 960 × layer + 40 × row + column, with 960 = 24 rows × 40 columns. The
        // raw cell holds 1 for tile 0, while TileAtCell, which takes column, layer and row in that
        // order, gives 0.
        EXPECT_EQ(layout->grid.cells[960 * 2 + 40 * c.row + c.column], 1);
        EXPECT_EQ(layout->TileAtCell(c.column, 2, c.row), 0);
    }
    // grid.At takes layer, row and column. Column 6 is empty, and layer 10, row 24 and column 40
    // lie outside the grid, so all of them read -1.
    EXPECT_EQ(layout->grid.At(2, 3, 6), -1);
    EXPECT_EQ(layout->grid.At(10, 0, 0), -1) << "outside the grid reads empty";
    EXPECT_EQ(layout->grid.At(0, 24, 0), -1);
    EXPECT_EQ(layout->grid.At(0, 0, 40), -1);
    EXPECT_EQ(layout->presentCount, 1);
    EXPECT_EQ(layout->removableCount, 1);
}

TEST_F(LayoutTest, SpecialTypesTakeTheLastEntryOfTheirType) {
    // The type field 7 gives type 6, and the last type-6 entry is index 3, so the face is 3 + 1 =
    // 4. Type 41, from field 42, is absent from this tileset, so that tile gets face 1.
    UseTileset({0, 6, 0, 6, 0});
    ASSERT_TRUE(layout->LoadXml(XmlLayout("gem.xml", {"0;0;0;7;0", "0;0;2;42;0", "0;0;4;1;0"})));
    EXPECT_EQ(layout->Tile(0).type, 6);
    EXPECT_EQ(layout->Tile(0).face, 4) << "entry 3 is the last of type 6";
    EXPECT_EQ(layout->Tile(1).face, 1) << "a type the tileset lacks gives face 1";
    EXPECT_EQ(layout->removableCount, 2);
    // Only after this call does the special tile take the entry and picture of its face.
    layout->ApplySpecialTileImages();
    EXPECT_EQ(layout->Tile(0).entry, &TTilesets::Current()->entries[3]);
    EXPECT_EQ(layout->Tile(0).image->GetTexture(),
              TTilesets::Current()->entries[3].picture.texture);
}

TEST_F(LayoutTest, SetFaceTakesTheEntryPictureAndIgnoresFacesOutsideTheList) {
    UseTileset({0, 0, 0});
    ASSERT_TRUE(layout->LoadXml(XmlLayout("two.xml", {"0;0;0;1;0", "0;0;2;1;0"})));
    // Face n uses entry n − 1, and all four cells take the face. Face 0 is ignored, while face 4
    // is beyond the three entries, so it is stored with no entry and no texture.
    layout->SetFace(0, 2);
    EXPECT_EQ(layout->Tile(0).entry, &TTilesets::Current()->entries[1]);
    EXPECT_EQ(layout->Tile(0).image->GetTexture(),
              TTilesets::Current()->entries[1].picture.texture);
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_EQ(layout->cells[static_cast<size_t>(cell)].face, 2);
    layout->SetFace(0, 0);
    EXPECT_EQ(layout->Tile(0).face, 2) << "face 0 does nothing";
    layout->SetFace(1, 4);
    EXPECT_EQ(layout->Tile(1).face, 4);
    EXPECT_EQ(layout->Tile(1).entry, nullptr);
    EXPECT_FALSE(layout->Tile(1).image->GetTexture());
}

TEST_F(LayoutTest, CollElementsBeyondItemsLoadButAreNeitherDrawnNorCounted) {
    // The third coll line lies beyond items="2". It is still loaded as present, but it is left out
    // of presentCount and the draw lists.
    ASSERT_TRUE(
        layout->LoadXml(XmlLayout("extra.xml", {"0;0;0;1;0", "0;0;2;1;0", "0;0;4;1;0"}, 2)));
    EXPECT_TRUE(layout->Tile(2).present);
    EXPECT_EQ(layout->presentCount, 2);
    size_t drawn = 0;
    for (const auto& list : layout->drawLists)
        for (int32_t tile : list) {
            EXPECT_LT(tile, 2);
            ++drawn;
        }
    EXPECT_EQ(drawn, 2u);
}

TEST_F(LayoutTest, DrawOrderRunsFromTopRightToBottomLeftPerLayer) {
    ASSERT_TRUE(layout->LoadXml(XmlLayout(
        "order.xml", {"0;2;0;1;0", "0;0;0;1;0", "0;0;4;1;0", "1;0;2;1;0", "0;2;2;1;0", "2;0;0;1;0"},
        -1, R"(layers="2" rows="20" cols="30")")));
    ASSERT_EQ(layout->drawLists.size(), 2u);
    // On layer 0, row 0 is drawn right to left (tile 2 at column 4, then tile 1 at column 0),
    // followed by row 2 (tile 4 at column 2, then tile 0 at column 0).
    EXPECT_EQ(layout->drawLists[0], (std::vector<int32_t>{2, 1, 4, 0}));
    EXPECT_EQ(layout->drawLists[1], (std::vector<int32_t>{3}));
    // Layer 2 is beyond the layer count: never drawn.
}

TEST_F(LayoutTest, AppearOrderListsEachPresentTileOnce) {
    ASSERT_TRUE(layout->LoadXml(
        XmlLayout("appear.xml", {"0;0;0;1;0", "0;0;2;1;0", "0;2;1;1;0", "1;1;1;1;0"})));
    layout->BuildAppearOrder();
    // The same order is used: row 0 right to left gives 1 then 0, row 2 gives tile 2, and layer 1
    // gives tile 3.
    EXPECT_EQ(layout->appearOrder, (std::vector<int32_t>{1, 0, 2, 3}));
}

TEST_F(LayoutTest, ClearingTakesEveryTileOffTheBoard) {
    ASSERT_TRUE(layout->LoadXml(XmlLayout("two.xml", {"0;0;0;1;0", "0;0;2;1;0"})));
    // Clearing resets the count and presence but keeps the image records.
    layout->ClearTiles();
    EXPECT_EQ(layout->itemCount, 0);
    EXPECT_FALSE(layout->Tile(0).present);
    EXPECT_NE(layout->Tile(0).image, nullptr) << "the image record is kept for the next level";
}

TEST_F(LayoutTest, BadFilesAreRefusedWithOneLineAndLeaveTheLayoutReset) {
    std::string rows;
    // 501 coll lines go one past the 500-tile limit. The other cases go one past the limits of 500
    // items, 10 layers, 24 rows and 40 columns, or place a tile so that its second column or row
    // falls outside the grid.
    for (int i = 0; i < 501; ++i)
        rows += "<coll i=\"0;0;0;1;0\"/>";
    struct Case {
        const char* what;
        std::string path;
        bool ini;
    };
    const Case cases[] = {
        {"missing XML", "::" + (folder / "none.xml"), false},
        {"missing INI", "::" + (folder / "none.ini"), true},
        {"not XML", Write("bad.xml", "<layout><info"), false},
        {"no info", Write("noinfo.xml", "<layout><coll i=\"0;0;0;1;0\"/></layout>"), false},
        {"INI without info", Write("noinfo.ini", "[other]\r\nA=1\r\n"), true},
        {"501 items", XmlLayout("items.xml", {"0;0;0;1;0"}, 501), false},
        {"501 tiles", Write("tiles.xml", "<layout><info items=\"1\"/>" + rows + "</layout>"),
         false},
        {"11 layers", XmlLayout("layers.xml", {"0;0;0;1;0"}, -1, R"(layers="11")"), false},
        {"25 rows", XmlLayout("rows.xml", {"0;0;0;1;0"}, -1, R"(rows="25")"), false},
        {"41 columns", XmlLayout("cols.xml", {"0;0;0;1;0"}, -1, R"(cols="41")"), false},
        {"negative count", XmlLayout("neg.xml", {"0;0;0;1;0"}, -1, R"(cols="-1")"), false},
        {"four numbers", XmlLayout("four.xml", {"0;0;0;1;0", "1;2;3;4"}), false},
        {"a letter", XmlLayout("letter.xml", {"0;0;x;1;0"}), false},
        {"layer 10", XmlLayout("l10.xml", {"10;0;0;1;0"}), false},
        {"row 23", XmlLayout("r23.xml", {"0;23;0;1;0"}), false},
        {"column 39", XmlLayout("c39.xml", {"0;0;39;1;0"}), false},
        {"negative column", XmlLayout("cneg.xml", {"0;0;-1;1;0"}), false},
        {"INI line outside",
         Write("out.ini", "[info]\r\nITEMSCOUNT=1\r\nLAYERCOUNT=1\r\nROWCOUNT=4\r\n"
                          "COLCOUNT=4\r\n0=0;0;40;1;0\r\n"),
         true},
    };
    KS50::OpenLog(folder.Path().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good layout is loaded before each case, so the test shows that a failed load resets a
        // board that was full.
        ASSERT_TRUE(layout->LoadXml(XmlLayout("good.xml", {"0;0;0;1;0", "0;0;2;1;0"})));
        EXPECT_FALSE(c.ini ? layout->LoadIni(c.path) : layout->LoadXml(c.path));
        EXPECT_EQ(layout->itemCount, 0);
        EXPECT_EQ(layout->presentCount, 0);
        EXPECT_FALSE(layout->Tile(0).present);
        EXPECT_EQ(layout->grid.At(0, 0, 0), -1);
        EXPECT_TRUE(layout->drawLists.empty());
        // One line, from the reader or the layout, names the file.
        const std::string log = folder.Read("logfile.txt");
        // The log must hold exactly one line naming the file, searched for without its "::"
        // prefix.
        EXPECT_EQ(testsupport::LinesWith(log, c.path.substr(2)).size(), 1u) << log;
    }
    KS50::OpenLog(nullptr);
}

// The file holds the type plus one, so its smallest number names no type.
TEST_F(LayoutTest, TileTypesAtBothEndsOfTheIntRange) {
    struct Case {
        const char* number;
        bool loads;
        int32_t type;
    };
    // The stored type is the number minus one, so -2147483648 has no type and is refused.
    // -88888888888 is read as that same smallest int and is refused too, while -2147483647 gives
    // the smallest int and 2147483647 gives the largest minus one.
    const Case cases[] = {
        {"-2147483648", false, 0},
        {"-88888888888", false, 0}, // read as the smallest int
        {"-2147483647", true, std::numeric_limits<int32_t>::min()},
        {"2147483647", true, std::numeric_limits<int32_t>::max() - 1},
    };
    KS50::OpenLog(folder.Path().c_str());
    int file = 0;
    for (const Case& c : cases) {
        for (const bool ini : {false, true}) {
            SCOPED_TRACE(std::string(c.number) + (ini ? " in INI" : " in XML"));
            const std::string line = std::string("0;6;17;") + c.number + ";0";
            const std::string name = "type" + std::to_string(++file);
            // Each number is tried in both forms, each in a file of its own, and the INI form uses
            // CRLF lines.
            const std::string path =
                ini ? Write(name + ".ini", "[info]\r\nITEMSCOUNT=1\r\nLAYERCOUNT=1\r\n"
                                           "ROWCOUNT=10\r\nCOLCOUNT=20\r\n0=" +
                                               line + "\r\n")
                    : XmlLayout(name + ".xml", {line});
            EXPECT_EQ(ini ? layout->LoadIni(path) : layout->LoadXml(path), c.loads);
            const std::string log = folder.Read("logfile.txt");
            if (c.loads) {
                EXPECT_TRUE(layout->Tile(0).present);
                EXPECT_EQ(layout->Tile(0).type, c.type);
                EXPECT_TRUE(testsupport::LinesWith(log, path.substr(2)).empty()) << log;
            } else {
                EXPECT_EQ(layout->itemCount, 0);
                EXPECT_FALSE(layout->Tile(0).present);
                testsupport::ExpectOneLineEach(
                    log, {{path.substr(2), "tile 0: \"" + line + "\" has a type out of range"}});
            }
        }
    }
    KS50::OpenLog(nullptr);
}

TEST_F(LayoutTest, EveryDemoLayoutLoadsAndTheTwoFormsAgree) {
    const std::string layouts = "::" + std::string(QX_SOURCE_DIR) + "/assets/layouts/";
    // Every demo layout loads with all its items present. Lantern, written in both forms, must
    // give the same name, grid and draw lists.
    for (const char* name :
         {"butterfly", "diamond", "firststeps", "fortress", "lantern", "pyramid"}) {
        SCOPED_TRACE(name);
        Layout_t demo;
        ASSERT_TRUE(demo.LoadXml(layouts + name + ".xml"));
        EXPECT_EQ(demo.presentCount, demo.itemCount);
        EXPECT_GT(demo.itemCount, 0);
    }
    Layout_t xml, ini;
    ASSERT_TRUE(xml.LoadXml(layouts + "lantern.xml"));
    ASSERT_TRUE(ini.LoadIni(layouts + "lantern.ini"));
    EXPECT_EQ(xml.itemCount, 144);
    EXPECT_EQ(ini.layoutName, xml.layoutName);
    EXPECT_TRUE(std::equal(std::begin(xml.grid.cells), std::end(xml.grid.cells),
                           std::begin(ini.grid.cells)));
    EXPECT_EQ(xml.drawLists, ini.drawLists);
}

TEST_F(LayoutTest, ASceneElementLoadsAndDealsItsIniLayout) {
    // 42 entries, all of type 0, give every face in the face list an entry to deal from.
    UseTileset(std::vector<int32_t>(42, 0));
    const std::string ini =
        Write("small.ini", "[info]\r\nLAYOUTNAME=small\r\nITEMSCOUNT=4\r\nLAYERCOUNT=1\r\n"
                           "ROWCOUNT=4\r\nCOLCOUNT=20\r\n0=0;0;0;1;0\r\n1=0;0;4;1;0\r\n"
                           "2=0;0;8;1;0\r\n3=0;0;12;1;0\r\n");
    struct Case {
        const char* what;
        std::string layout;
        int32_t items;
    };
    const Case cases[] = {
        {"an INI layout", ini, 4},
        {"a missing file", "::" + (folder / "none.ini"), 0},
        {"no layout attribute", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiXmlDocument document;
        const std::string attribute = c.layout.empty() ? "" : " layout=\"" + c.layout + "\"";
        document.Parse(("<object id=\"board\" tool=\"key\"" + attribute + "/>").c_str());
        Layout_t board;
        // The object's id and tools are read even when the layout attribute is missing or names a
        // missing file; in those cases the board stays empty.
        board.LoadFromXml(document.RootElement(), "");
        EXPECT_EQ(board.id, "board") << "the object part is read first";
        EXPECT_EQ(board.acceptedTools, std::vector<std::string>{"key"});
        EXPECT_EQ(board.itemCount, c.items);
        EXPECT_EQ(board.presentCount, c.items);
        for (int32_t tile = 0; tile < c.items; ++tile)
            EXPECT_NE(board.Tile(tile).face, 0) << "dealt: tile " << tile;
        // NoMoves is true only for the empty board, so the deal leaves at least one move.
        EXPECT_EQ(board.NoMoves(), c.items == 0) << "a deal that requires a move";
    }
}

namespace {

// Hands out one recording texture per picture name.
std::map<std::string, std::shared_ptr<testsupport::RecordingTexture>>* g_textures = nullptr;

// Each name gets one 51 by 64 texture, made the first time it is asked for; g_textures must point
// at a live map while the makers are installed.
KS50::TTextureRef RecordedTexture(const KS50::KString& name) {
    auto& texture = (*g_textures)[name.CStr()];
    if (!texture) texture = std::make_shared<testsupport::RecordingTexture>(51, 64);
    return texture;
}

// The journal notes each tile just before it is drawn and each layer once it is finished.
struct DrawJournal : LayoutListener {
    void OnBeforeTileDraw(TileCell* tile, Layout_t*) override {
        lines.push_back("tile " + std::to_string(tile->index));
    }
    void OnLayerDrawn(int32_t layer) override { lines.push_back("layer " + std::to_string(layer)); }
    std::vector<std::string> lines;
};

} // namespace

TEST_F(LayoutTest, DrawingWalksTheLayersWithOverlays) {
    std::map<std::string, std::shared_ptr<testsupport::RecordingTexture>> textures;
    g_textures = &textures;
    TImageTextureMakers makers;
    makers.get = &RecordedTexture;
    makers.getWithMask = [](const KS50::KString&, const KS50::KString&) {
        return KS50::TTextureRef();
    };
    SetImageTextureMakers(makers);
    Layout_t::InitStatics();
    UseTileset({0});
    // Loading through the installed makers puts every draw of this picture into textures["face"].
    TTilesets::Current()->entries[0].picture.Load("face");

    DrawJournal journal;
    layout->layoutListener = &journal;
    // Tile 0 is covered by tile 2 on layer 1.
    ASSERT_TRUE(layout->LoadXml(XmlLayout("draw.xml", {"0;0;0;1;0", "0;0;4;1;0", "1;0;1;1;0"}, -1,
                                          R"(layers="2" rows="20" cols="30")")));
    for (int32_t tile = 0; tile < 3; ++tile)
        layout->SetFace(tile, 1);
    layout->layoutAlpha = 0.5f;
    // Layer 0 draws tiles 1 then 0, right to left, and layer 1 draws tile 2. Each of the three
    // face draws carries the layout alpha, 0.5.
    layout->DrawSelf();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"tile 1", "tile 0", "layer 0", "tile 2", "layer 1"}));
    const auto& face = textures["face"]->draws;
    ASSERT_EQ(face.size(), 3u);
    EXPECT_EQ(face[0].alpha, 0.5f);
    EXPECT_TRUE(textures["textures/collgrey"]->draws.empty()) << "grey mode is off";

    // Grey mode draws collgrey only over tile 0, the tile covered by tile 2, and its translation x
    // is tile 0's centre. The selection draws "over" once.
    layout->greyMode = true;
    layout->selected = 1;
    layout->DrawSelf();
    const auto& grey = textures["textures/collgrey"]->draws;
    ASSERT_EQ(grey.size(), 1u) << "only the covered tile";
    EXPECT_EQ(grey[0].transform[2].x, layout->Tile(0).centreX);
    EXPECT_EQ(textures["textures/over"]->draws.size(), 1u) << "the selection";

    layout->visible = false;
    layout->DrawSelf();
    // The face draws rise from 3 to 6 with the grey frame, and the invisible frame adds none.
    EXPECT_EQ(face.size(), 6u);
    // An invisible board reports no hit. Once visible, a hit sets lastHit. A locked board refuses
    // the hit when the third argument is true but not when it is false.
    EXPECT_FALSE(layout->HitTest(60, 100, false));
    layout->visible = true;
    EXPECT_TRUE(layout->HitTest(60, 100, false));
    EXPECT_TRUE(layout->lastHit);
    layout->locked = true;
    EXPECT_FALSE(layout->HitTest(60, 100, true));
    EXPECT_TRUE(layout->HitTest(60, 100, false));

    // The default makers and statics are restored, and the pointer is cleared before the map it
    // points to goes out of scope.
    SetImageTextureMakers(TImageTextureMakers());
    Layout_t::InitStatics();
    g_textures = nullptr;
}
