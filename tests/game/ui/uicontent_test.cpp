// The interface's own content read by the game's readers: every description
// file of "assets/ui" through the description holder, the cursors, the help
// pages and the main menu's scene objects.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/support/inifile.h"
#include "game/objects/object.h"
#include "game/ui/baseslider.h"
#include "game/ui/gamecursors.h"
#include "game/ui/uielements.h"
#include "game/ui/uiinfoholder.h"
#include "tests/game/ui/drawrecords.h"
#include "tests/support/recordingtexture.h"

using KS50::KString;
using KS50::TTextureRef;

namespace {

// Absolute path to the source tree's assets folder; every file the cases read lies under it.
const std::string kAssets = std::string(QX_SOURCE_DIR) + "/assets/";

// Turns a path relative to the assets folder into the "::"-prefixed absolute name the game's
// loaders are given in these cases.
KString Virtual(const std::string& relative) {
    return KString(("::" + kAssets + relative).c_str());
}

// The description files under "ui/" that the per-screen cases walk, each read as "ui/<name>.xml".
const char* const kScreens[] = {"mainmenu",  "map",      "levelname",  "levelcomplete",
                                "gamemenu",  "quitgame", "pause",      "onepara",
                                "options",   "help",     "mbok",       "mbokcancel",
                                "moregames", "username", "selectuser", "tip"};

// (name, type) of every "object" element of a description file.
std::vector<std::pair<std::string, std::string>> Objects(const std::string& relative) {
    // Reads the file directly with TinyXML, apart from the game's readers, so the two can be
    // compared. A file that fails to load or has no root gives an empty list, and a missing type
    // becomes "".
    TiXmlDocument document((kAssets + relative).c_str());
    std::vector<std::pair<std::string, std::string>> out;
    if (!document.LoadFile() || !document.RootElement()) return out;
    for (TiXmlElement* e = document.RootElement()->FirstChildElement("object"); e;
         e = e->NextSiblingElement("object")) {
        const char* type = e->Attribute("type");
        out.emplace_back(e->Attribute("name"), type ? type : "");
    }
    return out;
}

// Width and height from a PNG's header; 0, 0 for a missing file.
std::pair<int, int> PngSize(const std::string& relative) {
    // The first 24 bytes of a PNG hold the signature and the start of the IHDR chunk, whose width
    // and height are 4-byte big-endian numbers at offsets 16 and 20. A missing or shorter file
    // gives 0, 0.
    std::ifstream in(kAssets + relative + ".png", std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    auto word = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    return {word(16), word(20)};
}

// Recording textures of the sizes of the repository's pictures.
TImageTextureMakers PngSizedTextures() {
    // Pictures loaded by name become recording textures of the file's real size, so draw positions
    // and hit tests use true sizes. A missing picture gives null, and masked pictures always get
    // an empty reference.
    TImageTextureMakers makers;
    makers.get = [](const KString& name) -> TTextureRef {
        const auto [width, height] = PngSize(name.CStr());
        if (width == 0) return nullptr;
        return std::make_shared<testsupport::RecordingTexture>(width, height);
    };
    makers.getWithMask = [](const KString&, const KString&) { return TTextureRef(); };
    return makers;
}

std::shared_ptr<testsupport::RecordingTexture> Recording(const StaticImage& image) {
    // Null when the image has no texture or a texture of another kind.
    return std::dynamic_pointer_cast<testsupport::RecordingTexture>(image.GetTexture());
}

class UiContent : public testing::Test {
protected:
    // The shared interface descriptions are loaded into InterfaceInfo once, before any case runs,
    // since several cases look elements up in it.
    static void SetUpTestSuite() { InterfaceInfo.LoadFile(Virtual("ui/interface.xml")); }
};

} // namespace

// Each object element read straight from a file must have a record in a fresh holder loaded from
// that same file. Then "ui/interface.xml" is checked the same way against InterfaceInfo.
TEST_F(UiContent, EveryElementOfEveryDescriptionFileBecomesARecord) {
    for (const char* screen : kScreens) {
        SCOPED_TRACE(screen);
        const std::string relative = std::string("ui/") + screen + ".xml";
        TUIInfoHolder holder;
        holder.LoadFile(Virtual(relative));
        const auto objects = Objects(relative);
        // A file that fails to load yields no objects, so this stops the loop from passing with
        // nothing compared.
        ASSERT_FALSE(objects.empty());
        for (const auto& [name, type] : objects) {
            // The player-selection dialog reads its list lines with a holder of its own.
            if (type == "textselectuser") continue;
            EXPECT_NE(holder.Find(name), nullptr) << name << " of type " << type;
        }
    }
    for (const auto& [name, type] : Objects("ui/interface.xml"))
        EXPECT_NE(InterfaceInfo.Find(name), nullptr) << name;
}

// Each listed button must name its font and id and have a caption, an opaque caption colour and
// the "btnclick" press sound. Its image must be exactly its width wide and four times its height
// high. The shared "hintbtn" in InterfaceInfo uses the default font.
TEST_F(UiContent, ButtonsTakeTheirFontAndCaptionColourFromTheSharedStyles) {
    const struct {
        const char* file;
        const char* element;
        const char* font;
        int32_t id;
    } cases[] = {{"mbok", "ok", "bold", 1},
                 {"mbokcancel", "cancel", "bold", 2},
                 {"map", "nextcity", "bold", 21},
                 {"options", "close", "bold", 1},
                 {"tip", "ok", "default", 1},
                 {"selectuser", "cancel", "bold", 4},
                 {"gamemenu", "gamemenu_replay", "bold", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.element);
        TUIInfoHolder holder;
        holder.LoadFile(Virtual(std::string("ui/") + c.file + ".xml"));
        const auto* button = dynamic_cast<TUIMyButton*>(holder.Find(c.element));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->font, c.font);
        EXPECT_EQ(button->id, c.id);
        EXPECT_FALSE(button->text.empty());
        EXPECT_GT(button->color.a, 0.99f) << "an opaque caption colour";
        EXPECT_EQ(button->downSound, "btnclick");
        const auto [width, height] = PngSize(button->image);
        EXPECT_EQ(width, button->width);
        EXPECT_EQ(height, 4 * button->height) << "four frames of the button's size";
    }
    const auto* hint = dynamic_cast<TUIMyButton*>(InterfaceInfo.Find("hintbtn"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->font, "default");
    EXPECT_EQ(hint->text, "BtnHint");
}

// Every screen's "window" record is a TUIClassicWindow with a picture on disk, except the main
// menu's, which has none. Among those that are also TUIFlyWindow, stay is 2.0 for "levelname" and
// -1 for every other screen.
TEST_F(UiContent, DialogsStayUntilClosedExceptTheLevelNameBanner) {
    for (const char* screen : kScreens) {
        SCOPED_TRACE(screen);
        TUIInfoHolder holder;
        holder.LoadFile(Virtual(std::string("ui/") + screen + ".xml"));
        const auto* window = dynamic_cast<TUIClassicWindow*>(holder.Find("window"));
        ASSERT_NE(window, nullptr);
        // The main menu's scene draws the sky behind it.
        if (std::string(screen) == "mainmenu")
            EXPECT_EQ(window->image, "");
        else
            EXPECT_GT(PngSize(window->image).first, 0) << window->image;
        const auto* dialog = dynamic_cast<const TUIFlyWindow*>(window);
        if (!dialog) continue;
        const float stay = std::string(screen) == "levelname" ? 2.0f : -1.0f;
        EXPECT_EQ(dialog->stay, stay) << "only the banner flies out by itself";
    }
}

TEST_F(UiContent, BothCursorSetsLoadWithTheirFramesAndHotspots) {
    // Cursor pictures get true-sized textures so each cursor's image can be checked. The singleton
    // is freed first so LoadGameCursors fills a fresh one.
    SetImageTextureMakers(PngSizedTextures());
    TGameCursors::FreeInstance();
    LoadGameCursors(Virtual("cursors.xml"));
    TGameCursors* cursors = TGameCursors::Instance();
    const struct {
        bool custom;
        const char* name;
    } wanted[] = {{true, "default"}, {true, "hand"},     {true, "handspot"}, {true, "text"},
                  {true, "drag"},    {false, "default"}, {false, "hand"}};
    for (const auto& w : wanted) {
        SCOPED_TRACE(w.name);
        // SetCustom picks which of the two sets Find searches. Each cursor's hotspot must lie
        // below rect[2] and rect[3], and its picture must exist.
        cursors->SetCustom(w.custom);
        const TGameCursor* cursor = cursors->Find(w.name);
        ASSERT_NE(cursor, nullptr);
        EXPECT_LT(cursor->hotspotX, cursor->rect[2]);
        EXPECT_LT(cursor->hotspotY, cursor->rect[3]);
        EXPECT_NE(cursor->image.GetTexture(), nullptr) << cursor->fileName;
    }
    cursors->SetCustom(true);
    const TGameCursor* spot = cursors->Find("handspot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->frames, 4);
    // With 32-pixel frames in a 2 by 2 sheet, frame 3 starts at 32, 32.
    EXPECT_EQ(spot->FrameRect(3).left, 32) << "the last of four frames in a 2 by 2 sheet";
    EXPECT_EQ(spot->FrameRect(3).top, 32);
    // The singleton and the texture makers are reset so later cases load pictures the default way.
    TGameCursors::FreeInstance();
    SetImageTextureMakers(TImageTextureMakers());
}

// The options' sliders take a press wherever their track and thumb are drawn:
// one on the middle of the drawn track moves the thumb there.
TEST_F(UiContent, TheOptionsSlidersTakePressesWhereTheirTrackAndThumbAreDrawn) {
    SetImageTextureMakers(PngSizedTextures());
    TUIInfoHolder holder;
    holder.LoadFile(Virtual("ui/options.xml"));
    for (const char* name : {"musicslider", "soundslider"}) {
        SCOPED_TRACE(name);
        const auto* record = dynamic_cast<const TUIBaseSlider*>(holder.Find(name));
        ASSERT_NE(record, nullptr);
        std::unique_ptr<TBaseSlider> slider(TBaseSlider::Create(*record, nullptr));
        // Drawing first records where the track and thumb are placed, and the press point is taken
        // from those records.
        slider->DrawSelf();
        const auto track = Recording(slider->m_track), thumb = Recording(slider->m_thumb);
        ASSERT_TRUE(track && thumb && !track->draws.empty() && !thumb->draws.empty());
        const uitest::Placed groove = uitest::Where(track->draws.back());
        // The press point is three quarters across the drawn track, at half its height.
        const int x = int(groove.x) + track->GetWidth() * 3 / 4;
        const int y = int(groove.y) + track->GetHeight() / 2;
        ASSERT_TRUE(slider->HitTest(x, y)) << "the middle of the drawn track";
        // OnMouseDown takes coordinates relative to the slider, so its position m_x, m_y is
        // subtracted. A press three quarters along must move the value past 0.7.
        slider->OnMouseDown(x - slider->m_x, y - slider->m_y, 1);
        EXPECT_GT(slider->m_value, 0.7f) << "the thumb moved to the press";
        const uitest::Placed knob = uitest::Where(thumb->draws.back());
        EXPECT_TRUE(slider->HitTest(int(knob.x) + thumb->GetWidth() / 2,
                                    int(knob.y) + thumb->GetHeight() * 3 / 4))
            << "the thumb's lower half";
    }
    SetImageTextureMakers(TImageTextureMakers());
}

TEST_F(UiContent, HelpPagesEachHaveAHeadingTextAndPicture) {
    IniFile_t help;
    // help.txt is read as an INI file: "Main" gives the page count, and each "Page<n>" section
    // gives its texts and picture.
    help.Load("::" + kAssets + "help.txt", true);
    const int32_t pages = help.GetSection("Main").GetInt("PagesCount", 0);
    ASSERT_GT(pages, 0);
    for (int32_t page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        IniSection& section = help.GetSection("Page" + std::to_string(page));
        std::string heading, text, picture;
        section.GetString("Text0", "", heading);
        section.GetString("Text1", "", text);
        section.GetString("Image0", "", picture);
        EXPECT_NE(heading.find(",title"), std::string::npos) << heading;
        EXPECT_FALSE(text.empty());
        // The picture's name is whatever follows the last comma of Image0. Without a comma, rfind
        // gives npos and npos + 1 wraps to 0, so the whole string is used.
        const std::string name = picture.substr(picture.rfind(',') + 1);
        EXPECT_GT(PngSize(name).first, 0) << name;
    }
}

TEST_F(UiContent, SceneObjectsNameTheirPicturesThroughTheSceneFolder) {
    // The folder from the Common element is passed with each object to LoadFromXml, so imageName
    // comes out as a path PngSize can open.
    TiXmlDocument document((kAssets + "mainmenu.xml").c_str());
    ASSERT_TRUE(document.LoadFile());
    TiXmlElement* root = document.RootElement();
    const std::string folder = root->FirstChildElement("Common")->Attribute("folder");
    int count = 0;
    // count advances in the loop's step, so objects that take the continue below are still
    // counted.
    for (TiXmlElement* e = root->FirstChildElement("Objects")->FirstChildElement("object"); e;
         e = e->NextSiblingElement("object"), ++count) {
        TObject object;
        object.LoadFromXml(e, folder);
        SCOPED_TRACE(object.imageName);
        const auto [width, height] = PngSize(object.imageName);
        EXPECT_GT(width, 0);
        // The first object is the backdrop: it must be 1024 wide, and its y plus its height must
        // reach 768.
        if (count == 0) { // the backdrop: cut above only, where the sky shows through
            int top = 0;
            e->QueryIntAttribute("y", &top);
            EXPECT_EQ(std::make_pair(width, top + height), std::make_pair(1024, 768));
        }
        // An object naming an effector must match the name attribute of some effector element in
        // the same file.
        if (object.effectorName.empty()) continue;
        bool named = false;
        for (TiXmlElement* f = root->FirstChildElement("effector"); f;
             f = f->NextSiblingElement("effector"))
            named = named || object.effectorName == f->Attribute("name");
        EXPECT_TRUE(named) << object.effectorName;
    }
    // At least the backdrop and one more object must be present.
    EXPECT_GE(count, 2);
}
