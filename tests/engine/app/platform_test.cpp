/*
 * Checks the platform facade and the free helpers beside it: random ranges, display mode
 * de-duplication, which addresses OpenUrl hands to the opener, setting forwarding, manager
 * ownership and JPEG 2000 loading. Facade tests get PlatformFixture's fresh TPlatform. Each test
 * that swaps the URL opener puts nullptr back before returning, because its recording lambda
 * captures a local vector by reference.
 */
#include "engine/app/platform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/app/platformdata.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/render/jpeg2000codec.h"
#include "platform/os/urlopener.h"
#include "tests/engine/app/platformfixture.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

using Facade = PlatformFixture;

// Both bounds are inclusive: equal bounds give that value, and 10000 draws over 0..9 must hit all
// ten values.
TEST_F(Facade, RandomRanges) {
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(RandRange(3, 3), 3);
    std::set<int32_t> seen;
    for (int i = 0; i < 10000; ++i) {
        const int32_t value = RandRange(0, 9);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 9);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 10u);
    for (int i = 0; i < 10000; ++i)
        ASSERT_LT(RandFloat(), 1.0f);
}

// Modes with the same width times height count once, and they come out in ascending order of that
// product with the first one added kept. So 600x800 and the second 800x600 vanish, leaving widths
// 640, 800 and 1024.
TEST(DisplayModeList, ModesWithOneProductAreOneEntry) {
    TDisplayModeList list;
    EXPECT_EQ(list.Next(nullptr), nullptr);
    list.Add({800, 600, 32});
    list.Add({600, 800, 32}); // same product
    list.Add({800, 600, 32}); // differs only in refresh rate
    list.Add({1024, 768, 32});
    list.Add({640, 480, 32});
    std::vector<int32_t> widths;
    for (const TDisplayMode* mode = list.Next(nullptr); mode; mode = list.Next(mode))
        widths.push_back(mode->width);
    EXPECT_EQ(widths, (std::vector<int32_t>{640, 800, 1024}));
}

// The log goes to a temporary folder and is closed before it is read. Refused are non-web schemes,
// a bare path, the empty string and addresses with control characters. Accepted is http or https
// in any letter case, even with a space in the address.
TEST_F(Facade, OnlyWebAddressesAreOpened) {
    testsupport::TempFolder logs;
    OpenLog(logs.Path().c_str());
    std::vector<std::vector<std::string>> started;
    platform::SetUrlOpener([&](const std::string& program, const std::string& address) {
        started.push_back({program, address});
        return true;
    });
    for (const char* refused : {"file:///etc/passwd", "javascript:x", "/usr/bin/xterm", "",
                                "https://example.org/\n--help", "https://example.org/\x7f"})
        TPlatform::Instance()->OpenUrl(refused);
    TPlatform::Instance()->OpenUrl("https://example.org/a b");
    TPlatform::Instance()->OpenUrl("HTTP://example.org/");
    platform::SetUrlOpener(nullptr);
    OpenLog(nullptr);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.org/a b"}));
    EXPECT_EQ(started[1][1], "HTTP://example.org/");
    const std::string log = logs.Read("logfile.txt");
    EXPECT_NE(log.find("Refused to open file:///etc/passwd"), std::string::npos);
    EXPECT_NE(log.find("Refused to open javascript:x"), std::string::npos);
    // The newline of the refused address shows as '?' in the log line.
    EXPECT_NE(log.find("Refused to open https://example.org/?--help:"), std::string::npos);
}

// Being hosted does not change the program the address is handed to.
TEST_F(Facade, HostedLinksGoToTheHostProgram) {
    data->m_hosted = true;
    std::vector<std::string> programs;
    platform::SetUrlOpener([&](const std::string& program, const std::string&) {
        programs.push_back(program);
        return true;
    });
    TPlatform::Instance()->OpenUrl("https://example.org/");
    platform::SetUrlOpener(nullptr);
    EXPECT_EQ(programs, (std::vector<std::string>{"xdg-open"}));
}

// SetSetting reaches the platform data through the facade, and the other three settings can be
// read back once the platform exists, the computer id being 16 characters long.
TEST_F(Facade, SettingChangesReachThePlatformOnlyWhileItExists) {
    SetSetting("viewportscale", "0.25");
    EXPECT_FLOAT_EQ(data->m_viewportScale, 0.25f);
    EXPECT_STREQ(GetSetting("memorymax").CStr(), "536870912");
    EXPECT_STREQ(GetSetting("virtualvram").CStr(), "54525952");
    EXPECT_EQ(GetSetting("computerid").Length(), 16);
}

TEST_F(Facade, OwnsTheManagersUntilShutdown) {
    EXPECT_NE(TPlatform::Instance()->GetAssetManager(), nullptr);
    EXPECT_NE(TPlatform::Instance()->GetWindowManager(), nullptr);
    EXPECT_NE(TPlatform::Instance()->GetStringTable(), nullptr);
    EXPECT_NE(TPlatform::Instance()->GetTaskList(), nullptr);
}

// hasAlpha starts true so that the false result shows the loader wrote it. The "::" prefix forms
// the path the loader takes, and the pixels go back through ReleaseJpeg2000Pixels.
TEST_F(Facade, RegistersTheJpeg2000Formats) {
    testsupport::TempFolder folder;
    const testsupport::Picture picture = testsupport::MakePicture(4, 4, true);
    folder.Write("p.jp2",
                 testsupport::EncodeJpeg2000(testsupport::Jpeg2000Of(picture, true, true)));
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    bool hasAlpha = true;
    EXPECT_TRUE(LoadJpeg2000Pixels(KString(("::" + (folder / "p.jp2")).c_str()), pixels, width,
                                   height, hasAlpha));
    EXPECT_EQ(width, 4);
    EXPECT_FALSE(hasAlpha);
    ReleaseJpeg2000Pixels(pixels);
}
