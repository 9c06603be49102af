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

#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"
#include "engine/files/fileregistry.h"
#include "game/layout/layout.h"
#include "game/layout/tilesets.h"
#include "game/objects/staticimage.h"
#include "game/presentation/fontdata.h"
#include "game/presentation/fonttable.h"
#include "game/presentation/alsoundmanager.h"
#include "game/presentation/soundsystem.h"
#include "game/scenes/room.h"
#include "game/support/inifile.h"
#include "game/support/xmlhelpers.h"
#include "game/ui/flywindow.h"
#include "game/ui/uiinfoholder.h"
#include "tests/support/loglines.h"
#include "tests/support/tempfolder.h"

namespace {

using Reader = std::function<void(const std::string& path)>;

// How the reader is given the file: by its native path after "::", by the
// native path alone (the sound layer opens it so), or as "user:../" and its
// name, from a user folder beside it.
enum class Named { Native, NativeAlone, OutsideUserFolder };

// One damaged file: how to make it, which reader gets it, and the one log line that reader must
// write about it.
struct DamagedFile {
    const char* kind;
    const char* name;
    // The bytes of the file; none: it is missing.
    std::optional<std::string> content;
    // Called with the path built by the test, according to named.
    Reader read;
    // The one line, with %s for the file's path.
    const char* line;
    Named named = Named::Native;
};

// Lets gtest print a case by its kind rather than by its raw bytes.
void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.kind;
}

