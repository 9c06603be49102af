/*
 * Tests the tileset catalogue. TTilesets::Load reads a catalogue XML that lists tileset files and
 * parses each one into TileInfo entries, looking up only preview pictures at that point. Selecting
 * a tileset by index or by name makes it current and loads its entry pictures the first time only;
 * an index outside the catalogue is logged and leaves the selection as it was. The first fixture
 * records every picture lookup in g_lookups through stub texture makers. The second fixture writes
 * real PNG files and checks that selecting a tileset packs its faces and the overlay textures onto
 * one atlas page.
 */
#include "game/layout/tilesets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assethooks.h"
#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"
#include "engine/files/assetfolders.h"
#include "engine/render/proxytexture.h"
#include "tests/engine/files/filetree.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/tempfolder.h"

using KS50::KString;
using KS50::TTextureRef;

namespace {

// Names passed to the fixture's get maker, in call order. SetUp clears it, and tests clear it
// again to look only at later lookups.
std::vector<std::string> g_lookups; // bare-name lookups of the pictures

class TilesetsTest : public testing::Test {
protected:
    void SetUp() override {
        g_lookups.clear();
        TImageTextureMakers makers;
        // Each lookup is recorded and answered with an empty texture, so no test here depends on a
        // real picture.
        makers.get = [](const KString& name) {
            g_lookups.emplace_back(name.CStr());
            return TTextureRef();
        };
        makers.getWithMask = [](const KString&, const KString&) { return TTextureRef(); };
        SetImageTextureMakers(makers);
    }
    // Frees the tilesets and restores default makers, so the next test starts with an empty
    // catalogue and without the recording lambda.
    void TearDown() override {
        TTilesets::FreeAll();
        SetImageTextureMakers(TImageTextureMakers());
    }
    // A native path the engine's files open.
    std::string Write(const std::string& name, const std::string& content) const {
        // Returns the written file's path with the "::" prefix, e.g. "::<temp folder>/a.xml".
        folder.Write(name, content);
        return "::" + (folder / name);
    }
    // A catalogue of three tilesets: "a" with two entries, "b" from a missing
    // file, and a second "a" with one entry.
    void LoadCatalogue() {
        // Entry order matters to the tests: index 0 is "a" with two tiles, index 1 is "b" whose
        // file is never written, and index 2 is a second "a" with one tile.
        const std::string a = Write("a.xml", R"(<tileset>
            <tile group="1" type="0" mast="3" sprite="t/one"/>
            <tile type="6" sprite="t/gem"/></tileset>)");
        const std::string a2 = Write("a2.xml", R"(<tileset><tile sprite="t/other"/></tileset>)");
        TTilesets::Load(Write("tilesets.xml", "<tilesets><tileset path=\"" + a +
                                                  "\" name=\"a\" preview=\"p/a\"/>"
                                                  "<tileset path=\"::" +
                                                  (folder / "missing.xml") +
                                                  "\" name=\"b\"/>"
                                                  "<tileset path=\"" +
                                                  a2 + "\" name=\"a\"/></tilesets>"));
    }

    testsupport::TempFolder folder;
};

} // namespace

// Only the first entry has a preview, so loading looks up "p/a" and none of the tile sprites.
TEST_F(TilesetsTest, LoadReadsEveryTilesetButNoEntryPicture) {
    LoadCatalogue();
    const std::vector<Tileset>& all = TTilesets::All();
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(all[0].entries.size(), 2u);
    EXPECT_EQ(all[0].entries[0].group, 1);
    EXPECT_EQ(all[0].entries[0].mast, 3);
    EXPECT_EQ(all[0].entries[0].sprite, "t/one");
    EXPECT_EQ(all[0].entries[1].type, 6);
    EXPECT_EQ(all[0].entries[1].group, 0);
    EXPECT_TRUE(all[1].entries.empty()) << "a missing file gives no entries";
    EXPECT_EQ(all[1].name, "b");
    EXPECT_FALSE(all[0].picturesLoaded);
    EXPECT_EQ(g_lookups, std::vector<std::string>{"p/a"}) << "only the preview";
}

// Index 0 loads "t/one" and "t/gem", and index 2 adds "t/other". Returning to 0 adds nothing,
// because its pictures are already marked loaded.
TEST_F(TilesetsTest, SelectingLoadsPicturesOnce) {
    LoadCatalogue();
    g_lookups.clear();
    TTilesets::SelectIndex(0);
    EXPECT_EQ(g_lookups, (std::vector<std::string>{"t/one", "t/gem"}));
    EXPECT_TRUE(TTilesets::Current()->picturesLoaded);
    TTilesets::SelectIndex(2);
    TTilesets::SelectIndex(0);
    EXPECT_EQ(g_lookups, (std::vector<std::string>{"t/one", "t/gem", "t/other"}));
    EXPECT_EQ(TTilesets::CurrentIndex(), 0);
}

