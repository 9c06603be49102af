// The game end to end, played by scripts on the offscreen driver.

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/pngcodec.h"
#include "game/layout/layout.h"
#include "game/player/levelinfo.h"
#include "game/ui/uielements.h"
#include "game/ui/uiinfoholder.h"
#include "tests/support/childprocess.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/loglines.h"
#include "tests/support/tempfolder.h"

namespace {

// An element of a screen file on the screen: its record's rectangle, moved
// by the dialog's corner when the file is a dialog resting on the centre.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    std::string image;
    std::string Centre() const {
        return std::to_string(x + width / 2) + " " + std::to_string(y + height / 2);
    }
};

class ScriptedRun : public testing::Test {
protected:
    // Plays the script; the exit code, or -1 when the run hangs. What the
    // run prints is kept in `terminal`, with its errors when `withErrors` is set;
    // the run starts with `ignoredSignals` ignored.
    int Play(const std::string& script, const std::vector<std::string>& switches = {},
             const std::vector<std::string>& sound = {"ALSOFT_DRIVERS=null"}) {
        folder.Write("script.txt", script);
        std::vector<std::string> arguments = {folder / "script.txt"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        std::vector<std::string> environment = {"XDG_DATA_HOME=" + (folder / "data"),
                                                "XDG_RUNTIME_DIR=" + folder.Path()};
        environment.insert(environment.end(), sound.begin(), sound.end());
        testsupport::ChildProcess game(QX_SCRIPTED_RUN, arguments, environment, withErrors,
                                       ignoredSignals);
        terminal.clear();
        for (std::string line; !(line = game.ReadLine(20000)).empty();)
            terminal += line + "\n";
        // The script's own timeouts count game time, which a loaded machine
        // stretches; this only catches a run that hangs.
        return game.Wait(180000);
    }
    std::string Log() { return folder.Read("data/Halvard Games/Orvane/logfile.txt"); }
    // The shot's pixels, red, green, blue, alpha per pixel, row by row.
    struct Shot {
        uint8_t* pixels = nullptr;
        int32_t width = 0, height = 0;
        ~Shot() { KS50::ReleasePngPixels(pixels); }
        const uint8_t* At(int x, int y) const { return pixels + (size_t(y) * width + x) * 4; }
    };
    // The decoder gives blue first; the shot is read as red first.
    bool Read(const std::string& file, Shot& shot) {
        bool alpha = false;
        if (!KS50::LoadPngPixels(KS50::KString(("::" + file).c_str()), shot.pixels, shot.width,
                                 shot.height, alpha))
            return false;
        for (size_t i = 0; i < size_t(shot.width) * shot.height * 4; i += 4)
            std::swap(shot.pixels[i], shot.pixels[i + 2]);
        return true;
    }
    // The picture as the game draws it stretched to width by height: each
    // pixel is sampled at its centre between the four nearest of the picture,
    // as the device's linear filter does, clamped at the edges.
    bool ReadStretched(const std::string& file, int32_t width, int32_t height, Shot& shot) {
        Shot picture;
        if (!Read(file, picture)) return false;
        struct Tap {
            int first, second;
            double weight; // of the second
        };
        const auto tap = [](int at, int32_t to, int32_t from) {
            const double u = std::clamp((at + 0.5) * from / to - 0.5, 0.0, from - 1.0);
            const int first = int(u);
            return Tap{first, std::min(first + 1, from - 1), u - first};
        };
        shot.pixels = static_cast<uint8_t*>(std::malloc(size_t(width) * height * 4));
        shot.width = width;
        shot.height = height;
        for (int y = 0; y < height; ++y) {
            const Tap row = tap(y, height, picture.height);
            for (int x = 0; x < width; ++x) {
                const Tap column = tap(x, width, picture.width);
                const auto along = [&](int py, size_t i) {
                    return picture.At(column.first, py)[i] * (1.0 - column.weight) +
                           picture.At(column.second, py)[i] * column.weight;
                };
                uint8_t* pixel = shot.pixels + (size_t(y) * width + x) * 4;
                for (size_t i = 0; i < 4; ++i)
                    pixel[i] = uint8_t(std::lround(along(row.first, i) * (1.0 - row.weight) +
                                                   along(row.second, i) * row.weight));
            }
        }
        return true;
    }

    // The largest difference of a pixel of the box from the box's first pixel.
    static int Spread(const Shot& shot, const Box& box) {
        const uint8_t* first = shot.At(box.x, box.y);
        int spread = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                for (size_t i = 0; i < 3; ++i)
                    spread = std::max(spread, std::abs(shot.At(x, y)[i] - first[i]));
        return spread;
    }
    // Each "<sprite> at <x> <y>" line: the shot shows the sprite's middle
    // there, each channel within the tolerance.
    void ExpectPictures(const std::string& shotFile, const std::vector<std::string>& lines,
                        int tolerance);
    // The three stars at their points: each nearer in colour to the gold
    // picture's middle when earned, else to the grey one's.
    void ExpectStars(const std::string& shotFile, const std::string& folder, int earned,
                     const int (*at)[2]);
    // The repository's content in the working folder "game", whose first level
    // is one pair of free tiles; the steps that click the two tiles, empty when
    // the content does not take the change.
    std::string WriteOnePairGame();
    // The same with a first level of two pairs of free tiles in the one-minute
    // game; false when the content does not take the change.
    bool WriteOneMinuteGame();

    testsupport::TempFolder folder;
    bool withErrors = false;
    std::vector<int> ignoredSignals;
    std::string terminal;
};

const std::string kAssets = std::string(QX_SOURCE_DIR) + "/assets/";
// The dark veil's picture, which the game stretches over the 1024 by 768 screen.
const std::string kVeil = kAssets + "textures/gui/sh1.png";
constexpr int32_t kScreenWidth = 1024, kScreenHeight = 768;

// The width and height of a picture of the assets; 0, 0 when it does not read.
std::pair<int, int> PictureSize(const std::string& name) {
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    bool alpha = false;
    if (!KS50::LoadPngPixels(KS50::KString(("::" + kAssets + name + ".png").c_str()), pixels, width,
                             height, alpha))
        return {0, 0};
    KS50::ReleasePngPixels(pixels);
    return {width, height};
}

Box ElementBox(const std::string& file, const std::string& name) {
    TUIInfoHolder holder;
    holder.LoadFile(KS50::KString(("::" + kAssets + file).c_str()));
    Box box;
    const auto* record = dynamic_cast<const TUIMyButton*>(holder.Find(name));
    if (!record) return box;
    box = {record->x, record->y, record->width, record->height, record->image};
    if (const auto* dialog = dynamic_cast<const TUIFlyWindow*>(holder.Find("window"))) {
        const auto [width, height] = PictureSize(dialog->image);
        box.x += 512 - width / 2;
        box.y += 384 - height / 2;
    }
    return box;
}

// From the start to the main menu: a click that skips the splash logos.
const std::string kPastTheLogos = "wait 1\nclick 512 384\nwait screen 5\nwait still\n";
// From a fresh start to the main menu: a new player, so that no name dialog
// opens, then past the logos.
const std::string kToTheMenu = "player tester\n" + kPastTheLogos;

// On to the room through "main_play" and the map, whose first place lies
// at (128, 292). A new game resets the progress, so the steps that choose the
// level come on the map; a "level" step plays its level from there.
std::string ToTheRoom(const std::string& onTheMap, const std::string& toTheMenu = kToTheMenu) {
    const bool chosen = onTheMap.find("level ") != std::string::npos;
    return toTheMenu + "click " + ElementBox("ui/mainmenu.xml", "main_play").Centre() +
           "\nwait screen -1\nwait still\n" + onTheMap + (chosen ? "" : "click 128 292\n") +
           "wait screen 4\n";
}

} // namespace

