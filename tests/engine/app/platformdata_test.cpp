/*
 * Tests TPlatformData and the functions around it without a running platform: instance names,
 * letterbox offsets, reactions to setting changes, the specs report, the working folder switch and
 * device acceptance. Most tests build the data from an empty command line. Settings and user
 * folders are process-wide, so a test that changes the user folders sets them back. The last test
 * needs a real window and OpenGL device.
 */
#include "engine/app/platformdata.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"
#include "platform/frame/framelayer.h"
#include "platform/os/currentfolder.h"
#include "tests/support/gldriver.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

// Slashes, backslashes and the colon are dropped and letters lowered, while spaces, '~' and '.'
// stay.
TEST(PlatformData, InstanceNameDropsSeparatorsAndCase) {
    EXPECT_STREQ(InstanceNameOf("/Games/Tiles 1/TILES").CStr(), "gamestiles 1tiles");
    EXPECT_STREQ(InstanceNameOf("C:\\GAMES\\TILES~1\\TILES.EXE").CStr(), "cgamestiles~1tiles.exe");
}

// The offset is half the extra back buffer width: (1366 - 1024) / 2 = 171, with no vertical offset
// since the heights match. A back buffer narrower than the requested size gives (0, 0), not a
// negative offset.
TEST(PlatformData, LetterboxOffsetIsHalfTheWidening) {
    TPlatformData data("", 0, true);
    data.m_requestedWidth = 1024, data.m_requestedHeight = 768;
    data.m_backBufferWidth = 1366, data.m_backBufferHeight = 768;
    EXPECT_EQ(data.GetLetterboxOffset(), std::make_pair(171, 0));
    data.m_backBufferWidth = 800;
    EXPECT_EQ(data.GetLetterboxOffset(), std::make_pair(0, 0));
}

TEST(PlatformData, SettingReactions) {
    TPlatformData data("", 0, true);
    data.OnSettingChanged("viewportscale", "0.5");
    EXPECT_FLOAT_EQ(data.m_viewportScale, 0.5f);
    data.OnSettingChanged("ViewportScale", "2"); // keys are case-sensitive
    EXPECT_FLOAT_EQ(data.m_viewportScale, 0.5f);

    // Whatever value it is given, getspecs replaces what the specs setting held with an XML report
    // whose root element is specs.
    SetSetting("specs", "old");
    data.OnSettingChanged("getspecs", "anything");
    TiXmlDocument report;
    report.Parse(GetSetting("specs").CStr());
    ASSERT_FALSE(report.Error());
    ASSERT_NE(report.RootElement(), nullptr);
    EXPECT_STREQ(report.RootElement()->Value(), "specs");
}

// Under OpenGL, enabling collection logs one error about creating the resource manager query, and
// dumping and stopping must log no second one.
TEST(PlatformData, ResourceStatisticsSayOpenGLHasNone) {
    testsupport::TempFolder logs;
    OpenLog(logs.Path().c_str());
    TPlatformData data("", 0, true);
    data.OnSettingChanged("collectdxspecs", "1");
    data.OnSettingChanged("dumpdxspecs", "1");
    data.OnSettingChanged("stopdxspecs", "1");
    OpenLog(nullptr);
    const std::string log = logs.Read("logfile.txt");
    const size_t first = log.find("Error creating D3DQUERYTYPE_RESOURCEMANAGER query");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("Error creating", first + 1), std::string::npos) << "only enabling logs";
}

// The machine report is read from dxdiag.xml in the user folder. Copied elements keep their text,
// an empty one becomes none, and elements the report lacks, such as Language, are left out. The
// folders are cleared afterwards so later tests do not read this temporary one.
TEST(PlatformData, SpecsCopyTheMachineReport) {
    testsupport::TempFolder user;
    user.Write("dxdiag.xml",
               "<DxDiag><SystemInformation><MachineName>box</MachineName><Memory/>"
               "</SystemInformation><DisplayDevices><DisplayDevice><CardName>card</CardName>"
               "</DisplayDevice></DisplayDevices></DxDiag>");
    SetUserFolders(user.Path().c_str(), user.Path().c_str(), user.Path().c_str());
    TiXmlDocument report;
    report.Parse(BuildSpecs().CStr());
    const TiXmlHandle root(report.RootElement());
    EXPECT_STREQ(root.FirstChildElement("MachineName").FirstChild().ToText()->Value(), "box");
    EXPECT_STREQ(root.FirstChildElement("Memory").FirstChild().ToText()->Value(), "none");
    EXPECT_STREQ(root.FirstChildElement("CardName").FirstChild().ToText()->Value(), "card");
    EXPECT_EQ(root.FirstChildElement("Language").ToElement(), nullptr);
    SetUserFolders("", "", "");
}