// Name lookup is case sensitive ("A" misses) and returns the first of the two "a" entries. An
// unknown name leaves index 1 current.
TEST_F(TilesetsTest, SelectionByNameTakesTheFirstAndKeepsTheCurrentOnAMiss) {
    LoadCatalogue();
    EXPECT_EQ(TTilesets::FindByName("a"), &TTilesets::All()[0]);
    EXPECT_EQ(TTilesets::FindByName("A"), nullptr);
    TTilesets::SelectByName("b");
    EXPECT_EQ(TTilesets::CurrentIndex(), 1);
    TTilesets::SelectByName("nosuch");
    EXPECT_EQ(TTilesets::CurrentIndex(), 1);
    TTilesets::SelectByName("a");
    EXPECT_EQ(TTilesets::CurrentIndex(), 0);
}

TEST_F(TilesetsTest, AnIndexOutsideTheCatalogueChangesNothing) {
    // Opens the log so the rejected selections can be counted afterwards.
    KS50::OpenLog(folder.Path().c_str());
    // Runs before Load, so the catalogue is still empty and there is no current tileset.
    TTilesets::SelectIndex(0);
    EXPECT_EQ(TTilesets::Current(), nullptr) << "an empty catalogue";
    LoadCatalogue();
    TTilesets::SelectIndex(1);
    // With three entries, 3 and -1 both fall outside the catalogue, so index 1 stays current.
    TTilesets::SelectIndex(3);
    TTilesets::SelectIndex(-1);
    EXPECT_EQ(TTilesets::CurrentIndex(), 1);
    KS50::OpenLog(nullptr);
    const std::string log = folder.Read("logfile.txt");
    size_t lines = 0;
    // Counts occurrences of the text, moving one character past each hit. The three lines expected
    // are the selections at 0 on the empty catalogue, at 3 and at -1.
    for (size_t at = 0; (at = log.find("TTilesets::SelectIndex", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 3u);
}

namespace {

// Real picture files in an "assets" folder, an asset cache and the engine's
// own texture makers.
class TilesetAtlasTest : public FileTreeTest {
protected:
    void SetUp() override {
        // Writes four 58 by 69 pictures, then a tileset using two of them and a catalogue that
        // names the tileset by a path relative to the asset folder.
        FileTreeTest::SetUp();
        for (const char* name : {"textures/over", "textures/collgrey", "t/one", "t/two"})
            Write(std::string("assets/") + name + ".png",
                  testsupport::EncodePng(testsupport::MakePicture(58, 69, false)));
        Write("assets/t.xml", R"(<tileset><tile sprite="t/one"/><tile sprite="t/two"/></tileset>)");
        Write("assets/tilesets.xml", R"(<tilesets><tileset path="t.xml" name="t"/></tilesets>)");
        // Registers the files under "assets" so that the bare names used below resolve to them.
        KS50::ScanAssetFolder("assets", "");
        // No platform here: a device hook left by an earlier one would end
        // the atlas's wait for its build.
        KS50::SetAssetHooks({});
    }
    void TearDown() override {
        TTilesets::FreeAll();
        FileTreeTest::TearDown();
    }

    // Returns the page texture behind an atlas proxy, or an empty reference for an empty or
    // non-proxy texture. Equal pages mean the pictures were packed together.
    static TTextureRef PageOf(const TTextureRef& texture) {
        if (!texture || !texture->IsA(KS50::TProxyTexture::ClassId())) return TTextureRef();
        return static_cast<KS50::TProxyTexture&>(*texture).GetTarget();
    }

    KS50::TAssetManager manager;
};

} // namespace

// Both faces and the two overlay textures resolve to proxies on the same page, and an overlay
// keeps its own 58 by 69 size rather than the page's.
TEST_F(TilesetAtlasTest, TheFacesAndTheOverlaysShareOnePage) {
    TTilesets::Load("tilesets.xml");
    TTilesets::SelectIndex(0);
    Tileset& tileset = *TTilesets::Current();
    ASSERT_TRUE(tileset.atlas);
    EXPECT_EQ(tileset.atlas->GetLoadState(), KS50::kAssetLoaded);
    const TTextureRef page = PageOf(tileset.entries[0].picture.GetTexture());
    ASSERT_TRUE(page);
    EXPECT_EQ(PageOf(tileset.entries[1].picture.GetTexture()), page);
    StaticImage over, grey;
    over.Load("textures/over");
    grey.Load("textures/collgrey");
    EXPECT_EQ(PageOf(over.GetTexture()), page);
    EXPECT_EQ(PageOf(grey.GetTexture()), page);
    EXPECT_EQ(over.GetWidth(), 58);
    EXPECT_EQ(over.GetHeight(), 69);

    // Selected again, the tileset keeps the atlas it packed.
    const KS50::TTextureAtlasRef atlas = tileset.atlas;
    // Selecting the tileset again must reuse the atlas it already built, not pack a new one.
    TTilesets::SelectIndex(0);
    EXPECT_EQ(TTilesets::Current()->atlas, atlas);
}
