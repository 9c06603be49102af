// The game program shows a picture from its assets folder in a real frame.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/childprocess.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/tempfolder.h"

// Two temporary folders: work is the child's working folder holding the assets, and data takes its
// XDG data and runtime files.
TEST(PictureEndToEnd, APictureFromTheAssetsFolderShowsInAFrame) {
    testsupport::TempFolder work, data;
    testsupport::Picture picture{8, 8, {}};
    // Bytes are stored blue, green, red, alpha: pixel (x, y) is blue 200, green y*30, red x*30,
    // the colours the probe expects.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            picture.bgra.insert(picture.bgra.end(), {200, static_cast<uint8_t>(y * 30),
                                                     static_cast<uint8_t>(x * 30), 255});
    work.Write("assets/textures/probe.png", testsupport::EncodePng(picture));
    // The child's data and runtime folders point into data rather than the user's own.
    testsupport::ChildProcess probe(
        QX_PICTURE_PROBE, {"-wd=" + work.Path()},
        {"XDG_DATA_HOME=" + data.Path(), "XDG_RUNTIME_DIR=" + data.Path()});
    // None of the probe's 64 pixels may differ.
    EXPECT_EQ(probe.ReadLine(20000), "wrong 0");
    EXPECT_EQ(probe.Wait(20000), 0);
}