// Checks that -wd= switches the current folder: a quoted value may hold a blank, and an unquoted
// one ends at the next space.
TEST(PlatformData, WorkingFolderSwitch) {
    testsupport::TempFolder base;
    base.Write("with blank/marker", "");
    base.Write("plain/marker", "");
    const std::string before = platform::GetCurrentFolder();
    struct Case {
        std::string commandLine;
        std::string folder;
    };
    const Case cases[] = {
        {"-x -wd=\"" + base.Path() + "/with blank\" -y", base.Path() + "/with blank"},
        {"-wd=" + base.Path() + "/plain -y", base.Path() + "/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        TPlatformData data(c.commandLine.c_str(), 0, true);
        data.m_hosted = true; // hosted without "-pq=": folders stay as they are
        SetupWorkingDirectories(data, "game");
        EXPECT_EQ(platform::GetCurrentFolder(), c.folder);
        // The workingdir setting mirrors the asset folder the switch chose.
        EXPECT_STREQ(GetSetting("workingdir").CStr(), data.m_assetFolder.CStr());
        // Restored after each case so the next case and later tests start from the original
        // folder.
        platform::SetCurrentFolder(before);
    }
}

// Each case starts from a device that passes every rule and breaks one capability. Both settings
// are process-wide, so every case sets them again. disablealphatest excuses a missing alpha test,
// and missing shaders fail only when needshaders is 1.
TEST(DeviceAcceptance, RulesInOrder) {
    platform::DeviceCaps good;
    good.alphaTest = good.bgraUpload = good.framebufferObjects = good.shaders = true;
    good.rgbBackBuffer = true;
    good.shadingLanguage = "4.50";
    struct Case {
        const char* name;
        void (*change)(platform::DeviceCaps&);
        const char* needShaders;
        const char* disableAlphaTest;
        bool accepted;
    };
    const Case cases[] = {
        {"good", [](platform::DeviceCaps&) {}, "0", "0", true},
        {"no alpha test", [](platform::DeviceCaps& c) { c.alphaTest = false; }, "0", "0", false},
        {"alpha test not needed", [](platform::DeviceCaps& c) { c.alphaTest = false; }, "0", "1",
         true},
        {"no BGRA upload", [](platform::DeviceCaps& c) { c.bgraUpload = false; }, "0", "0", false},
        {"no render targets", [](platform::DeviceCaps& c) { c.framebufferObjects = false; }, "0",
         "0", false},
        {"no shaders, none needed", [](platform::DeviceCaps& c) { c.shaders = false; }, "0", "0",
         true},
        {"no shaders, needed", [](platform::DeviceCaps& c) { c.shaders = false; }, "1", "0", false},
        {"16-bit back buffer", [](platform::DeviceCaps& c) { c.rgbBackBuffer = false; }, "0", "0",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DeviceCaps caps = good;
        c.change(caps);
        SetSetting("needshaders", c.needShaders);
        SetSetting("disablealphatest", c.disableAlphaTest);
        EXPECT_EQ(IsDeviceAcceptable(caps, platform::DeviceSettings()), c.accepted);
    }
    // Text after the version number is ignored. So 4.50 becomes 0x432: the major 4 sits above the
    // low byte, which holds the minor 50 (0x32). Without shaders the version is 0.
    good.shadingLanguage = "4.50 NVIDIA";
    EXPECT_EQ(ShaderVersionOf(good), 0x432);
    good.shaders = false;
    EXPECT_EQ(ShaderVersionOf(good), 0);
}

// Needs a real main window and device, so the GL driver is kept loaded. MaxTextureSize is written
// as a size containing an x, a Renderer element is present and NoDX9 is absent.
TEST(PlatformData, SpecsReportTheRenderingContext) {
    testsupport::KeepGlDriverLoaded();
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    ASSERT_TRUE(frame.CreateMainWindow("specs", platform::DefaultWindowPosition,
                                       platform::DefaultWindowPosition));
    ASSERT_TRUE(frame.CreateDevice(platform::DeviceSettings()));
    TiXmlDocument report;
    report.Parse(BuildSpecs().CStr());
    const TiXmlHandle root(report.RootElement());
    const TiXmlText* size = root.FirstChildElement("MaxTextureSize").FirstChild().ToText();
    ASSERT_NE(size, nullptr);
    EXPECT_NE(std::string(size->Value()).find('x'), std::string::npos);
    EXPECT_NE(root.FirstChildElement("Renderer").ToElement(), nullptr);
    EXPECT_EQ(root.FirstChildElement("NoDX9").ToElement(), nullptr);
    frame.Shutdown(0);
}
