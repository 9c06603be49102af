/*
 * Tests how the platform builds a cursor from a texture. CountingTexture hands out a fixed 2 by 2
 * block of pixels and counts its locks, so a test sees each time the platform reads the picture:
 * once when the cursor is set, and once more when a forced device cycle shows the remembered
 * cursor again. A plain stub texture gives no pixels and must leave an error in the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/platform.h"
#include "engine/app/run.h"
#include "engine/base/log.h"
#include "tests/engine/app/platformfixture.h"
#include "tests/support/tempfolder.h"
#include "tests/support/stubtexture.h"

using namespace KS50;

namespace {

// A 2 by 2 picture that counts how often its pixels are taken.
class CountingTexture : public testsupport::StubTexture {
public:
    int32_t GetWidth() const override { return 2; }
    int32_t GetHeight() const override { return 2; }
    bool Lock(TColor32*& pixels, int32_t& pitch, int32_t) override {
        ++locks;
        pixels = m_pixels;
        // Pitch counts pixels, the same as the width here, so the rows sit back to back in
        // m_pixels.
        pitch = 2;
        return true;
    }
    int locks = 0;

private:
    TColor32 m_pixels[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu};
};

} // namespace

using Cursor = PlatformFixture;

TEST_F(Cursor, TexturePictureIsKeptAndShownAgainAfterAReset) {
    platform::FrameLayer::Get().SetCallbacks(FrameCallbacksFor(*data));
    TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
    auto texture = std::make_shared<CountingTexture>();
    TPlatform::Instance()->SetCursor(texture, 1, 1);
    EXPECT_EQ(texture->locks, 1);
    EXPECT_EQ(data->m_cursorTexture, texture);
    platform::FrameLayer::Get().ForceDeviceCycle();
    EXPECT_EQ(texture->locks, 2) << "the reset shows the remembered cursor again";
    TPlatform::Instance()->SetCursor(nullptr, 0, 0);
    EXPECT_EQ(data->m_cursorTexture, nullptr);
    platform::FrameLayer::Get().SetCallbacks({});
}

TEST_F(Cursor, TextureWithoutPixelsIsLogged) {
    testsupport::TempFolder logs;
    OpenLog(logs.Path().c_str());
    TPlatform::Instance()->SetCursor(std::make_shared<testsupport::StubTexture>(), 0, 0);
    OpenLog(nullptr);
    EXPECT_NE(logs.Read("logfile.txt").find("ERROR setting cursor: Cursor surface null."),
              std::string::npos);
}
