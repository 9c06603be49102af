// The variants' demo levels, dealt from their own tilesets and played to the
// end by clicking the tiles of the first available move, dealing again when
// none is left.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/crtrandom.h"
#include "game/layout/layoutvariants.h"
#include "game/layout/tilesets.h"
#include "tests/support/tempfolder.h"

namespace {

// One test case: a layout file under assets/layouts, a tileset named without ".xml" under
// assets/tilesets, and a factory for the variant that plays it.
struct Demo {
    const char* layout;
    const char* tileset;
    std::function<std::unique_ptr<Layout_t>()> make;
};

// Fits Demo::make by building a default Variant and handing it back as the base Layout_t.
template <typename Variant> std::unique_ptr<Layout_t> Make() {
    return std::make_unique<Variant>();
}

class LayoutVariantDemos : public testing::TestWithParam<Demo> {
protected:
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void SetUp() override {
        TImageTextureMakers makers;
        // Every picture request, with or without a mask, gets an empty texture reference, so the
        // demos load without images.
        makers.get = [](const KS50::KString&) { return KS50::TTextureRef(); };
        makers.getWithMask = [](const KS50::KString&, const KS50::KString&) {
            return KS50::TTextureRef();
        };
        SetImageTextureMakers(makers);
    }
    // Frees the loaded tilesets and restores default makers, so each parameter starts with an
    // empty catalogue.
    void TearDown() override {
        TTilesets::FreeAll();
        SetImageTextureMakers(TImageTextureMakers());
    }

    const std::string assets = "::" + std::string(QX_SOURCE_DIR) + "/assets/";
    testsupport::TempFolder folder;
};

// Hovers the centre of the tile's screen rectangle, e.g. x 100 and width 40 give x 120. It
// requires the hover to be taken and to make this tile the candidate, then clicks at the same
// point. A failed ASSERT here returns only from this helper, so the caller goes on with its next
// click.
void ClickTile(Layout_t& layout, int32_t tile) {
    const TileCell& t = layout.Tile(tile);
    const TileScreenRect& rect = Layout_t::ScreenRect(t.layer, t.row, t.column);
    ASSERT_TRUE(layout.OnHover(rect.x + rect.width / 2, rect.y + rect.height / 2));
    ASSERT_EQ(layout.candidate, tile);
    layout.OnClick(rect.x + rect.width / 2, rect.y + rect.height / 2, nullptr);
}

TEST_P(LayoutVariantDemos, TheDemoLevelIsDealtAndCleared) {
    const Demo& demo = GetParam();
    // A one-entry catalogue pointing at the demo's tileset in the source assets. Index 0 below is
    // therefore that tileset.
    folder.Write("tilesets.xml", "<tilesets><tileset path=\"" + assets + "tilesets/" +
                                     demo.tileset + ".xml\" name=\"t\"/></tilesets>");
    TTilesets::Load("::" + (folder / "tilesets.xml"));
    TTilesets::SelectIndex(0);
    ASSERT_NE(TTilesets::Current(), nullptr);
    std::unique_ptr<Layout_t> layout = demo.make();
    ASSERT_TRUE(layout->LoadXml(assets + "layouts/" + demo.layout));
    // The tile count taken before dealing caps the number of moves. Each move must remove at least
    // its last tile, so the loop cannot run forever.
    const int32_t tiles = layout->presentCount;
    // Crossed lines can run into a dead end that no deal mends (the last
    // tiles lie so that no two of their lines cross); this seed clears every
    // demo.
    KS50::SeedRand(5);
    layout->Deal(true);
    // Every dealt face must have an entry in the current tileset.
    for (int32_t tile = 0; tile < layout->itemCount; ++tile)
        EXPECT_NE(layout->EntryOfFace(layout->Tile(tile).face), nullptr) << tile;
    int32_t moves = 0, deals = 0;
    while (!layout->IsCleared() && moves < tiles && deals < 50) {
        // With no move left, the layout is dealt again, up to 50 times in all.
        if (layout->pairs.empty()) {
            layout->Deal(true);
            ++deals;
            continue;
        }
        // Every tile of the move in turn: one, two or four of them.
        const std::vector<std::pair<int32_t, int32_t>> move = layout->pairs.front();
        int32_t last = -1;
        // A negative index marks an unused slot: {{3, -1}} clicks tile 3 only. last keeps the tile
        // clicked most recently.
        for (const auto& [first, second] : move)
            for (int32_t tile : {first, second})
                if (tile >= 0) ClickTile(*layout, last = tile);
        ASSERT_FALSE(layout->Tile(last).present) << "move " << moves;
        ++moves;
    }
    EXPECT_TRUE(layout->IsCleared());
    EXPECT_EQ(layout->presentCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, LayoutVariantDemos,
    testing::Values(Demo{"gates.xml", "logic", Make<LayoutLogicPair_t>},
                    Demo{"cardtable.xml", "cards", Make<LayoutSolitare3_t>},
                    Demo{"numberbridge.xml", "numbers", Make<LayoutFindNumber_t>},
                    Demo{"hourglass.xml", "classic", Make<LayoutOneMinute_t>},
                    Demo{"gallery.xml", "classic", Make<LayoutBottomRemoveBuyOne_t>},
                    Demo{"crossroads.xml", "classic", Make<LayoutCrossedLines_t>}),
    [](const testing::TestParamInfo<Demo>& info) {
        // The test name is the layout file name up to its first dot: "gates.xml" becomes "gates".
        const std::string file = info.param.layout;
        return file.substr(0, file.find('.'));
    });

} // namespace
