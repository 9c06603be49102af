// The 16-tile demo layout drawn for real on Mesa's software OpenGL and read
// back: every tile shows its own picture where the screen table puts it, and
// the upper layer covers the lower one.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/surfacetexture.h"
#include "game/layout/layout.h"
#include "game/layout/tilesets.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr int32_t kTileWidth = 51, kTileHeight = 64;
constexpr int32_t kTiles = 16;

// An opaque colour of its own for each face.
uint32_t FaceColor(int32_t face) {
    return 0xFF000000u | static_cast<uint32_t>(face * 15) << 16 |
           static_cast<uint32_t>(250 - face * 12) << 8 | static_cast<uint32_t>(60 + face * 9);
}

// The tile whose picture is drawn last over each pixel, from the pictures'
// rectangles in drawing order; -1 where none is.
std::vector<int32_t> ExpectedOwners(Layout_t& layout) {
    std::vector<int32_t> owners(static_cast<size_t>(kWidth) * kHeight, -1);
    for (const auto& list : layout.drawLists)
        for (int32_t tile : list) {
            const TileCell& t = layout.Tile(tile);
            const float left = t.centreX - kTileWidth / 2.0f, top = t.centreY - kTileHeight / 2.0f;
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x)
                    if (x + 0.5f >= left && x + 0.5f < left + kTileWidth && y + 0.5f >= top &&
                        y + 0.5f < top + kTileHeight)
                        owners[static_cast<size_t>(y) * kWidth + x] = tile;
        }
    return owners;
}

// Away from every edge of its picture: the owner of the whole 5 by 5 block.
bool Inside(const std::vector<int32_t>& owners, int32_t x, int32_t y) {
    const int32_t owner = owners[static_cast<size_t>(y) * kWidth + x];
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) return false;
            if (owners[static_cast<size_t>(ny) * kWidth + nx] != owner) return false;
        }
    return true;
}

class LayoutGl : public testsupport::GlRenderTest {
protected:
    LayoutGl() : GlRenderTest("layout", kWidth, kHeight) {}
    void TearDown() override {
        TTilesets::FreeAll();
        GlRenderTest::TearDown();
    }
};

TEST_F(LayoutGl, TheDemoLayoutShowsEachTileInItsPlaceAndLayersCover) {
    Layout_t::InitStatics();
    Tileset& tileset = TTilesets::All().emplace_back();
    for (int32_t face = 1; face <= kTiles; ++face) {
        std::vector<KS50::TColor32> pixels(kTileWidth * kTileHeight, FaceColor(face));
        auto surface = testsupport::BlankSurface(kTileWidth, kTileHeight);
        ASSERT_TRUE(surface->GetData()->SetPixels(kTileWidth, kTileHeight, pixels.data()));
        tileset.entries.emplace_back().picture.SetTexture(surface);
    }
    tileset.picturesLoaded = true;
    TTilesets::SelectIndex(0);

    auto board = std::make_unique<Layout_t>();
    Layout_t& layout = *board;
    ASSERT_TRUE(
        layout.LoadXml("::" + std::string(QX_SOURCE_DIR) + "/assets/layouts/firststeps.xml"));
    ASSERT_EQ(layout.itemCount, kTiles);
    for (int32_t tile = 0; tile < kTiles; ++tile)
        layout.SetFace(tile, tile + 1);
    const std::vector<uint32_t> frame = Frame([&layout] { layout.DrawSelf(); });
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight);

    const std::vector<int32_t> owners = ExpectedOwners(layout);
    std::vector<int32_t> shown(kTiles, 0), wrong(kTiles, 0);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const int32_t owner = owners[static_cast<size_t>(y) * kWidth + x];
            if (owner < 0 || !Inside(owners, x, y)) continue;
            ++shown[static_cast<size_t>(owner)];
            if (frame[static_cast<size_t>(y) * kWidth + x] != FaceColor(owner + 1))
                ++wrong[static_cast<size_t>(owner)];
        }
    // The middle tiles of layer 0, 5 and 6, lie wholly under layer 1.
    for (int32_t tile = 0; tile < kTiles; ++tile) {
        SCOPED_TRACE(tile);
        if (tile == 5 || tile == 6)
            EXPECT_EQ(shown[static_cast<size_t>(tile)], 0);
        else
            EXPECT_GT(shown[static_cast<size_t>(tile)], 100) << "the tile shows";
        EXPECT_EQ(wrong[static_cast<size_t>(tile)], 0);
    }
    EXPECT_EQ(At(frame, 10, 10), 0xFF000000u) << "nothing drawn away from the tiles";

    // Tile 12, on layer 1, covers the middle of the lower tile 1's picture.
    const TileCell& upper = layout.Tile(12);
    const TileCell& lower = layout.Tile(1);
    ASSERT_EQ(upper.layer, 1);
    ASSERT_EQ(lower.layer, 0);
    const int32_t x = static_cast<int32_t>(upper.centreX), y = static_cast<int32_t>(upper.centreY);
    ASSERT_LT(std::fabs(x - lower.centreX), kTileWidth / 2.0f);
    ASSERT_LT(std::fabs(y - lower.centreY), kTileHeight / 2.0f);
    EXPECT_EQ(At(frame, x, y), FaceColor(13));
    // The pictures go while the device is still there.
    board.reset();
}

} // namespace
