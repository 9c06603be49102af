/*
 * Checks how the image widget places its picture. In draw mode 1 the picture is scaled by one
 * factor on both axes to fit the widget, then centred. Any other mode draws it at scale 1 from the
 * widget's top-left corner. A widget built from a record whose picture cannot be found keeps its
 * zero width and draws nothing.
 */
#include "game/ui/myimage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/uielements.h"
#include "tests/game/ui/drawrecords.h"

using uitest::Give;
using uitest::Placed;
using uitest::Where;

// The widget sits at (10, 20). In the first case a 200x100 picture in 100x100 takes min(100/200,
// 100/100) = 0.5, so it becomes 100x50 at y = 20 + (100 - 50) / 2 = 45. In the third, 25x25 in
// 100x50 takes min(4, 2) = 2, so it becomes 50x50 at x = 10 + (100 - 50) / 2 = 35.
TEST(MyImageTest, FitsKeepingProportionsOrDrawsUnscaled) {
    const struct {
        int mode, w, h, tw, th;
        float scale;
        Placed at;
    } cases[] = {
        {1, 100, 100, 200, 100, 0.5f, {10, 45}}, // twice as wide: halved, centred vertically
        {1, 100, 100, 50, 100, 1.0f, {35, 20}},  // tall: height fits
        {1, 100, 50, 25, 25, 2.0f, {35, 20}},    // small: grows
        {0, 100, 100, 200, 100, 1.0f, {10, 20}}, // other modes: unscaled at the corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.tw << "x" << c.th);
        TMyImage image;
        image.SetGeometry(10, 20, c.w, c.h);
        image.m_drawMode = c.mode;
        auto picture = Give(image.m_picture, c.tw, c.th);
        image.DrawSelf();
        ASSERT_EQ(picture->draws.size(), 1u);
        EXPECT_EQ(image.m_picture.scaleX, c.scale);
        EXPECT_EQ(image.m_picture.scaleY, c.scale);
        EXPECT_EQ(Where(picture->draws[0]), c.at);
    }
}

TEST(MyImageTest, ARecordWithoutSizeTakesThePicturesAndAMissingPictureStaysEmpty) {
    TUIMyImage record;
    record.image = "nothing here";
    record.x = 3;
    // A zero width asks for the picture's width, and with no picture the width stays 0; the given
    // height of 12 is kept as it is.
    record.width = 0;
    record.height = 12;
    record.drawMode = 1;
    std::unique_ptr<TMyImage> image(TMyImage::Create(record, nullptr));
    EXPECT_EQ(image->GetWidth(), 0);
    EXPECT_EQ(image->GetHeight(), 12);
    EXPECT_EQ(image->GetKind(), 7);
    EXPECT_EQ(image->m_hoverCursor, "handspot");
    image->DrawSelf(); // no picture: nothing to fit, nothing drawn
    EXPECT_EQ(image->m_fitOffsetX, 0);
}
