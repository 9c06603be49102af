// An open pocket drawn for real on Mesa's software OpenGL and read back.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/surfacetexture.h"
#include "game/objects/object.h"
#include "game/scenes/pocket.h"
#include "game/objects/staticimage.h"
#include "game/ui/mybutton.h"
#include "game/ui/uiinfoholder.h"
#include "tests/support/glrendertest.h"
#include "tests/support/stubtexture.h"

namespace {

using KS50::TColor32;

constexpr int32_t kWidth = 480, kHeight = 320;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                   kBlack = 0xFF000000u;

KS50::TTextureRef Solid(int32_t side, uint32_t colour) {
    auto surface = testsupport::BlankSurface(side, side);
    std::vector<TColor32> pixels(size_t(side) * side, TColor32(colour));
    EXPECT_TRUE(surface->GetData()->SetPixels(side, side, pixels.data()));
    return surface;
}

class PocketGl : public testsupport::GlRenderTest {
protected:
    PocketGl() : GlRenderTest("pocket", kWidth, kHeight) {}
};

TEST_F(PocketGl, AnOpenPocketClipsItsObjectsAndDrawsItsBackAndCloseButtonOverThem) {
    // The close button is made by the first pocket from the interface record.
    TPocket::FreeCloseButton();
    InterfaceInfo.LoadFile(
        KS50::KString("::" QX_SOURCE_DIR "/tests/fixtures/scenes/closepocket.xml"));
    TRoom room;
    room.LoadFromFile("::" QX_SOURCE_DIR "/tests/fixtures/scenes/pocketdraw.xml");
    ASSERT_EQ(room.pockets.size(), 1u);
    TPocket& pocket = *room.pockets[0];
    const KS50::TTextureRef red = Solid(100, kRed);
    room.AfterLoad();
    for (const auto& object : pocket.objects)
        object->image->SetTexture(red);
    pocket.pocketWidth = pocket.pocketHeight = 100; // the largest object, now that it has one
    pocket.back.SetTexture(Solid(40, kGreen));
    TMyButton* close = TPocket::CloseButton();
    ASSERT_NE(close, nullptr);
    // The first record of the name counts: the fixture's, unless the game's
    // own descriptions were loaded before in this process.
    const int32_t side = close->GetWidth();
    ASSERT_GT(side, 4);
    ASSERT_EQ(close->GetHeight(), side);
    close->m_image.SetTexture(Solid(side, kBlue));
    // Over the back picture's corner (it ends at 297, 229) and the pocket's
    // corner (it starts at 279, 209), clear of the points tested below.
    const int32_t left = 270, top = 222;
    close->SetPosition(left, top);
    room.OnObjectUsed(room.objects[1].get());
    ASSERT_EQ(room.openPocket, &pocket);

    const std::vector<uint32_t> frame = Frame([&] { pocket.Draw(); });
    EXPECT_EQ(At(frame, 340, 290), kRed) << "inside the pocket";
    EXPECT_EQ(At(frame, 370, 250), kRed) << "the right object up to the edge";
    EXPECT_EQ(At(frame, 400, 250), kBlack) << "the right object beyond the edge";
    EXPECT_EQ(At(frame, 285, 215), kGreen) << "the back picture over the objects";
    EXPECT_EQ(At(frame, 260, 192), kGreen) << "the back picture outside the rectangle";
    EXPECT_EQ(At(frame, left + 2, top + 2), kBlue) << "the close button over the back picture";
    const int32_t right = left + side, bottom = top + side;
    EXPECT_EQ(At(frame, right - 3, bottom - 3), kBlue) << "the close button over the objects";
    EXPECT_EQ(At(frame, right + 2, bottom + 2), kRed) << "the object beside the close button";
    TPocket::FreeCloseButton();
}

} // namespace