// Reads the whole fixture as bytes. A missing fixture yields an empty string, because the stream
// fails and the iterator range is empty.
std::string Fixture(const char* name) {
    std::ifstream file(std::string(QX_SOURCE_DIR) + "/tests/fixtures/assets/" + name,
                       std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The first half of a file of the repository's content.
std::string FirstHalf(const char* name) {
    // For a file of 1001 bytes, whole.size() / 2 keeps the first 500.
    std::ifstream file(std::string(QX_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return whole.substr(0, whole.size() / 2);
}

std::string RandomBytes(size_t count) {
    // A fixed seed makes every call return the same bytes on every run, so failures can be
    // repeated.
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

// Builds the dialog from the file and destroys it at once; only the reading matters.
void ReadDialog(const std::string& path) {
    delete new TFlyWindow(true, path, nullptr);
}

// Two ids of the sound list that name one file, as "removecoll" and
// "RemoveColl" do, one of them streamed.
void ReadSoundTwice(const std::string& path) {
    // Loads the same file as not streamed and then as streamed, then frees the manager so the next
    // case starts without it.
    TAlSoundManager* sounds = TAlSoundManager::Instance();
    sounds->Load(path, false);
    sounds->Load(path, true);
    TAlSoundManager::FreeInstance();
}

void ReadPicture(const std::string& path) {
    StaticImage image;
    image.Load(path);
}

// As a tileset's faces load, named without their extension: packed into its
// atlas, then each picture.
void ReadTileFace(const std::string& path) {
    // The path is "::" plus a native path: "::/tmp/x/dot3.png" gives the folder "/tmp/x" and the
    // sprite "::/tmp/x/dot3". The sprite is written without its extension.
    const std::string folder = path.substr(2, path.rfind('/') - 2);
    const std::string sprite = path.substr(0, path.rfind('.'));
    std::ofstream(folder + "/faces.xml")
        << "<tileset><tile sprite=\"" << sprite << "\"/></tileset>";
    std::ofstream(folder + "/tilesets.xml")
        << "<tilesets><tileset path=\"::" << folder << "/faces.xml\"/></tilesets>";
    // A local asset manager exists for as long as the tilesets load.
    KS50::TAssetManager assets;
    TTilesets::Load("::" + folder + "/tilesets.xml");
    TTilesets::SelectIndex(0);
    TTilesets::FreeAll();
}

void ReadFontDescriptor(const std::string& path) {
    FontData data;
    data.Load(path);
}

void ReadFontTable(const std::string& path) {
    // Destroy empties the shared table again, so a later case does not see this font table.
    TFontTable::Instance()->Load(path);
    TFontTable::Instance()->Destroy();
}

void ReadScene(const std::string& path) {
    TRoom room;
    room.LoadFromFile(path);
}

void ReadSoundList(const std::string& path) {
    // Shutdown drops the shared sound system, so each case loads into a new one.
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

// Built once, on its first call from the instantiation. Kinds become test names, so they must stay
// unique after non-alphanumeric characters are dropped.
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
        {"dialog description cut in half", "levelcomplete.xml", FirstHalf("ui/levelcomplete.xml"),
         ReadDialog, "Cannot read %s: "},
        {"missing tile picture", "dot1", std::nullopt, ReadPicture, "Cannot open the picture %s"},
        {"random tile picture", "dot3.png", RandomBytes(3000), ReadTileFace,
         "PNG error in %s: no PNG signature"},
        {"picture outside the user folder", "dot4", "a picture, but out of reach", ReadPicture,
         "Cannot open the picture %s: \"..\" leads out of user:", Named::OutsideUserFolder},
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
        {"text with lines that are no key", "termins.txt",
         "[Main]\r\nA=1\r\njust words\r\n; a comment\r\n\r\nB=2\r\nmore words\r\n", ReadText,
         "Cannot read all of %s: 2 lines are neither a section header, a key nor a comment, the "
         "first is line 3"},
        {"text with a key above its first section", "tips.txt", "A=1\r\n[Main]\r\nB=2\r\n",
         ReadText,
         "Cannot read all of %s: line 1 is neither a section header, a key nor a comment"},
        {"missing sound named twice", "chime.ogg", std::nullopt, ReadSoundTwice,
         "Sound: cannot open \"%s\"", Named::NativeAlone},
        {"random sound named twice", "click.ogg", RandomBytes(2048), ReadSoundTwice,
         "Sound: \"%s\" is not Ogg Vorbis", Named::NativeAlone},
        {"layout with an odd tile count", "odd.xml", Fixture("layout-odd.xml"), ReadXmlLayout,
         "Layout %s: 3 tiles to deal, an odd count"},
        {"INI layout with line feeds", "lantern.ini", Fixture("layout-lf.ini"), ReadIniLayout,
         "Cannot read %s: line 1 ends in a line feed without a carriage return"},
    };
    return cases;
}

// Each test gets fresh temporary folders, so cases that reuse a name such as "termins.txt" do not
// see one another's files.
class DamagedContent : public testing::TestWithParam<DamagedFile> {
protected:
    // Layout statics are set up once for the whole suite, before any layout is read.
    static void SetUpTestSuite() { Layout_t::InitStatics(); }
    // Frees any tileset a reader left loaded, including one left behind after a failed
    // expectation.
    void TearDown() override { TTilesets::FreeAll(); }

    testsupport::TempFolder folder;
    testsupport::TempFolder logs;
};

TEST_P(DamagedContent, IsNamedInOneLogLineWithTheCause) {
    const DamagedFile& c = GetParam();
    // A case without content writes nothing, so its reader meets a missing file.
    if (c.content) folder.Write(c.name, *c.content);
    std::string path = (c.named == Named::NativeAlone ? "" : "::") + (folder / c.name);
    // "user:../dot4" leads from the user folder up to the test folder, where the file does exist;
    // the reader must refuse it because of "..".
    if (c.named == Named::OutsideUserFolder) path = std::string("user:../") + c.name;
    KS50::SetUserFolders((folder / "user").c_str(), "", "");
    // The log is open only around the read, so the file holds just the reader's lines.
    KS50::OpenLog(logs.Path().c_str());
    c.read(path);
    KS50::OpenLog(nullptr);
    KS50::SetUserFolders("", "", "");
    std::string expected = c.line;
    // Puts the path into the expected line exactly as the reader was given it.
    expected.replace(expected.find("%s"), 2, path);
    // Any line that names the file counts, also under another extension.
    const std::string named =
        path.substr(0, path.rfind('.') > path.rfind('/') ? path.rfind('.') : std::string::npos);
    // The name on the left is matched against the log; the reader must write exactly one line
    // naming it, and that line must be the expected one.
    testsupport::ExpectOneLineEach(logs.Read("logfile.txt"), {{named, expected}});
}

// Test names keep only the kind's letters and digits: "missing XML" becomes "missingXML".
INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedContent, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<DamagedFile>& info) {
                             std::string name;
                             for (const char* c = info.param.kind; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

} // namespace