TEST_F(ScriptedRun, StepsPlayThroughThePlatformAndQuitEndsWithZero) {
    const std::string shot = folder / "shot.png";
    EXPECT_EQ(Play("seed 7\n" + kToTheMenu +
                   "wait nomodal\nmove 100 100\nclick 512 384\nrclick 10 10\nkey escape\ntype "
                   "hello\nwait 0.1\nshot " +
                   shot + "\nquit\n"),
              0);
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    bool alpha = false;
    ASSERT_TRUE(
        KS50::LoadPngPixels(KS50::KString(("::" + shot).c_str()), pixels, width, height, alpha));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    KS50::ReleasePngPixels(pixels);
    const std::string log = Log();
    EXPECT_NE(log.find("Orvane, version"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

TEST_F(ScriptedRun, AWaitThatTimesOutEndsWithThree) {
    EXPECT_EQ(Play("timeout 2\nwait screen 99\nquit\n"), 3);
    EXPECT_NE(Log().find("Scripted run: timed out waiting for screen 99"), std::string::npos)
        << Log();
}

namespace {

// Four 8x8 squares of their own colours, one picture of 16x16.
testsupport::Picture CursorPicture() {
    testsupport::Picture picture;
    picture.width = picture.height = 16;
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t* rgb = colours[(y / 8) * 2 + x / 8];
            picture.bgra.insert(picture.bgra.end(), {rgb[2], rgb[1], rgb[0], 255});
        }
    return picture;
}

} // namespace

// Damaged files in a copy of the content: the game still plays on to the
// board and names each of them in one line of its log, with why.
TEST_F(ScriptedRun, DamagedContentIsNamedOnceEachInTheLog) {
    const std::string game = folder / "game";
    const std::string assets = game + "/assets/";
    const std::string fixtures = std::string(QX_SOURCE_DIR) + "/tests/fixtures/assets/";
    std::filesystem::create_directories(game);
    std::filesystem::copy(std::string(QX_SOURCE_DIR) + "/assets", assets,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets + "tilesets/classic/dot2.png");
    std::filesystem::remove(assets + "fonts.xml");
    folder.Write("game/assets/sounds.xml", "<sounds><sound id=\"a\" id=\"b\"/></sounds>");
    folder.Write("game/assets/mainmenu.xml", "<scene><Objects><object id=\"a\"");
    std::mt19937 random(82);
    std::string noise(600, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    folder.Write("game/assets/ui/interface.xml", noise);
    for (const auto& [fixture, target] :
         {std::pair{"help-lf.txt", "help.txt"}, std::pair{"termins-lf.txt", "termins.txt"},
          std::pair{"layout-odd.xml", "layouts/firststeps.xml"}})
        std::filesystem::copy_file(fixtures + fixture, assets + target,
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("") + "wait board 3\ntiles\nquit\n", {"-wd=" + game}),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("Scripted run: tiles 3"), std::string::npos) << log;
    testsupport::ExpectOneLineEach(
        log,
        {{"termins.txt", "Cannot read termins.txt: line 1 ends in a line feed"},
         {"sounds.xml", "Cannot read sounds.xml: Error parsing Element"},
         {"fonts.xml", "Cannot open fonts.xml"},
         {"ui/interface.xml", "Cannot read ui/interface.xml: "},
         {"tilesets/classic/dot2", "Cannot open the picture tilesets/classic/dot2"},
         {"read mainmenu.xml", "Cannot read mainmenu.xml: Error"},
         {"layouts/firststeps.xml", "Layout layouts/firststeps.xml: 3 tiles to deal, an odd count"},
         {"help.txt", "Cannot read help.txt: line 1 ends in a line feed"}});
}

// A file cut short in a copy of the content, where the game once stood still:
// a dialog whose description cannot be read closed at once, as a dialog closed
// without a button, so that the board's menu leads on; a level whose tileset
// cannot be read is not started, and the map comes back. The log names the
// file once.
TEST_F(ScriptedRun, ContentCutShortNeverLeavesThePlayerStuck) {
    // A deal of its own: taking always the first move, as "pair" does, ends
    // some deals with tiles left and no move (the game offers a shuffle).
    const std::string deal = "seed 5\n";
    std::string toTheEnd = "wait still\nwait modal 333\nclick 512 616\nwait nomodal\n";
    for (int pair = 0; pair < 8; ++pair)
        toTheEnd += "pair\nwait 0.5\n";
    const struct {
        const char* file;
        std::string steps;
        std::vector<std::pair<std::string, std::string>> lines;
    } cases[] = {
        {"ui/levelcomplete.xml",
         toTheEnd + "tiles\nwait board 2\nwait nomodal\nclick 60 724\nwait modal 10\n"
                    "clickon gamemenu_quit\nwait modal 44\nclickon tomenu\nwait screen 5\n",
         {{"ui/levelcomplete.xml", "Cannot read ui/levelcomplete.xml: "},
          {"Scripted run: tiles", "Scripted run: tiles 0"}}},
        {"tilesets/classic.xml",
         "wait screen -1\nwait still\n",
         {{"tilesets/classic.xml", "Cannot read tilesets/classic.xml: "},
          {"has no tiles", "tileset \"classic\" has no tiles; level 0 of stage 0 is not started"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string game = folder / "game";
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder / "data");
        std::filesystem::create_directories(game);
        std::filesystem::copy(std::string(QX_SOURCE_DIR) + "/assets", game + "/assets",
                              std::filesystem::copy_options::recursive);
        const std::string damaged = game + "/assets/" + c.file;
        std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);
        ASSERT_EQ(Play("timeout 60\n" + ToTheRoom(deal) + c.steps + "quit\n", {"-wd=" + game}), 0)
            << Log();
        testsupport::ExpectOneLineEach(Log(), c.lines);
    }
}

// The repository's content plus a cursor file, in a working folder of its own.
TEST_F(ScriptedRun, TheDefaultCursorIsDrawnWithItsHotspotOnTheMouse) {
    const std::string game = folder / "game";
    std::filesystem::create_directories(game);
    std::filesystem::copy(std::string(QX_SOURCE_DIR) + "/assets", game + "/assets",
                          std::filesystem::copy_options::recursive);
    folder.Write("game/assets/cursors/square.png", testsupport::EncodePng(CursorPicture()));
    folder.Write("game/assets/cursors.xml",
                 "<root><cursors><cursor name=\"default\" filename=\"cursors/square\" "
                 "hotspot=\"5,3\"/></cursors></root>");
    const std::string shot = folder / "a.png";
    ASSERT_EQ(Play("move 300 200\nwait 0.2\nshot " + shot + "\nquit\n", {"-wd=" + game}), 0)
        << Log();
    Shot picture;
    ASSERT_TRUE(Read(shot, picture));
    ASSERT_EQ(picture.width, 1024);
    // The picture's top-left corner lies at (300 - 5, 200 - 3); each square's middle.
    const struct {
        int x, y;
        uint8_t rgb[3];
    } cases[] = {{299, 201, {255, 0, 0}},   {307, 201, {0, 255, 0}}, {299, 209, {0, 0, 255}},
                 {307, 209, {255, 255, 0}}, {295, 197, {255, 0, 0}}, {310, 212, {255, 255, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(picture.At(c.x, c.y)[i], c.rgb[i], 2);
    }
    for (const auto& [x, y] :
         {std::pair{294, 205}, std::pair{311, 205}, std::pair{300, 196}, std::pair{300, 213}}) {
        SCOPED_TRACE(testing::Message() << "outside at " << x << "," << y);
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(picture.At(x, y)[i], 16) << "the screen behind is black";
    }
}

TEST_F(ScriptedRun, WaitStillGivesUpWhileTheFirstScreenFadesIn) {
    EXPECT_EQ(Play("timeout 0.3\nwait still\nquit\n"), 3) << "the fade lasts about 1.2 s";
    EXPECT_NE(Log().find("Scripted run: timed out waiting for still"), std::string::npos) << Log();
}

namespace {

// The lines of the log that start with the prefix, the prefix taken off.
std::vector<std::string> LogLines(const std::string& log, const std::string& prefix) {
    std::vector<std::string> lines;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        const size_t end = log.find_first_of("\r\n", at);
        lines.push_back(log.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return lines;
}

// What a scripted run's "frames" steps counted: the frames between two of
// them, those that drew a new picture, those that drew all of it, and the
// pixels drawn.
struct FrameCounts {
    long long frames = 0, drawn = 0, whole = 0, pixels = 0;
};

// The counts between the log's two "frames" lines; false unless there are two.
bool ReadRest(const std::string& log, FrameCounts& rest) {
    const std::vector<std::string> lines = LogLines(log, "Scripted run: frames ");
    FrameCounts at[2];
    for (size_t i = 0; i < 2 && lines.size() == 2; ++i)
        if (std::sscanf(lines[i].c_str(), "%lld drawn %lld whole %lld pixels %lld", &at[i].frames,
                        &at[i].drawn, &at[i].whole, &at[i].pixels) != 4)
            return false;
    rest = {at[1].frames - at[0].frames, at[1].drawn - at[0].drawn, at[1].whole - at[0].whole,
            at[1].pixels - at[0].pixels};
    return lines.size() == 2;
}

// The mean colour of the 7x7 square around the point.
std::array<int, 3> MeanAround(const uint8_t* pixels, int32_t width, int x, int y) {
    std::array<int, 3> sum{};
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            for (int i = 0; i < 3; ++i)
                sum[size_t(i)] += pixels[(size_t(y + dy) * width + size_t(x + dx)) * 4 + size_t(i)];
    for (int& channel : sum)
        channel /= 49;
    return sum;
}

} // namespace

void ScriptedRun::ExpectPictures(const std::string& shotFile, const std::vector<std::string>& lines,
                                 int tolerance) {
    Shot shot;
    ASSERT_TRUE(Read(shotFile, shot));
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::string sprite, at;
        int x = 0, y = 0;
        ASSERT_TRUE(in >> sprite >> at >> x >> y);
        Shot picture;
        ASSERT_TRUE(Read(std::string(QX_SOURCE_DIR) + "/assets/" + sprite + ".png", picture));
        const auto expected =
            MeanAround(picture.pixels, picture.width, picture.width / 2, picture.height / 2);
        const auto drawn = MeanAround(shot.pixels, shot.width, x, y);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(drawn[i], expected[i], tolerance) << "channel " << i;
    }
}

// The 144-tile level from the main menu: the free tiles show the faces the
// board dealt them, and clicking the first available pair takes it off.
TEST_F(ScriptedRun, AClickOnTheMainMenuShowsTheLevelAndTheFirstPairCanBeRemoved) {
    const std::string before = folder / "before.png";
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\nlevel 0 5\n") +
                   "wait still\nwait modal 333\nclick 512 616\nwait nomodal\nmove 1010 740\nwait "
                   "1.2\nwait calm\ntiles\nfaces 3\nshot " +
                   before + "\npair\nwait 0.3\ntiles\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_EQ(LogLines(log, "Scripted run: tiles "), (std::vector<std::string>{"144", "142"}))
        << log;
    const std::vector<std::string> faces = LogLines(log, "Scripted run: face ");
    ASSERT_EQ(faces.size(), 3u) << log;
    ExpectPictures(before, faces, 12);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// A board at rest repeats its picture: over two seconds of frames, few draw
// a new one (the frames that repeat the last are neither drawn nor shown),
// and a shot taken then still shows the board.
TEST_F(ScriptedRun, ABoardAtRestDrawsANewPictureOnFewFrames) {
    const std::string shot = folder / "rest.png";
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\nlevel 0 5\n") +
                   "wait still\nwait board 3\nwait modal 333\nclick 512 616\nwait nomodal\nmove "
                   "1010 740\nwait calm\nwait 8\nframes\nwait 2\nframes\nfaces 3\nshot " +
                   shot + "\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    FrameCounts rest;
    ASSERT_TRUE(ReadRest(log, rest)) << log;
    // A frame counts 0.05 s at most.
    EXPECT_GE(rest.frames, 40);
    EXPECT_LT(rest.drawn * 2, rest.frames) << rest.drawn << " of " << rest.frames << " frames drew";
    const std::vector<std::string> faces = LogLines(log, "Scripted run: face ");
    ASSERT_EQ(faces.size(), 3u) << log;
    ExpectPictures(shot, faces, 12);
}

// The map at rest changes only where the ring pulses round the first level:
// over two seconds few frames draw the whole picture, the others draw the
// ring's part alone, and a shot taken then shows the map whole, the stars of
// a place away from the ring among it.
TEST_F(ScriptedRun, TheMapAtRestDrawsOnlyTheRingsPartOnMostFrames) {
    const std::string shot = folder / "map.png";
    ASSERT_EQ(Play("timeout 60\n" + kToTheMenu + "click " +
                   ElementBox("ui/mainmenu.xml", "main_play").Centre() +
                   "\nwait screen -1\nwait still\nmove 1010 740\nwait 4\nframes\nwait 2\nframes\n"
                   "shot " +
                   shot + "\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    FrameCounts rest;
    ASSERT_TRUE(ReadRest(log, rest)) << log;
    const long long screen = 1024 * 768;
    EXPECT_GE(rest.frames, 40);
    EXPECT_LT(rest.whole * 2, rest.frames)
        << rest.whole << " of " << rest.frames << " frames drew the whole picture";
    EXPECT_LT(rest.pixels * 10, rest.frames * screen) << "a tenth of the screen a frame at most";
    // The sixth place of the first row: x = 78 + 5 * (100 + 28); its stars
    // 17 + 11 across and 92 + 11 down from the place's corner at y 232.
    const int stars[3][2] = {{746, 335}, {768, 335}, {790, 335}};
    ExpectStars(shot, "textures/map/", 0, stars);
}

// The variants' demo levels: after the deal the slots show their pictures in
// place (the four top cards, one target, one picture), and playing the first
// available move, shuffling when none is left, clears the board and shows the
// level-complete dialog.
struct VariantLevel {
    int stage, level;
    size_t slots;
    int tiles;
};

class VariantRun : public ScriptedRun, public testing::WithParamInterface<VariantLevel> {};

TEST_P(VariantRun, TheDemoLevelShowsItsSlotsAndIsCleared) {
    const VariantLevel& c = GetParam();
    const std::string dealt = folder / "dealt.png";
    std::string script =
        "timeout 60\n" +
        ToTheRoom("seed 5\nlevel " + std::to_string(c.stage) + " " + std::to_string(c.level) +
                  "\n") +
        "wait still\nwait modal 333\nclick 512 616\nwait nomodal\nmove 1010 740\nwait "
        "1.2\nwait slots\nslots\nshot " +
        dealt + "\ntiles\n";
    // A shuffle takes two seconds, during which the plays wait; a move takes
    // one tile at least.
    for (int move = 0; move < c.tiles + 25; ++move)
        script += "play\nwait 0.1\n";
    ASSERT_EQ(Play(script + "tiles\nwait modal 111\nquit\n"), 0) << Log();
    const std::string log = Log();
    EXPECT_EQ(LogLines(log, "Scripted run: tiles "),
              (std::vector<std::string>{std::to_string(c.tiles), "0"}))
        << log;
    const std::vector<std::string> slots = LogLines(log, "Scripted run: slot ");
    ASSERT_EQ(slots.size(), c.slots) << log;
    // A pip's edge runs through the middle of some cards: filtering moves it a little.
    ExpectPictures(dealt, slots, 20);
    if (c.slots == 4) {
        EXPECT_EQ(slots, (std::vector<std::string>{
                             "tilesets/cards/card013 at 486 725",
                             "tilesets/cards/card113 at 561 725",
                             "tilesets/cards/card213 at 636 725",
                             "tilesets/cards/card313 at 711 725",
                         }));
    }
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

std::string VariantName(const testing::TestParamInfo<VariantLevel>& info) {
    const char* names[] = {"LogicalPairs", "SolitaireThree", "FindNumber",
                           "OneMinute",    "BottomRemove",   "CrossedLines"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Variants, VariantRun,
                         testing::Values(VariantLevel{1, 0, 0, 36}, VariantLevel{1, 1, 4, 40},
                                         VariantLevel{1, 2, 1, 32}, VariantLevel{2, 0, 0, 40},
                                         VariantLevel{2, 1, 1, 36}, VariantLevel{2, 2, 0, 36}),
                         VariantName);

// The first level played to its end shows the level-complete dialog and
// saves its result; the dialog's "next" leads on, here to the map, since the
// level earns a reward, and the map's second place to the second level.
TEST_F(ScriptedRun, TheFirstLevelPlayedToItsEndIsSavedAndItsDialogLeadsOn) {
    std::string script = "timeout 60\n" + ToTheRoom("seed 5\n") +
                         "wait still\nwait modal 333\nclick 512 616\nwait nomodal\ntiles\n";
    for (int pair = 0; pair < 8; ++pair)
        script += "pair\nwait 0.5\n";
    // "nextlevel" lies at (404, 528) in the 608x624 dialog centred on the screen;
    // the map's second place is centred at (78 + 128 + 50, 232 + 60).
    script += "tiles\nwait modal 111\nsaved\nclick 696 624\nwait nomodal\nwait screen "
              "-1\nwait still\nclick 256 292\nwait screen 4\nwait board 3\ntiles\nquit\n";
    ASSERT_EQ(Play(script), 0) << Log();
    const std::string log = Log();
    EXPECT_EQ(LogLines(log, "Scripted run: tiles "), (std::vector<std::string>{"16", "0", "36"}))
        << log;
    const std::vector<std::string> saved = LogLines(log, "Scripted run: saved ");
    ASSERT_EQ(saved.size(), 1u) << log;
    std::istringstream in(saved[0]);
    int stage = -1, level = -1, best = 0, stars = 0;
    std::string word;
    ASSERT_TRUE(in >> stage >> level >> word >> best >> word >> stars) << saved[0];
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(level, 0);
    EXPECT_GE(best, 100);
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// The first level played to its dialog on OpenAL's null backend, which
// stands behind the default device, and with no backend at all: the game
// says which device it took, or that it plays silently, and quits with 0.
// The pair's chime (0.6 s) is heard at once and has ended a second later.
struct SoundDevice {
    const char* drivers;
    const char* deviceLine;
    const char* soundAtOnce;
};

class SoundRun : public ScriptedRun, public testing::WithParamInterface<SoundDevice> {};

TEST_P(SoundRun, TheFirstLevelIsPlayedToItsDialogAndTheGameQuitsWithZero) {
    const SoundDevice& c = GetParam();
    std::string script = "timeout 60\n" + ToTheRoom("seed 5\n") +
                         "wait still\nwait modal 333\nclick 512 616\nwait nomodal\npair\nwait "
                         "0.03\nsound removecoll\nwait 1\nsound removecoll\n";
    for (int pair = 1; pair < 8; ++pair)
        script += "pair\nwait 0.5\n";
    ASSERT_EQ(Play(script + "tiles\nwait modal 111\nquit\n", {},
                   {std::string("ALSOFT_DRIVERS=") + c.drivers}),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_NE(log.find(c.deviceLine), std::string::npos) << log;
    EXPECT_EQ(LogLines(log, "Scripted run: sound removecoll "),
              (std::vector<std::string>{c.soundAtOnce, "silent"}))
        << log;
    EXPECT_EQ(LogLines(log, "Scripted run: tiles "), std::vector<std::string>{"0"}) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SoundRun,
    testing::Values(SoundDevice{"null", "Sound: no device \"Generic Software\"", "playing"},
                    SoundDevice{"nonexistent", "Sound: no sound device", "silent"}),
    [](const testing::TestParamInfo<SoundDevice>& info) {
        return info.index == 0 ? std::string("NullBackend") : std::string("NoDevice");
    });

// With no sound device for the engine's sound or the game's, the log says so
// once, in words that are true, and the sound libraries do not write to the
// terminal. OpenAL's ALSA backend pointed at a device that does not exist
// fails as it does on a machine without a sound card.
class NoSoundDeviceRun : public ScriptedRun,
                         public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(NoSoundDeviceRun, TheLogSaysItOnceAndTheTerminalStaysQuiet) {
    folder.Write("alsoft.conf", "[alsa]\ndevice = nosuchdevice\n");
    std::vector<std::string> sound = GetParam();
    sound.push_back("ALSOFT_CONF=" + (folder / "alsoft.conf"));
    withErrors = true;
    // The menu's scene plays the engine's sounds, its first show the game's.
    ASSERT_EQ(Play(kToTheMenu + "wait 2\nquit\n", {}, sound), 0) << Log();
    const std::string log = Log();
    EXPECT_EQ(LogLines(log, "Sound: no sound device; playing silently").size(), 1u) << log;
    for (const char* wrong : {"DX Error", "ALC_", "No DirectSound handle"})
        EXPECT_EQ(log.find(wrong), std::string::npos) << wrong << "\n" << log;
    for (const char* chatter : {"ALSA lib", "AL lib"})
        EXPECT_EQ(terminal.find(chatter), std::string::npos) << terminal;
}

INSTANTIATE_TEST_SUITE_P(Backends, NoSoundDeviceRun,
                         testing::Values(std::vector<std::string>{"ALSOFT_DRIVERS=nosuchbackend"},
                                         std::vector<std::string>{"ALSOFT_DRIVERS=alsa"}),
                         [](const testing::TestParamInfo<std::vector<std::string>>& info) {
                             return info.index == 0 ? std::string("NoBackend")
                                                    : std::string("AlsaWithoutItsDevice");
                         });

// The demo's pyramid holds one tile of each bonus: the remover's lightning
// takes the bonus tile and every tile of the picked face, and the undo button
// brings them back; the swap takes its bonus tile and exchanges two faces.
TEST_F(ScriptedRun, TheRemoverAndTheSwapBonusPlayOutOnTheBoard) {
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\nlevel 0 3\n") +
                   "wait still\nwait modal 333\nclick 512 616\nwait "
                   "nomodal\ntiles\nbonus 4\nwait 0.1\nwait calm\ntiles\nclickon undobtn\nwait "
                   "0.1\ntiles\nbonus 1\nwait 0.1\nwait calm\ntiles\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    const std::vector<std::string> tiles = LogLines(log, "Scripted run: tiles ");
    ASSERT_EQ(tiles.size(), 4u) << log;
    const int before = std::stoi(tiles[0]), afterRemover = std::stoi(tiles[1]);
    EXPECT_EQ(before, 72) << "68 plain tiles and four bonus tiles";
    EXPECT_LE(afterRemover, before - 3) << "the bonus tile and at least two of the face";
    EXPECT_EQ(afterRemover % 2, 1) << "an even count of tiles of one face, and the bonus tile";
    EXPECT_EQ(std::stoi(tiles[2]), before) << "undo brings them all back";
    EXPECT_EQ(std::stoi(tiles[3]), before - 1) << "the swap takes only its bonus tile";
    EXPECT_EQ(LogLines(log, "Scripted run: bonus ").size(), 2u) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// The tiles fade in one by one when a level starts: hardly any is in at
// first, every one once play begins. The level is started again by the debug
// key, so that no screen fade darkens the shots. The board lies under the
// dialog shadow while the level-name banner stands and for a second after it
// has gone, so each tile's place is compared with a shot of the board under
// the banner, before any tile is dealt.
TEST_F(ScriptedRun, TheTilesOfANewLevelAppearOneByOne) {
    const std::string veiled = folder / "veiled.png", early = folder / "early.png",
                      late = folder / "late.png";
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\nlevel 0 5\n") +
                       "wait still\nwait board 3\nwait modal 333\nclick 512 "
                       "616\nwait nomodal\nkey F12\nkey F5\nwait board 1\nwait 1.5\nshot " +
                       veiled + "\nwait screen 4\nwait 0.05\nshot " + early +
                       "\ncentres\nwait board 3\nmove 1010 740\nwait 0.3\nshot " + late +
                       "\nquit\n",
                   {"options=debugkeys=1"}),
              0)
        << Log();
    const std::vector<std::string> centres = LogLines(Log(), "Scripted run: centre ");
    ASSERT_EQ(centres.size(), 144u);
    Shot under, first, last;
    ASSERT_TRUE(Read(veiled, under));
    ASSERT_TRUE(Read(early, first));
    ASSERT_TRUE(Read(late, last));
    const auto differs = [&under](const Shot& shot, int x, int y) {
        const auto a = MeanAround(under.pixels, under.width, x, y);
        const auto b = MeanAround(shot.pixels, shot.width, x, y);
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 12) return true;
        return false;
    };
    // The banner (512 by 176, centred) hides the tiles behind it in the first shot.
    int seen = 0, shownFirst = 0, shownLast = 0;
    for (const std::string& line : centres) {
        std::istringstream in(line);
        int x = 0, y = 0;
        ASSERT_TRUE(in >> x >> y);
        if (x > 252 && x < 772 && y > 292 && y < 476) continue;
        ++seen;
        shownFirst += differs(first, x, y);
        shownLast += differs(last, x, y);
    }
    ASSERT_GT(seen, 144 / 2);
    EXPECT_GE(shownLast, seen * 9 / 10) << "every tile is in once play begins";
    EXPECT_LT(shownFirst, seen / 4);
}

namespace {

// The "rect" of the scene file's first cloud layer: left, top, width, height.
std::array<int, 4> CloudRect() {
    std::array<int, 4> rect{};
    TiXmlDocument document((kAssets + "mainmenu.xml").c_str());
    const TiXmlElement* clouds =
        document.LoadFile() ? document.RootElement()->FirstChildElement("Clouds") : nullptr;
    if (clouds && clouds->Attribute("rect"))
        std::sscanf(clouds->Attribute("rect"), "%d,%d,%d,%d", &rect[0], &rect[1], &rect[2],
                    &rect[3]);
    return rect;
}

// The pixels of the rectangle whose colour differs between the shots by more
// than a rounding.
int ChangedPixels(const uint8_t* a, const uint8_t* b, int32_t width, const std::array<int, 4>& r) {
    int changed = 0;
    for (int y = r[1]; y < r[1] + r[3]; ++y)
        for (int x = r[0]; x < r[0] + r[2]; ++x) {
            const size_t at = (size_t(y) * width + x) * 4;
            bool differs = false;
            for (size_t i = 0; i < 3; ++i)
                differs = differs || std::abs(int(a[at + i]) - int(b[at + i])) > 16;
            changed += differs;
        }
    return changed;
}

} // namespace

// A fresh start: the first logo, a click that skips the logos, the name
// dialog that the menu opens by itself, cancelled; the menu with its buttons
// and its moving scene; the exit box, whose OK ends the run with 0.
TEST_F(ScriptedRun, FromTheLogosThroughTheMenuToTheExitBox) {
    const Box ok = ElementBox("ui/username.xml", "ok");
    const Box cancel = ElementBox("ui/username.xml", "cancel");
    const Box exitOk = ElementBox("ui/mbokcancel.xml", "ok");
    const char* const buttons[] = {"main_play", "main_options", "main_help", "main_moregames",
                                   "main_exit"};
    ASSERT_GT(ok.width, 0);
    ASSERT_GT(exitOk.width, 0);
    const std::string logo = folder / "logo.png", name = folder / "name.png";
    const std::string menu1 = folder / "menu1.png", menu2 = folder / "menu2.png";
    // A run that does not end at the exit box's OK times out with 3.
    EXPECT_EQ(Play("wait 2\nshot " + logo +
                   "\nclick 512 384\nwait screen 5\nwait modal 101\nwait still\nshot " + name +
                   "\nclick " + cancel.Centre() +
                   "\nwait nomodal\nwait still\nmove 20 740\nwait 1.2\nshot " + menu1 +
                   "\nwait 1\nshot " + menu2 + "\nclick " +
                   ElementBox("ui/mainmenu.xml", "main_exit").Centre() + "\nwait modal 20\nclick " +
                   exitOk.Centre() + "\ntimeout 5\nwait screen 99\n"),
              0)
        << Log();
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();

    Shot shot, splash;
    ASSERT_TRUE(Read(logo, shot));
    ASSERT_TRUE(Read(kAssets + "branding/splash1.png", splash));
    const auto drawn = MeanAround(shot.pixels, shot.width, 512, 384);
    const auto expected = MeanAround(splash.pixels, splash.width, 512, 384);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(drawn[i], expected[i], 12) << "channel " << i;
    int brightest = 0;
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4)
            brightest = std::max(brightest, int(shot.At(x, y)[1]));
    EXPECT_GT(brightest, 100) << "the logo is not blank";

    // A button shows its normal frame, the top one, at its place: a point
    // beside its caption.
    const auto expectButton = [this](const std::string& file, const Box& box) {
        SCOPED_TRACE(file + " " + box.image);
        Shot state, picture;
        ASSERT_TRUE(Read(file, state));
        ASSERT_TRUE(Read(kAssets + box.image + ".png", picture));
        const int dx = 14, dy = box.height / 2;
        const auto seen = MeanAround(state.pixels, state.width, box.x + dx, box.y + dy);
        const auto frame = MeanAround(picture.pixels, picture.width, dx, dy);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], frame[i], 12) << "channel " << i;
    };
    expectButton(name, ok);
    for (const std::string& file : {menu1, menu2})
        for (const char* button : buttons)
            expectButton(file, ElementBox("ui/mainmenu.xml", button));
    Shot first, second;
    ASSERT_TRUE(Read(menu1, first));
    ASSERT_TRUE(Read(menu2, second));
    const std::array<int, 4> clouds = CloudRect();
    ASSERT_GT(clouds[2] * clouds[3], 0);
    EXPECT_GT(ChangedPixels(first.pixels, second.pixels, first.width, clouds), 50)
        << "the scene moves";
}

// The board's hint tip comes up over the board after a pair is taken and
// goes away by its own button.
TEST_F(ScriptedRun, TheBoardsTipComesUpAfterAPairAndItsButtonClosesIt) {
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\n") +
                   "wait still\nwait modal 333\nclick 512 616\nwait nomodal\npair\nwait "
                   "screen 1024\nrect ok\nclickon ok\nwait screen 4\nquit\n"),
              0)
        << Log();
    EXPECT_EQ(LogLines(Log(), "Scripted run: rect ok ").size(), 1u) << Log();
}

// The game menu's options switch the drawn cursor off, and the choice is kept
// for the next run. A probe takes two shots, the mouse at (600, 500) and then
// at (100, 700): a drawn cursor makes their 32x32 boxes at (600, 500) differ.
class GameMenuRun : public ScriptedRun {
protected:
    std::string Probe(const std::string& name) {
        const std::string at = folder / (name + "-at.png"), away = folder / (name + "-away.png");
        probes.push_back({at, away});
        return "move 600 500\nwait 0.2\nshot " + at + "\nmove 100 700\nwait 0.2\nshot " + away +
               "\n";
    }
    // Pixels of the two boxes that differ in some channel by more than 8.
    int Difference(size_t probe) {
        Shot at, away;
        if (!Read(probes[probe].first, at) || !Read(probes[probe].second, away)) return -1;
        int differing = 0;
        for (int y = 500; y < 532; ++y)
            for (int x = 600; x < 632; ++x)
                for (int i = 0; i < 3; ++i)
                    if (std::abs(int(at.At(x, y)[i]) - int(away.At(x, y)[i])) > 8) {
                        ++differing;
                        break;
                    }
        return differing;
    }

    std::vector<std::pair<std::string, std::string>> probes;
};

// Centres of the buttons: the board's menu button, the game menu's options
// and quit, the options' cursor box and close, the quit box's exit, the help
// page's close.
constexpr char kOpenMenu[] = "click 60 724\nwait modal 10\nwait 1.2\n";

TEST_F(GameMenuRun, UntickingTheCursorBoxShowsTheSystemCursorNowAndInTheNextRun) {
    // Made one by one: the probes are numbered in the order they are made.
    const std::string drawn = Probe("drawn"), system = Probe("system"), kept = Probe("kept");
    const std::string first =
        "timeout 60\n" + ToTheRoom("seed 5\n") +
        "wait still\nwait modal 333\nclick 512 616\nwait nomodal\n" + kOpenMenu + drawn +
        "click 512 192\nwait modal 0\nclick 472 428\nwait 0.2\nclick 512 556\nwait modal "
        "10\nwait 0.5\n" +
        system + "click 512 320\nwait modal 44\nclick 412 484\n";
    ASSERT_EQ(Play(first), 0) << Log();
    EXPECT_EQ(Log().find("Scripted run:"), std::string::npos) << Log();
    // Progress is not read back at start yet, so the level's help page shows again.
    const std::string second = "timeout 60\n" + ToTheRoom("") +
                               "wait still\nwait modal 333\nclick 512 616\nwait nomodal\n" +
                               kOpenMenu + kept + "click 512 320\nwait modal 44\nclick 412 484\n";
    ASSERT_EQ(Play(second), 0) << Log();
    EXPECT_GT(Difference(0), 20) << "the drawn cursor is in the first shot only";
    EXPECT_EQ(Difference(1), 0) << "no cursor is drawn once unticked";
    EXPECT_EQ(Difference(2), 0) << "the choice was kept";
    // The tile-set preview, centred on the menu's "preview" point, lies on its
    // well as bright as its picture, not under it.
    ExpectPictures(probes[0].second, {"tilesets/classicpreview at 512 584"}, 20);
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The game menu's chooser offers the plain game's second tile set: the menu
// shows its preview, the board takes its faces when the menu closes, and the
// next run (the same player, no new one) starts the level on it.
TEST_F(ScriptedRun, TheSecondTileSetChosenInTheGameMenuIsOnTheBoardInTheNextRun) {
    const std::string menu = folder / "menu.png", chosen = folder / "chosen.png",
                      again = folder / "again.png";
    const std::string toTheTiles =
        "wait nomodal\nwait board 3\nmove 1010 740\nwait 1.2\nwait calm\n";
    // The level's help page shows once per player.
    const std::string pastTheHelp = "wait still\nwait modal 333\nclick 512 616\n";
    const std::string first = "timeout 60\n" + ToTheRoom("seed 5\n") + pastTheHelp + toTheTiles +
                              "faces 3\n" + kOpenMenu + "clickon next\nwait 0.3\nshot " + menu +
                              "\nclickon gamemenu_continue\nwait nomodal\nmove 1010 740\nwait "
                              "calm\nfaces 3\nshot " +
                              chosen + "\n" + kOpenMenu +
                              "clickon gamemenu_quit\nwait modal 44\nclickon exitgame\n";
    ASSERT_EQ(Play(first), 0) << Log();
    std::vector<std::string> faces = LogLines(Log(), "Scripted run: face ");
    ASSERT_EQ(faces.size(), 6u) << Log();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(faces[i]);
        ASSERT_EQ(faces[i].rfind("tilesets/classic/", 0), 0u) << "the level starts on classic";
        std::string jade = faces[i];
        jade.replace(0, std::string("tilesets/classic/").size(), "tilesets/jade/");
        EXPECT_EQ(faces[i + 3], jade) << "the same tile, now in jade";
    }
    ExpectPictures(menu, {"tilesets/jadepreview at 512 584"}, 20);
    ExpectPictures(chosen, {faces.begin() + 3, faces.end()}, 12);
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();

    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\n", kPastTheLogos) + "wait still\n" +
                   toTheTiles + "faces 3\nshot " + again + "\nquit\n"),
              0)
        << Log();
    faces = LogLines(Log(), "Scripted run: face ");
    ASSERT_EQ(faces.size(), 3u) << Log();
    for (const std::string& face : faces)
        EXPECT_EQ(face.rfind("tilesets/jade/", 0), 0u) << face;
    ExpectPictures(again, faces, 12);
}

// Leaving a level through the game menu's quit box while a screen stands
// over the room, the board's tip after a pair or the level-name banner at the
// start: the screen goes with the room, and on the next visit the room is the
// only screen and its menu button opens the game menu.
struct OverTheRoom {
    const char* what;
    const char* toTheBoard; // from the map, up to the screen over the room
    const char* screens;    // the stack when the player leaves
    const char* backOnTheBoard;
};

class LeaveRun : public ScriptedRun, public testing::WithParamInterface<OverTheRoom> {};

TEST_P(LeaveRun, TheScreenOverTheRoomLeavesWithIt) {
    const OverTheRoom& c = GetParam();
    const std::string play = "click " + ElementBox("ui/mainmenu.xml", "main_play").Centre() +
                             "\nwait screen -1\nwait still\n";
    // No wait after the game menu comes: the banner stands some 3 s.
    ASSERT_EQ(Play("timeout 60\n" + kToTheMenu + play + "seed 5\nclick 128 292\n" + c.toTheBoard +
                   "click 60 724\nwait modal 10\nclickon gamemenu_quit\nwait modal "
                   "44\nscreens\nclickon tomenu\nwait screen 5\nwait still\nscreens\n" +
                   play + "click 128 292\nwait screen 4\nwait board 3\n" + c.backOnTheBoard +
                   "click 60 724\nwait modal 10\nscreens\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_EQ(LogLines(log, "Scripted run: screens "),
              (std::vector<std::string>{c.screens, "5", "4"}))
        << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LeaveRun,
    testing::Values(OverTheRoom{"Tip",
                                "wait screen 4\nwait still\nwait modal 333\nclick 512 616\nwait "
                                "nomodal\npair\nwait screen 1024\n",
                                "4 1024", ""},
                    // The level's help page, not seen in the first visit, comes in the second.
                    OverTheRoom{"Banner", "wait screen 77\n", "4 77",
                                "wait modal 333\nclick 512 616\nwait nomodal\n"}),
    [](const testing::TestParamInfo<OverTheRoom>& info) { return std::string(info.param.what); });

// The quit box tells what leaving does: a level left and played again is
// dealt afresh, with all its tiles.
TEST_F(ScriptedRun, TheQuitBoxSaysALevelLeftIsDealtAfresh) {
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\n") +
                   "wait still\nwait modal 333\nclick 512 616\nwait nomodal\ntiles\npair\nwait "
                   "screen 1024\ntiles\n" +
                   kOpenMenu +
                   "clickon gamemenu_quit\nwait modal 44\ntext mess\nclickon tomenu\nwait screen "
                   "5\nwait still\nclick " +
                   ElementBox("ui/mainmenu.xml", "main_play").Centre() +
                   "\nwait screen -1\nwait still\nclick 128 292\nwait screen 4\nwait board "
                   "3\ntiles\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_EQ(LogLines(log, "Scripted run: tiles "), (std::vector<std::string>{"16", "14", "16"}))
        << log;
    const std::vector<std::string> message = LogLines(log, "Scripted run: text mess ");
    ASSERT_EQ(message.size(), 1u) << log;
    EXPECT_EQ(message[0].find("kept"), std::string::npos) << message[0];
    EXPECT_NE(message[0].find("afresh"), std::string::npos) << message[0];
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// A tip answered OK stays seen: leaving for the main menu, which reads the
// progress again, and playing on does not bring it back.
TEST_F(ScriptedRun, ATipAnsweredStaysSeenAfterTheMainMenu) {
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\n") +
                   "wait still\nwait modal 333\nclick 512 616\nwait nomodal\npair\nwait "
                   "screen 1024\nclickon ok\nwait screen 4\n" +
                   kOpenMenu +
                   "clickon gamemenu_quit\nwait modal 44\nclickon tomenu\nwait screen 5\nwait "
                   "still\nclick " +
                   ElementBox("ui/mainmenu.xml", "main_play").Centre() +
                   "\nwait screen -1\nwait still\nclick 128 292\nwait screen 4\nwait board "
                   "3\npair\nwait 1.5\nscreens\nquit\n"),
              0)
        << Log();
    const std::vector<std::string> screens = LogLines(Log(), "Scripted run: screens ");
    ASSERT_EQ(screens.size(), 1u) << Log();
    EXPECT_EQ(screens[0], "4") << "no tip over the room";
}

// The board's "show free tiles" box unticked, then the game menu's way to
// the main menu, which reads the progress again: the level played again
// finds the box as the player left it.
TEST_F(ScriptedRun, TheFreeTilesBoxStaysAsLeftAfterTheMainMenu) {
    const std::string toTheLevel = "click " + ElementBox("ui/mainmenu.xml", "main_play").Centre() +
                                   "\nwait screen -1\nwait still\nclick 128 292\nwait screen "
                                   "4\nwait board 3\nchecked checkbox\n";
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\n") +
                   "wait still\nwait modal 333\nclick 512 616\nwait nomodal\nchecked "
                   "checkbox\nclickon checkbox\nwait 0.2\nchecked checkbox\n" +
                   kOpenMenu +
                   "clickon gamemenu_quit\nwait modal 44\nclickon tomenu\nwait screen "
                   "5\nwait still\n" +
                   toTheLevel + "quit\n"),
              0)
        << Log();
    EXPECT_EQ(LogLines(Log(), "Scripted run: checked "),
              (std::vector<std::string>{"checkbox 1", "checkbox 0", "checkbox 0"}))
        << Log();
}

namespace {

// Runs that end at a level's end, and the result the next run finds.
class LevelEndRun : public ScriptedRun {
protected:
    // The player's saved result of the first level, as a new run reads it.
    std::pair<int, int> SavedFirstLevel(const std::string& game) {
        if (Play("timeout 10\nsaved\nquit\n", {"-wd=" + game}) != 0) return {-1, -1};
        const std::vector<std::string> saved = LogLines(Log(), "Scripted run: saved ");
        if (saved.size() != 1) return {-1, -1};
        std::istringstream in(saved[0]);
        int stage = -1, level = -1, best = -1, stars = -1;
        std::string word;
        in >> stage >> level >> word >> best >> word >> stars;
        return {best, stars};
    }
    // From a fresh start to the first level's last pair, on the one-pair game.
    std::string ToTheLastPair(const std::string& tiles) {
        return "timeout 30\nseed 5\nplayer tester\n" + kPastTheLogos + "click " +
               ElementBox("ui/mainmenu.xml", "main_play").Centre() +
               "\nwait screen -1\nwait still\nclick 128 292\nwait screen 77\nwait screen "
               "4\nwait modal 333\nclick 512 616\nwait nomodal\n" +
               tiles;
    }
};

// How a run is ended from outside the game: the window's close button, or a
// signal as a desktop's log-out, a terminal's Ctrl-C or its closing sends it;
// a closing terminal sends two hang-ups, a log-out SIGTERM and SIGHUP.
class ExitRun : public LevelEndRun, public testing::WithParamInterface<const char*> {};

std::string ExitName(const testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

} // namespace

// A player's finished level, then a run ended while the logos show: the next
// run finds the level's result as it was, not the empty progress of a start.
TEST_P(ExitRun, EndingTheGameDuringTheLogosKeepsTheProgress) {
    const std::string game = folder / "game", tiles = WriteOnePairGame();
    ASSERT_FALSE(tiles.empty());
    ASSERT_EQ(Play(ToTheLastPair(tiles) + "wait modal 111\nquit\n", {"-wd=" + game}), 0) << Log();
    const std::pair<int, int> finished = SavedFirstLevel(game);
    ASSERT_GE(finished.first, 100) << Log();
    ASSERT_GE(finished.second, 1);
    ASSERT_EQ(Play(std::string("timeout 10\nwait 1\n") + GetParam() + "\nwait 5\ncurrent\nquit\n",
                   {"-wd=" + game}),
              0)
        << Log();
    EXPECT_EQ(Log().find("Scripted run: current"), std::string::npos) << "ended at once: " << Log();
    EXPECT_EQ(SavedFirstLevel(game), finished) << Log();
}

// The last pair, then the game ended while the "level complete" banner
// stands: the level's result is kept.
TEST_P(ExitRun, EndingTheGameDuringTheLevelCompleteBannerKeepsTheResult) {
    const std::string game = folder / "game", tiles = WriteOnePairGame();
    ASSERT_FALSE(tiles.empty());
    ASSERT_EQ(
        Play(ToTheLastPair(tiles) + "wait 1\nscreens\n" + GetParam() + "\nwait 5\nscreens\nquit\n",
             {"-wd=" + game}),
        0)
        << Log();
    EXPECT_EQ(LogLines(Log(), "Scripted run: screens ").size(), 1u) << "ended at once: " << Log();
    const std::pair<int, int> saved = SavedFirstLevel(game);
    EXPECT_GE(saved.first, 100) << Log();
    EXPECT_GE(saved.second, 1);
}

// The last pair, then the game ended at once, while the pair's rings still
// play and before the level's end shows anything: the result is kept.
TEST_P(ExitRun, EndingTheGameRightAfterTheLastPairKeepsTheResult) {
    const std::string game = folder / "game", tiles = WriteOnePairGame();
    ASSERT_FALSE(tiles.empty());
    ASSERT_EQ(Play(ToTheLastPair(tiles) + "wait tiles 0\neffects\n" + GetParam() +
                       "\nwait 5\nscreens\nquit\n",
                   {"-wd=" + game}),
              0)
        << Log();
    const std::vector<std::string> effects = LogLines(Log(), "Scripted run: effects ");
    ASSERT_EQ(effects.size(), 1u) << Log();
    EXPECT_GT(std::stoi(effects[0]), 0) << "the rings still play";
    EXPECT_TRUE(LogLines(Log(), "Scripted run: screens ").empty()) << "ended at once: " << Log();
    const std::pair<int, int> saved = SavedFirstLevel(game);
    EXPECT_GE(saved.first, 100) << Log();
    EXPECT_GE(saved.second, 1);
}

// The one-minute game's time runs out, then the game ends while "time is
// over" stands: the result won by then is kept.
TEST_P(ExitRun, EndingTheGameWhenAOneMinuteLevelsTimeIsOverKeepsTheResult) {
    const std::string game = folder / "game";
    ASSERT_TRUE(WriteOneMinuteGame());
    ASSERT_EQ(
        Play(ToTheLastPair("wait board 3\npair\nwait tiles 2\nclock 59.9\nwait 0.3\nscreens\n") +
                 GetParam() + "\nwait 5\nscreens\nquit\n",
             {"-wd=" + game}),
        0)
        << Log();
    const std::vector<std::string> screens = LogLines(Log(), "Scripted run: screens ");
    ASSERT_EQ(screens.size(), 1u) << "ended at once: " << Log();
    EXPECT_EQ(screens[0].find("111"), std::string::npos) << "before the level-complete dialog";
    const std::pair<int, int> saved = SavedFirstLevel(game);
    EXPECT_GT(saved.first, 1000) << "the pair and the half of the tiles taken: " << Log();
    EXPECT_EQ(saved.second, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitRun,
                         testing::Values("close", "signal term", "signal int", "signal hup",
                                         "signal hup hup", "signal term hup"),
                         ExitName);

// A closing terminal sends two hang-ups a few milliseconds apart, a log-out
// SIGTERM and SIGHUP at once: either ends the game in the middle of a level as
// one SIGTERM does, through its shutdown and what that saves (here, the tiles
// removed so far).
TEST_F(ScriptedRun, StopSignalsThatComeTogetherEndTheGameAsOneSignalDoes) {
    std::string toTheMiddle = "timeout 60\n" + ToTheRoom("seed 5\n") +
                              "wait still\nwait modal 333\nclick 512 616\nwait nomodal\n";
    for (int pair = 0; pair < 3; ++pair)
        toTheMiddle += "pair\nwait 0.5\n";
    std::vector<std::string> stored;
    for (const char* way : {"signal term", "signal hup hup", "signal term hup"}) {
        SCOPED_TRACE(way);
        std::filesystem::remove_all(folder / "data");
        EXPECT_EQ(Play(toTheMiddle + way + "\nwait 5\nscreens\nquit\n"), 0) << Log();
        EXPECT_TRUE(LogLines(Log(), "Scripted run: screens ").empty())
            << "ended at once: " << Log();
        ASSERT_EQ(Play("timeout 10\ntotals\nquit\n"), 0) << Log();
        const std::vector<std::string> totals = LogLines(Log(), "Scripted run: totals ");
        ASSERT_EQ(totals.size(), 1u) << Log();
        stored.push_back(totals[0]);
    }
    EXPECT_EQ(stored[0], "0 6 0 0 0 0") << "three pairs' tiles removed";
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_EQ(stored[2], stored[0]);
}

// Started with hang-ups ignored, as under nohup, the game plays on when its
// terminal closes.
TEST_F(ScriptedRun, AGameStartedWithHangUpsIgnoredPlaysOnAfterOne) {
    ignoredSignals = {SIGHUP};
    ASSERT_EQ(Play("timeout 30\n" + kToTheMenu + "signal hup\nwait 1\nscreens\nquit\n"), 0)
        << Log();
    EXPECT_EQ(LogLines(Log(), "Scripted run: screens ").size(), 1u) << "played on: " << Log();
}

// A kill right after the last pair, as a crash would end the game: the
// result was stored with the pair.
TEST_F(LevelEndRun, AKillRightAfterTheLastPairKeepsTheResult) {
    const std::string game = folder / "game", tiles = WriteOnePairGame();
    ASSERT_FALSE(tiles.empty());
    ASSERT_NE(Play(ToTheLastPair(tiles) + "wait tiles 0\nkill\n", {"-wd=" + game}), 0) << Log();
    const std::pair<int, int> saved = SavedFirstLevel(game);
    EXPECT_GE(saved.first, 100) << Log();
    EXPECT_GE(saved.second, 1);
}

namespace {

// Runs whose progress cannot be saved: the game says so once, on the main
// menu before anything is played, or where the player is when saving stops.
class NotSavedRun : public ScriptedRun {
protected:
    std::string NoticeText() {
        const std::vector<std::string> text = LogLines(Log(), "Scripted run: text mess ");
        return text.size() == 1 ? text[0] : "";
    }
    std::string DatabasePath() { return folder / "data/Halvard Games/Orvane/prefsdb.dat"; }
};

} // namespace

// A copy started while another runs (--multiple) keeps its changes in
// memory: it says so on screen, and writes a log of its own.
TEST_F(NotSavedRun, ASecondCopyTellsThePlayerAndKeepsItsOwnLog) {
    folder.Write("first.txt", "timeout 60\nplayer first\ncurrent\nwait 40\nquit\n");
    testsupport::ChildProcess first(QX_SCRIPTED_RUN, {folder / "first.txt"},
                                    {"XDG_DATA_HOME=" + (folder / "data"),
                                     "XDG_RUNTIME_DIR=" + folder.Path(), "ALSOFT_DRIVERS=null"});
    for (int wait = 0; wait < 300 && Log().find("Scripted run: current") == std::string::npos;
         ++wait)
        usleep(100000);
    ASSERT_NE(Log().find("Scripted run: current first"), std::string::npos) << Log();
    const std::string firstLog = Log();
    ASSERT_EQ(Play("timeout 20\n" + kPastTheLogos +
                       "wait modal 21\ntext mess\nclickon ok\nwait "
                       "nomodal\nquit\n",
                   {"--multiple"}),
              0)
        << folder.Read("data/Halvard Games/Orvane/logfile-2.txt");
    first.Kill();
    first.Wait(5000);
    const std::string log = folder.Read("data/Halvard Games/Orvane/logfile-2.txt");
    EXPECT_NE(log.find("is in use by another copy of the game"), std::string::npos) << log;
    const std::vector<std::string> text = LogLines(log, "Scripted run: text mess ");
    ASSERT_EQ(text.size(), 1u) << log;
    EXPECT_NE(text[0].find("will be saved"), std::string::npos) << text[0];
    EXPECT_EQ(Log().find(firstLog), 0u) << "the first copy's log is its own";
    EXPECT_EQ(Log().find("in use by another copy"), std::string::npos) << Log();
}

// The disk fills up during play: the level's end cannot be saved, and the
// player is told so over the level-complete dialog, once; the main menu
// says nothing more.
TEST_F(NotSavedRun, ADiskThatFillsDuringPlayIsToldOnTheScreenOnce) {
    const std::string game = folder / "game", tiles = WriteOnePairGame();
    ASSERT_FALSE(tiles.empty());
    ASSERT_EQ(Play("timeout 30\nseed 5\nplayer tester\n" + kPastTheLogos + "click " +
                       ElementBox("ui/mainmenu.xml", "main_play").Centre() +
                       "\nwait screen -1\nwait still\nclick 128 292\nwait screen 77\nwait screen "
                       "4\nwait modal 333\nclick 512 616\nwait nomodal\ndiskfull\n" +
                       tiles + "wait modal 21\ntext mess\nclickon ok\nwait modal 111\nclick " +
                       ElementBox("ui/levelcomplete.xml", "mainmenu").Centre() +
                       "\nwait screen 5\nwait still\nwait 1\ntimeout 1\nwait nomodal\nquit\n",
                   {"-wd=" + game}),
              0)
        << "no second notice over the main menu: " << Log();
    EXPECT_NE(Log().find("(database or disk is full); keeping this session's values in memory"),
              std::string::npos)
        << Log();
    EXPECT_NE(NoticeText().find("cannot write"), std::string::npos) << Log();
}

// A settings file without its cipher key, in the folder the game starts in:
// it reads nothing it cannot decipher, writes nothing, and tells the player so.
TEST_F(NotSavedRun, SettingsWithoutTheKeyLeaveTheDatabaseAloneAndSaySo) {
    ASSERT_EQ(Play("timeout 20\nplayer keeper\nwait 0.5\nquit\n"), 0) << Log();
    const std::string stored = folder.Read("data/Halvard Games/Orvane/prefsdb.dat");
    ASSERT_FALSE(stored.empty());
    const std::string game = folder / "game";
    std::filesystem::create_directories(game);
    std::filesystem::copy(kAssets, game + "/assets", std::filesystem::copy_options::recursive);
    std::string settings = folder.Read("game/assets/settings.xml");
    const size_t key = settings.find("<encryptionkey>");
    ASSERT_NE(key, std::string::npos);
    settings.erase(key, settings.find('\n', key) - key);
    folder.Write("game/assets/settings.xml", settings);
    ASSERT_EQ(Play("timeout 20\nwait 1\nclick 512 384\nwait screen 5\nwait modal 21\ntext "
                   "mess\nclickon ok\nwait modal 101\ntype Newcomer\nclickon ok\nwait screen "
                   "-1\nquit\n",
                   {}, {"ALSOFT_DRIVERS=null", "QX_SCRIPTED_FOLDER=" + game}),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("No encryption key set before TPrefsDB construction!"), std::string::npos)
        << log;
    EXPECT_NE(log.find("is only read"), std::string::npos) << log;
    EXPECT_NE(NoticeText().find("settings"), std::string::npos) << log;
    EXPECT_TRUE(folder.Read("data/Halvard Games/Orvane/prefsdb.dat") == stored)
        << "nothing written under the wrong key";
    ASSERT_EQ(Play("timeout 20\nwait 1\ncurrent\nquit\n"), 0) << Log();
    EXPECT_EQ(LogLines(Log(), "Scripted run: current "), std::vector<std::string>{"keeper"});
}

// The options from the main menu: the menu's shadow fades in behind the
// dialog and rests at 0.6 of its picture, then fades out once the dialog has
// flown out. The strip left of the dialog, above the mouse, is measured; the
// scene moving in it changes little.
TEST_F(ScriptedRun, TheOptionsFromTheMainMenuDarkenItUntilTheyClose) {
    const char* const names[] = {"before", "fading-in", "open", "fading-out", "after"};
    std::vector<std::string> files;
    for (const char* name : names)
        files.push_back(folder / (std::string(name) + ".png"));
    ASSERT_EQ(Play(kToTheMenu + "wait nomodal\nmove 20 740\nwait 0.3\nshot " + files[0] +
                   "\nclick " + ElementBox("ui/mainmenu.xml", "main_options").Centre() +
                   "\nwait 0.3\nshot " + files[1] + "\nwait modal 0\nwait 1.2\nshot " + files[2] +
                   "\nclickon close\nwait nomodal\nwait 0.4\nshot " + files[3] + "\nwait 1\nshot " +
                   files[4] + "\nquit\n"),
              0)
        << Log();
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
    Shot shadow, shots[5];
    ASSERT_TRUE(ReadStretched(kVeil, kScreenWidth, kScreenHeight, shadow));
    for (size_t i = 0; i < files.size(); ++i)
        ASSERT_TRUE(Read(files[i], shots[i])) << files[i];
    // The strip's mean level, each pixel under the shadow picture at that factor.
    const Box strip{0, 0, 256, 700, ""};
    const auto level = [&](const Shot& shot, double factor) {
        double sum = 0;
        for (int y = strip.y; y < strip.y + strip.height; ++y)
            for (int x = strip.x; x < strip.x + strip.width; ++x)
                for (size_t i = 0; i < 3; ++i)
                    sum += shot.At(x, y)[i] * (1.0 - factor * shadow.At(x, y)[3] / 255.0);
        return sum / (3.0 * strip.width * strip.height);
    };
    const double before = level(shots[0], 0), fadingIn = level(shots[1], 0),
                 open = level(shots[2], 0), fadingOut = level(shots[3], 0),
                 after = level(shots[4], 0);
    ASSERT_GT(before, 20) << "the menu's scene is not black";
    EXPECT_NEAR(open / level(shots[0], 0.6), 1.0, 0.05) << "the shadow rests at 0.6";
    EXPECT_LT(fadingIn, before * 0.95);
    EXPECT_GT(fadingIn, open * 1.1);
    EXPECT_LT(fadingOut, after * 0.95);
    EXPECT_GT(fadingOut, open * 1.1);
    EXPECT_NEAR(after / before, 1.0, 0.04) << "no shadow is left";
}

// Escape in the room opens the pause dialog once the key is let go, and the
// space bar closes it; Escape closes it too, without opening it again on
// its release. Play goes on: a pair is taken after each pause (the first
// pair's tip, a screen over the room, is closed between).
TEST_F(ScriptedRun, EscapePausesTheBoardAndSpaceOrEscapeGoesOn) {
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\n") +
                   "wait still\nwait modal 333\nclick 512 616\nwait nomodal\nwait calm\ntiles\nkey "
                   "escape\nwait modal 304\nkey space\nwait nomodal\nwait calm\npair\nwait screen "
                   "1024\nclickon ok\nwait screen 4\ntiles\nkey escape\nwait modal 304\nkey "
                   "escape\nwait nomodal\nwait calm\npair\nwait 0.5\ntiles\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_EQ(LogLines(log, "Scripted run: tiles "), (std::vector<std::string>{"16", "14", "12"}))
        << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// A restart from the game menu while the change bonus's flashes still run
// (the board stands still under the menu) starts the level afresh: the
// flashes, deleted unfinished, complete nothing, and the saved progress stays
// as it was.
TEST_F(ScriptedRun, ARestartDuringTheChangeFlashesCompletesNothing) {
    ASSERT_EQ(Play("timeout 60\n" + ToTheRoom("seed 5\nlevel 0 3\n") +
                   "wait still\nwait modal 333\nclick 512 616\nwait nomodal\nsaved\nbonus "
                   "2\nwait 0.05\n" +
                   kOpenMenu +
                   "effects\nclickon gamemenu_replay\nwait board 1\nwait board "
                   "3\ntiles\nsaved\npair\nwait "
                   "0.5\ntiles\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    const std::vector<std::string> effects = LogLines(log, "Scripted run: effects ");
    ASSERT_EQ(effects.size(), 1u) << log;
    EXPECT_GE(std::stoi(effects[0]), 2) << "the bonus tile's ghost and the flashes";
    EXPECT_EQ(LogLines(log, "Scripted run: tiles "), (std::vector<std::string>{"72", "70"})) << log;
    const std::vector<std::string> saved = LogLines(log, "Scripted run: saved ");
    ASSERT_EQ(saved.size(), 2u) << log;
    EXPECT_EQ(saved[0], "0 3 best 0 stars 0");
    EXPECT_EQ(saved[1], saved[0]);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

namespace {

// The repository's content in the working folder "game" of the test's
// folder, its first level replaced by the layout under the game type; false
// when the content does not take the change.
bool WriteGameWithFirstLevel(testsupport::TempFolder& folder, const std::string& layout,
                             int gameType) {
    const std::string game = folder / "game";
    std::filesystem::create_directories(game);
    std::filesystem::copy(kAssets, game + "/assets", std::filesystem::copy_options::recursive);
    folder.Write("game/assets/layouts/first.xml", layout);
    std::string stages = folder.Read("game/assets/stages.xml");
    const std::string first = "filename=\"firststeps.xml\" laytype=\"0\"";
    if (stages.find(first) == std::string::npos) return false;
    stages.replace(stages.find(first), first.size(),
                   "filename=\"first.xml\" laytype=\"" + std::to_string(gameType) + "\"");
    folder.Write("game/assets/stages.xml", stages);
    return true;
}

} // namespace

bool ScriptedRun::WriteOneMinuteGame() {
    return WriteGameWithFirstLevel(
        folder,
        "<layout><info name=\"Two Pairs\" items=\"4\" layers=\"1\" rows=\"12\" "
        "cols=\"23\"/><coll i=\"0;6;2;1;0\"/><coll i=\"0;6;6;1;0\"/><coll "
        "i=\"0;6;14;1;0\"/><coll i=\"0;6;18;1;0\"/></layout>",
        GameType::OneMinute);
}

std::string ScriptedRun::WriteOnePairGame() {
    const std::string game = folder / "game";
    if (!WriteGameWithFirstLevel(folder,
                                 "<layout><info name=\"One Pair\" items=\"2\" layers=\"1\" "
                                 "rows=\"12\" cols=\"23\"/><coll i=\"0;6;6;1;0\"/><coll "
                                 "i=\"0;6;14;1;0\"/></layout>",
                                 0))
        return "";
    // Where the board puts the two tiles.
    Layout_t::InitStatics();
    Layout_t layout;
    if (!layout.LoadXml("::" + game + "/assets/layouts/first.xml")) return "";
    std::string tiles;
    for (int32_t tile = 0; tile < 2; ++tile)
        tiles += "click " + std::to_string(int(layout.Tile(tile).centreX)) + " " +
                 std::to_string(int(layout.Tile(tile).centreY)) + "\n";
    return tiles;
}

// The main road twice, in one fresh user folder, on the repository's content
// with a first level of one pair of free tiles. The first run names the
// player, which leads to the map, plays that level from there and leaves
// through the main menu and its exit box; the second finds the player and
// the result kept.
TEST_F(ScriptedRun, TheMainRoadTwice) {
    const std::string game = folder / "game", tiles = WriteOnePairGame();
    ASSERT_FALSE(tiles.empty());
    // The map's first place is centred at (78 + 50, 232 + 60). The dialog counts
    // the score over 75 frames, up to 0.05 s each, then gives a star each 0.5 s.
    const std::string mapShot = folder / "map.png", doneShot = folder / "done.png",
                      againShot = folder / "again.png";
    ASSERT_EQ(Play("timeout 30\nseed 5\nwait 1\nclick 512 384\nwait modal 101\ntype Ann\nclick " +
                       ElementBox("ui/username.xml", "ok").Centre() +
                       "\nwait screen -1\nwait still\nshot " + mapShot +
                       "\nclick 128 292\nwait screen 77\nwait screen 4\nwait modal 333\nclick 512 "
                       "616\nwait nomodal\n" +
                       tiles + "wait modal 111\nwait 6\nshot " + doneShot + "\nsaved\nclick " +
                       ElementBox("ui/levelcomplete.xml", "mainmenu").Centre() +
                       "\nwait screen 5\nwait still\nclick " +
                       ElementBox("ui/mainmenu.xml", "main_exit").Centre() +
                       "\nwait modal 20\nclick " + ElementBox("ui/mbokcancel.xml", "ok").Centre() +
                       "\ntimeout 5\nwait screen 99\n",
                   {"-wd=" + game}),
              0)
        << Log();
    const std::vector<std::string> saved = LogLines(Log(), "Scripted run: saved ");
    ASSERT_EQ(saved.size(), 1u) << Log();
    std::istringstream in(saved[0]);
    int stage = -1, level = -1, best = 0, stars = 0;
    std::string word;
    ASSERT_TRUE(in >> stage >> level >> word >> best >> word >> stars) << saved[0];
    EXPECT_GE(stars, 1);
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
    // Stars are drawn from the top-left corner: the map's place 1 at
    // (78 + 17, 232 + 92), 22 wide; the dialog's centred on "Star1" to
    // "Star3", the dialog's corner at (208, 72).
    const int mapStars[3][2] = {{106, 335}, {128, 335}, {150, 335}};
    const int dialogStars[3][2] = {{432, 272}, {512, 264}, {592, 272}};
    ExpectStars(mapShot, "textures/map/", 0, mapStars);
    ExpectStars(doneShot, "textures/gui/levelcomplete/", stars, dialogStars);

    ASSERT_EQ(Play("timeout 30\nseed 5\nwait 1\nclick 512 384\nwait screen 5\nwait still\nclick " +
                       ElementBox("ui/mainmenu.xml", "main_play").Centre() +
                       "\nwait screen -1\nwait still\nshot " + againShot + "\nquit\n",
                   {"-wd=" + game}),
              0)
        << Log();
    ExpectStars(againShot, "textures/map/", stars, mapStars);
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

void ScriptedRun::ExpectStars(const std::string& shotFile, const std::string& folder, int earned,
                              const int (*at)[2]) {
    Shot shot, gold, grey;
    ASSERT_TRUE(Read(shotFile, shot));
    ASSERT_TRUE(Read(kAssets + folder + "goldstar.png", gold));
    ASSERT_TRUE(Read(kAssets + folder + "graystar.png", grey));
    const auto goldMiddle = MeanAround(gold.pixels, gold.width, gold.width / 2, gold.height / 2);
    const auto greyMiddle = MeanAround(grey.pixels, grey.width, grey.width / 2, grey.height / 2);
    const auto distance = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        int sum = 0;
        for (size_t i = 0; i < 3; ++i)
            sum += std::abs(a[i] - b[i]);
        return sum;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(shotFile + ", star " + std::to_string(i));
        const auto drawn = MeanAround(shot.pixels, shot.width, at[i][0], at[i][1]);
        if (i < earned)
            EXPECT_LT(distance(drawn, goldMiddle), distance(drawn, greyMiddle));
        else
            EXPECT_LT(distance(drawn, greyMiddle), distance(drawn, goldMiddle));
    }
}

namespace {

// Runs whose shots are measured against the pictures the game draws.
class EffectRun : public ScriptedRun {
protected:
    // Where a picture, laid with its alpha over `under`, matches the shot best.
    struct Place {
        int x = 0, y = 0;        // the picture's top-left corner
        double difference = 1e9; // mean per channel of the pixels compared
    };
    // Searches `reach` pixels around (x, y), comparing the picture's pixels
    // of at least `minAlpha`.
    static Place PlaceOf(const Shot& picture, const Shot& under, const Shot& shot, int x, int y,
                         int reach, int minAlpha) {
        Place best;
        for (int top = y - reach; top <= y + reach; ++top)
            for (int left = x - reach; left <= x + reach; ++left) {
                if (left < 0 || top < 0 || left + picture.width > shot.width ||
                    top + picture.height > shot.height)
                    continue;
                const double difference = Difference(picture, under, shot, left, top, minAlpha);
                if (difference < best.difference) best = {left, top, difference};
            }
        return best;
    }
    // The opacity at which the cover picture, laid over `clear`, darkens the
    // 7x7 square around the point as much as the shot shows it darkened.
    static double Opacity(const Shot& shot, const Shot& clear, const Shot& cover, int x, int y) {
        const auto seen = MeanAround(shot.pixels, shot.width, x, y);
        const auto bare = MeanAround(clear.pixels, clear.width, x, y);
        double alpha = 0.0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                alpha += cover.At(x + dx, y + dy)[3] / 255.0 / 49.0;
        const double kept = double(seen[0] + seen[1] + seen[2]) / (bare[0] + bare[1] + bare[2]);
        return (1.0 - kept) / alpha;
    }
    // The opacity that most points of a grid, bright enough in `clear` to
    // tell, agree on within 0.1, and the share of them that do.
    struct Cover {
        double opacity = 0.0, agreeing = 0.0;
    };
    static Cover CoverOver(const Shot& shot, const Shot& clear, const Shot& cover) {
        std::vector<double> seen;
        for (int y = 64; y < clear.height; y += 96)
            for (int x = 64; x < clear.width; x += 96) {
                const auto bare = MeanAround(clear.pixels, clear.width, x, y);
                if (bare[0] + bare[1] + bare[2] >= 90)
                    seen.push_back(Opacity(shot, clear, cover, x, y));
            }
        if (seen.empty()) return {};
        std::sort(seen.begin(), seen.end());
        const double median = seen[seen.size() / 2];
        const auto agreeing = std::count_if(
            seen.begin(), seen.end(), [median](double o) { return std::abs(o - median) <= 0.1; });
        return {median, double(agreeing) / double(seen.size())};
    }

private:
    static double Difference(const Shot& picture, const Shot& under, const Shot& shot, int left,
                             int top, int minAlpha) {
        double sum = 0.0;
        int compared = 0;
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px) {
                const uint8_t* p = picture.At(px, py);
                if (p[3] < minAlpha) continue;
                const uint8_t* below = under.At(left + px, top + py);
                const uint8_t* seen = shot.At(left + px, top + py);
                for (int i = 0; i < 3; ++i)
                    sum += std::abs(seen[i] - (p[i] * p[3] + below[i] * (255 - p[3])) / 255.0);
                ++compared;
            }
        return compared ? sum / (3.0 * compared) : 1e9;
    }
};

// Points of the board that no tile, text, tip or dialog covers.
constexpr std::pair<int, int> kFeltBesideTheDialog[] = {
    {60, 150}, {960, 150}, {60, 384}, {960, 384}, {960, 600}};
// Points of the felt under the level-complete dialog, clear of the banner.
constexpr std::pair<int, int> kFeltUnderTheDialog[] = {{300, 150}, {700, 200}, {700, 550}};

} // namespace

// On a level of one pair: the hint marks both tiles with its marker 5 pixels
// right of and 5 up from each tile's centre. Clearing the pair shows the
// level-complete banner centred on the screen; the dialog and its shadow
// come only once the banner has faded, and the shadow rests at opacity 0.6
// over the board.
TEST_F(EffectRun, TheHintMarksThePairAndTheBannerComesBeforeTheShadowedDialog) {
    const std::string game = folder / "game", tiles = WriteOnePairGame();
    ASSERT_FALSE(tiles.empty());
    const std::string before = folder / "before.png", hinted = folder / "hinted.png",
                      banner = folder / "banner.png", fading = folder / "fading.png",
                      dialog = folder / "dialog.png";
    // The level ends once the pair's own effects are over ("wait calm"); its
    // banner stands from 0.4 s to 1.0 s after that, then fades over 1.5 s.
    ASSERT_EQ(Play("timeout 30\n" + ToTheRoom("seed 5\n") +
                       "wait still\nwait modal 333\nclick 512 616\nwait nomodal\nmove 1010 "
                       "740\nwait calm\ncentres\nshot " +
                       before + "\nclickon hintbtn\nwait 0.05\nshot " + hinted + "\n" + tiles +
                       "move 1010 740\nwait calm\nwait 0.6\nshot " + banner + "\nwait 1.2\nshot " +
                       fading + "\ntimeout 4\nwait modal 111\nwait 1.2\nshot " + dialog +
                       "\nquit\n",
                   {"-wd=" + game}),
              0)
        << Log();
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
    const std::vector<std::string> centres = LogLines(Log(), "Scripted run: centre ");
    ASSERT_EQ(centres.size(), 2u) << Log();

    Shot clear, marked, marker, cover;
    ASSERT_TRUE(Read(before, clear));
    ASSERT_TRUE(Read(hinted, marked));
    ASSERT_TRUE(Read(kAssets + "textures/effect/hint.png", marker));
    ASSERT_TRUE(ReadStretched(kVeil, kScreenWidth, kScreenHeight, cover));
    for (const std::string& centre : centres) {
        SCOPED_TRACE("tile at " + centre);
        std::istringstream in(centre);
        int x = 0, y = 0;
        ASSERT_TRUE(in >> x >> y);
        const int left = x + 5 - marker.width / 2, top = y - 5 - marker.height / 2;
        const Place place = PlaceOf(marker, clear, marked, left, top, 12, 1);
        EXPECT_NEAR(place.x, left, 1);
        EXPECT_NEAR(place.y, top, 1);
        EXPECT_LT(place.difference, 8.0) << "the marker is drawn there, turned a little";
    }

    Shot text, shown;
    ASSERT_TRUE(Read(kAssets + "textures/loc/levelcompletetext.png", text));
    ASSERT_TRUE(Read(banner, shown));
    const int left = 512 - text.width / 2, top = 384 - text.height / 2;
    const Place place = PlaceOf(text, clear, shown, left, top, 12, 255);
    EXPECT_EQ(place.x, left);
    EXPECT_EQ(place.y, top);
    EXPECT_LT(place.difference, 4.0) << "the banner stands at full opacity";

    Shot faded, behind;
    ASSERT_TRUE(Read(fading, faded));
    ASSERT_TRUE(Read(dialog, behind));
    for (const auto& [x, y] : kFeltBesideTheDialog) {
        SCOPED_TRACE(testing::Message() << "beside the dialog at " << x << "," << y);
        EXPECT_NEAR(Opacity(shown, clear, cover, x, y), 0.0, 0.04) << "no shadow with the banner";
        EXPECT_NEAR(Opacity(faded, clear, cover, x, y), 0.0, 0.04) << "none while it fades";
        EXPECT_NEAR(Opacity(behind, clear, cover, x, y), 0.6, 0.04) << "the dialog's shadow";
    }
    for (const auto& [x, y] : kFeltUnderTheDialog) {
        SCOPED_TRACE(testing::Message() << "under the dialog at " << x << "," << y);
        EXPECT_NEAR(Opacity(shown, clear, cover, x, y), 0.0, 0.04) << "no dialog with the banner";
        EXPECT_NEAR(Opacity(faded, clear, cover, x, y), 0.0, 0.04) << "none while it fades";
    }
}

// A screen swap through the fader: the main menu darkens toward the middle of
// the fade, the map comes up under the cover then and clears after it. Each
// shot is measured as its screen, clear, under the fader's picture at one
// opacity: the points that are bright enough to tell agree on it.
TEST_F(EffectRun, AScreenSwapDarkensTowardItsMiddleAndTheNewScreenClearsAfterIt) {
    const std::string dim = folder / "dim.png", logo = folder / "logo.png",
                      menu = folder / "menu.png", covering = folder / "covering.png",
                      covered = folder / "covered.png", uncovering = folder / "uncovering.png",
                      map = folder / "map.png";
    // The cover takes 0.5 s, the uncover 0.5 s more; the swap comes between.
    // A shot may come a frame early, or late on a loaded machine: each is
    // taken where the bounds allow a frame early and a tenth of a second late.
    ASSERT_EQ(Play("player tester\nwait 0.75\nshot " + dim + "\nwait still\nshot " + logo +
                   "\nclick 512 384\nwait screen 5\nwait still\nmove 20 740\nwait 0.5\nshot " +
                   menu + "\nclick " + ElementBox("ui/mainmenu.xml", "main_play").Centre() +
                   "\nwait 0.15\nshot " + covering + "\nwait 0.22\nshot " + covered +
                   "\nwait 0.38\nshot " + uncovering + "\nwait still\nshot " + map + "\nquit\n"),
              0)
        << Log();
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();

    Shot cover, before, early, middle, late, after;
    ASSERT_TRUE(ReadStretched(kVeil, kScreenWidth, kScreenHeight, cover));
    ASSERT_TRUE(Read(menu, before) && Read(covering, early) && Read(covered, middle));
    ASSERT_TRUE(Read(uncovering, late) && Read(map, after));
    const Cover first = CoverOver(early, before, cover), second = CoverOver(middle, before, cover),
                third = CoverOver(late, after, cover);
    EXPECT_GT(first.opacity, 0.15);
    EXPECT_LT(first.opacity, 0.5);
    EXPECT_GT(second.opacity, 0.65) << "darker toward the middle";
    EXPECT_LT(second.opacity, 0.95);
    EXPECT_GT(third.opacity, 0.2) << "the map under the cover";
    EXPECT_LT(third.opacity, 0.7);
    for (const Cover& c : {first, second, third})
        EXPECT_GT(c.agreeing, 0.85) << "one screen under one cover";

    // The first screen, the logo, is lighter once its fade is over.
    Shot under, shown;
    ASSERT_TRUE(Read(dim, under));
    ASSERT_TRUE(Read(logo, shown));
    const auto brightness = [](const Shot& shot) {
        int64_t sum = 0;
        for (int y = 4; y < shot.height; y += 16)
            for (int x = 4; x < shot.width; x += 16)
                sum += shot.At(x, y)[0] + shot.At(x, y)[1] + shot.At(x, y)[2];
        return sum;
    };
    EXPECT_GT(brightness(shown), brightness(under) * 2);
}

namespace {

// Two runs on one user folder: the first names a player through the
// selection dialog, the second finds it.
class PlayerRun : public ScriptedRun {
protected:
    // The last rectangle the run's "rect" step logged for the window.
    static Box LoggedRect(const std::string& log, const std::string& name) {
        Box box;
        for (const std::string& line : LogLines(log, "Scripted run: rect " + name + " ")) {
            std::istringstream in(line);
            in >> box.x >> box.y >> box.width >> box.height;
        }
        return box;
    }
    // Pixels of the box within the tolerance of the colour in every channel.
    static int PixelsNear(const Shot& shot, const Box& box, std::array<int, 3> colour,
                          int tolerance) {
        int count = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x) {
                bool near = true;
                for (size_t i = 0; i < 3; ++i)
                    near = near && std::abs(shot.At(x, y)[i] - colour[i]) <= tolerance;
                count += near;
            }
        return count;
    }
};

// "namelbl" and the selection's lines, as the description files colour them.
constexpr std::array<int, 3> kNameColour = {212, 172, 92};
constexpr std::array<int, 3> kSelectedLineColour = {255, 255, 255};

} // namespace

TEST_F(PlayerRun, ANewPlayerNamedThroughTheSelectionIsTheCurrentPlayerOfTheNextRun) {
    const std::string first = folder / "first.png", created = folder / "created.png",
                      chosen = folder / "chosen.png", again = folder / "again.png";
    ASSERT_EQ(Play("timeout 20\nwait modal 101\nrect namelbl\nshot " + first +
                   "\nclickon cancel\nwait nomodal\nclickon notyoulbl\nwait modal 305\nclickon "
                   "create\nwait modal 101\ntype Ann 1\nclickon ok\nwait modal 305\nrect "
                   "name1\nrect name2\nshot " +
                   created + "\nclickon name1\nclickon cancel\nwait nomodal\nwait 1.2\nshot " +
                   chosen + "\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    const Box name = LoggedRect(log, "namelbl"), line1 = LoggedRect(log, "name1"),
              line2 = LoggedRect(log, "name2");
    ASSERT_GT(name.width, 0) << log;
    ASSERT_GT(line1.width, 0) << log;
    Shot shot;
    ASSERT_TRUE(Read(first, shot));
    EXPECT_LT(Spread(shot, name), 24) << "no player, no name";
    ASSERT_TRUE(Read(created, shot));
    EXPECT_GT(PixelsNear(shot, line1, kSelectedLineColour, 40), 20) << "Ann1, highlighted";
    EXPECT_EQ(PixelsNear(shot, line2, kSelectedLineColour, 40), 0) << "an empty line";
    ASSERT_TRUE(Read(chosen, shot));
    EXPECT_GT(PixelsNear(shot, name, kNameColour, 24), 20) << "the menu shows the new name";

    ASSERT_EQ(Play("wait screen 5\nwait 1\ntimeout 0.1\nwait nomodal\nrect namelbl\nshot " + again +
                   "\nquit\n"),
              0)
        << "no name dialog:\n"
        << Log();
    ASSERT_TRUE(Read(again, shot));
    EXPECT_GT(PixelsNear(shot, LoggedRect(Log(), "namelbl"), kNameColour, 24), 20);
}

// With Ann, Bob and Cat, and Bob current: the menu's welcome, behind the
// selection, names the player the selection will make current, the one it
// highlights; also once deleting Ann has made Cat the stored current player
// and the highlight stands on Bob.
TEST_F(PlayerRun, TheWelcomeNamesThePlayerTheSelectionWillMakeCurrent) {
    const std::string open = "clickon notyoulbl\nwait modal 305\n";
    ASSERT_EQ(Play("timeout 30\nplayer Ann\nplayer Bob\nplayer Cat\n" + kPastTheLogos + open +
                   "clickon name2\nclickon cancel\nwait nomodal\nwait still\ncurrent\n" + open +
                   "clickon name1\nwait 0.2\ntext namelbl\nclickon delete\nwait modal 1\nclickon "
                   "ok\nwait modal 305\nwait 0.2\ntext namelbl\ncurrent\nclickon cancel\nwait "
                   "nomodal\nwait 0.2\ntext namelbl\ncurrent\nquit\n"),
              0)
        << Log();
    const std::string log = Log();
    EXPECT_EQ(LogLines(log, "Scripted run: text namelbl "),
              (std::vector<std::string>{"Ann", "Bob", "Bob"}))
        << log;
    EXPECT_EQ(LogLines(log, "Scripted run: current "),
              (std::vector<std::string>{"Bob", "Cat", "Bob"}))
        << "the store's current player: the deletion made Cat current until Done";
}

namespace {

// The shots that "./dev shots" takes, and a box of each that shows what a
// player sees there: a name, a card, a text or a picture that the game fills
// in, and that the screen's description file alone leaves blank. The boxes
// keep clear of the screen's middle, where a mouse left there would draw.
struct ShotContent {
    const char* shot;
    Box box;
    const char* what;
};

const ShotContent kShotContents[] = {
    {"mainmenu", {384, 652, 256, 32, ""}, "the player's name"},
    {"map", {82, 236, 90, 110, ""}, "the first level's card"},
    {"levelname", {372, 345, 280, 40, ""}, "the stage and level on the banner at rest"},
    {"levelcomplete", {400, 185, 224, 110, ""}, "the score and the stars"},
    {"help", {176, 172, 410, 36, ""}, "the heading of the page for the level's game"},
    {"tip", {110, 485, 280, 45, ""}, "the tip's text"},
    {"mbok", {340, 352, 160, 45, ""}, "the message"},
    {"mbokcancel", {380, 362, 125, 30, ""}, "the question"},
    {"gamemenu", {430, 545, 165, 80, ""}, "the tile set's preview"},
    {"selectuser", {336, 205, 350, 65, ""}, "the players' names"},
    {"username", {345, 330, 100, 30, ""}, "the typed name"},
};

class ShotRun : public ScriptedRun, public testing::WithParamInterface<const char*> {};

} // namespace

TEST_P(ShotRun, EveryShotShowsWhatAPlayerSeesThere) {
    std::ifstream file(std::string(QX_SOURCE_DIR) + "/tests/game/scriptedrun/shots/" + GetParam() +
                       ".txt");
    std::stringstream text;
    text << file.rdbuf();
    std::string script = text.str();
    ASSERT_FALSE(script.empty());
    const std::string shots = "build/shots/", here = folder / "";
    for (size_t at = script.find(shots); at != std::string::npos; at = script.find(shots, at))
        script.replace(at, shots.size(), here);
    // Every step ran, every shot among them: a shot that is not written ends the run with 3.
    ASSERT_EQ(Play(script), 0) << Log();
    int checked = 0;
    for (const ShotContent& c : kShotContents) {
        const std::string shot = here + c.shot + ".png";
        if (script.find("shot " + shot + "\n") == std::string::npos) continue;
        SCOPED_TRACE(std::string(c.shot) + ": " + c.what);
        Shot picture;
        ASSERT_TRUE(Read(shot, picture));
        EXPECT_GT(Spread(picture, c.box), 100);
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the script shoots none of the screens above";
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotRun, testing::Values("menu", "level"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
