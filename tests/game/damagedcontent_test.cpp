// Damaged content files, each handed to the reader the game uses for its
// kind: every one is named in exactly one log line that says why.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/layout/layout.h"
#include "game/layout/tilesets.h"
#include "game/objects/staticimage.h"
#include "game/presentation/fontdata.h"
#include "game/presentation/fonttable.h"
#include "game/presentation/soundsystem.h"
#include "game/scenes/room.h"
#include "game/support/inifile.h"
#include "game/support/xmlhelpers.h"
#include "game/ui/uiinfoholder.h"
#include "tests/support/loglines.h"
#include "tests/support/tempfolder.h"

namespace {

using Reader = std::function<void(const std::string& path)>;

struct DamagedFile {
    const char* kind;
    const char* name;
    // The bytes of the file; none: it is missing.
    std::optional<std::string> content;
    Reader read;
    // The one line, with %s for the file's path.
    const char* line;
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.kind;
}

std::string Fixture(const char* name) {
    std::ifstream file(std::string(QX_SOURCE_DIR) + "/tests/fixtures/assets/" + name,
                       std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string RandomBytes(size_t count) {
    std::mt19937 random(82);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

void ReadXml(const std::string& path) {
    LoadXmlRoot(path);
    FreeXmlDocument();
}

void ReadInterface(const std::string& path) {
    TUIInfoHolder holder;
    holder.LoadFile(path.c_str());
}

void ReadPicture(const std::string& path) {
    StaticImage image;
    image.Load(path);
}

void ReadFontDescriptor(const std::string& path) {
    FontData data;
    data.Load(path);
}

void ReadFontTable(const std::string& path) {
    TFontTable::Instance()->Load(path);
    TFontTable::Instance()->Destroy();
}

void ReadScene(const std::string& path) {
    TRoom room;
    room.LoadFromFile(path);
}

void ReadSoundList(const std::string& path) {
    TSoundSystem::Instance()->Load(path);
    TSoundSystem::Shutdown();
}

void ReadText(const std::string& path) {
    IniFile_t file;
    file.Load(path, true);
}

void ReadXmlLayout(const std::string& path) {
    Layout_t().LoadXml(path);
}

void ReadIniLayout(const std::string& path) {
    Layout_t().LoadIni(path);
}

const std::vector<DamagedFile>& Cases() {
    static const std::vector<DamagedFile> cases = {
        {"truncated XML", "stages.xml", "<stages><stage name=\"a\">", ReadXml,
         "Cannot read %s: Error reading Element value"},
        {"duplicate attribute", "tileset.xml", "<tiles><tile type=\"1\" type=\"2\"/></tiles>",
         ReadXml, "Cannot read %s: Error parsing Element"},
        {"missing XML", "absent.xml", std::nullopt, ReadXml, "Cannot open %s"},
        {"XML without an element", "comment.xml", "<!-- nothing -->", ReadXml,
         "Cannot read %s: it holds no element"},
        {"random interface description", "interface.xml", RandomBytes(512), ReadInterface,
         "Cannot read %s: "},
        {"missing tile picture", "dot1", std::nullopt, ReadPicture, "Cannot open the picture %s"},
        {"broken font descriptor", "small.txt", "CreateLayer main;\r\nBogus 1 2;\r\n",
         ReadFontDescriptor, "Cannot read %s: Unknown Command in \"Bogus 1 2\""},
        {"empty font descriptor", "empty.txt", "# only a comment\r\n", ReadFontDescriptor,
         "Cannot read %s: it makes no layer"},
        {"missing font descriptor", "gone.txt", std::nullopt, ReadFontDescriptor, "Cannot open %s"},
        {"missing font table", "fonts.xml", std::nullopt, ReadFontTable, "Cannot open %s"},
        {"font table without fonts", "nofonts.xml", "<fonts/>", ReadFontTable,
         "Cannot read %s: it names no font"},
        {"broken scene file", "mainmenu.xml", "<scene><Objects><object id=\"a\"", ReadScene,
         "Cannot read %s: Error"},
        {"scene without objects", "bare.xml", "<scene><Common name=\"x\"/></scene>", ReadScene,
         "Cannot read %s: it holds no object"},
        {"broken sound list", "sounds.xml", "<sounds><sound id=\"a\" id=\"b\"/></sounds>",
         ReadSoundList, "Cannot read %s: Error parsing Element"},
        {"sound list without sounds", "quiet.xml", "<sounds/>", ReadSoundList,
         "Cannot read %s: it lists no sound or music"},
        {"help text with line feeds", "help.txt", Fixture("help-lf.txt"), ReadText,
         "Cannot read %s: line 1 ends in a line feed without a carriage return"},
        {"empty text", "termins.txt", "", ReadText, "Cannot read %s: it is empty"},
        {"text without a section", "tips.txt", "A=1\r\nB=2\r\n", ReadText,
         "Cannot read %s: it has no section header"},
        {"missing text", "none.txt", std::nullopt, ReadText, "Cannot open %s"},
        {"layout with an odd tile count", "odd.xml", Fixture("layout-odd.xml"), ReadXmlLayout,
         "Layout %s: 3 tiles to deal, an odd count"},
        {"INI layout with line feeds", "lantern.ini", Fixture("layout-lf.ini"), ReadIniLayout,
         "Cannot read %s: line 1 ends in a line feed without a carriage return"},
    };
    return cases;
}

class DamagedContent : public testing::TestWithParam<DamagedFile> {
protected:
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    void TearDown() override { TTilesets::FreeAll(); }

    testsupport::TempFolder folder;
    testsupport::TempFolder logs;
};

TEST_P(DamagedContent, IsNamedInOneLogLineWithTheCause) {
    const DamagedFile& c = GetParam();
    if (c.content) folder.Write(c.name, *c.content);
    const std::string path = "::" + (folder / c.name);
    KS50::OpenLog(logs.Path().c_str());
    c.read(path);
    KS50::OpenLog(nullptr);
    std::string expected = c.line;
    expected.replace(expected.find("%s"), 2, path);
    testsupport::ExpectOneLineEach(logs.Read("logfile.txt"), {{path, expected}});
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedContent, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<DamagedFile>& info) {
                             std::string name;
                             for (const char* c = info.param.kind; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

} // namespace
