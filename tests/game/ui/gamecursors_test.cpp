/*
 * Tests the TGameCursors singleton loaded from a cursors XML file. The tests cover attribute
 * parsing, the choice of the default cursor, animation frames cut from a sheet, switching between
 * custom and system sets, drawing at the hotspot, and bad input. SetUp installs texture makers
 * that build recording textures at the sizes in g_pictures and remember each one in g_made, so a
 * test can inspect a cursor's draws. The singleton is freed before and after each test so that
 * every Load starts from an empty list.
 */
#include "game/ui/gamecursors.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/files/fileregistry.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/support/gldriver.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/recordingtexture.h"
#include "tests/support/tempfolder.h"

using KS50::KString;
using KS50::TRect;
using KS50::TTextureRef;
using testsupport::RecordingTexture;

namespace {

// Picture sizes by texture name; other names have no picture.
std::map<std::string, std::pair<int, int>> g_pictures;
// The most recent texture made for each name; cleared in SetUp and for each case that reloads.
std::map<std::string, std::shared_ptr<RecordingTexture>> g_made;

TRect Rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    TRect rect;
    rect.Set(x, y, w, h);
    return rect;
}

class GameCursorsTest : public testing::Test {
protected:
    void SetUp() override {
        g_pictures = {{"cur/arrow", {32, 32}}, {"cur/anim", {64, 64}}, {"cur/hand", {16, 16}}};
        g_made.clear();
        TImageTextureMakers makers;
        makers.get = [](const KString& name) -> TTextureRef {
            const auto found = g_pictures.find(name.CStr());
            // An unknown name gives no texture, which the "cur/missing" case relies on.
            if (found == g_pictures.end()) return nullptr;
            auto texture =
                std::make_shared<RecordingTexture>(found->second.first, found->second.second);
            g_made[name.CStr()] = texture;
            return texture;
        };
        makers.getWithMask = [](const KString&, const KString&) { return TTextureRef(); };
        SetImageTextureMakers(makers);
        TGameCursors::FreeInstance();
    }
    void TearDown() override {
        TGameCursors::FreeInstance();
        SetImageTextureMakers(TImageTextureMakers());
    }
    // Load wraps the cursor elements in <root><cursors> and loads them through the "::" path form.
    void Load(const std::string& cursors) {
        folder.Write("cursors.xml", "<root><cursors>" + cursors + "</cursors></root>");
        LoadGameCursors(KString(("::" + (folder / "cursors.xml")).c_str()));
    }
    static TGameCursors* Cursors() { return TGameCursors::Instance(); }
    // Source is the rectangle of the sheet the cursor currently draws from.
    static TRect Source(const TGameCursor* cursor) { return cursor->image.draw.source; }

    testsupport::TempFolder folder;
};

// Both sets, each with "default" and "hand"; the custom "hand" is animated.
constexpr const char* kBothSets =
    R"(<cursor name="default" filename="cur/arrow" hotspot="3,4"/>
       <cursor name="hand" filename="cur/anim" rect="0,0,32,32" frames="3" speed="0.1"/>
       <cursor name="only" filename="cur/arrow"/>
       <cursor name="default" filename="cur/hand" system="1"/>
       <cursor name="hand" filename="cur/hand" system="true" hotspot="5,6"/>)";

} // namespace

TEST_F(GameCursorsTest, LoadReadsEveryAttributeAndMakesTheDefaultCurrent) {
    Load(kBothSets);
    const auto& list = Cursors()->Cursors();
    // All five entries are kept in file order, custom and system alike. system="1" and
    // system="true" both mark a system cursor, and only system entries are TSystemGameCursor. The
    // first "default", the custom one, becomes current. With no rect, it draws the whole 32 by 32
    // picture.
    ASSERT_EQ(list.size(), 5u);
    const TGameCursor& hand = *list[1];
    EXPECT_EQ(hand.name, "hand");
    EXPECT_EQ(hand.fileName, "cur/anim");
    EXPECT_EQ(hand.frames, 3);
    EXPECT_FLOAT_EQ(hand.speed, 0.1f);
    EXPECT_EQ(list[0]->hotspotX, 3);
    EXPECT_EQ(list[0]->hotspotY, 4);
    EXPECT_TRUE(list[4]->system);
    EXPECT_NE(dynamic_cast<TSystemGameCursor*>(list[3].get()), nullptr);
    EXPECT_EQ(dynamic_cast<TSystemGameCursor*>(list[1].get()), nullptr);
    EXPECT_EQ(Cursors()->GetCurrent(), list[0].get());
    EXPECT_EQ(Source(list[0].get()), Rect(0, 0, 32, 32)) << "rect width 0: the whole picture";
}

TEST_F(GameCursorsTest, BadRectAndHotspotKeepTheirDefaults) {
    Load(R"(<cursor name="a" rect="1,2,3" hotspot="7"/><cursor name="b" rect="1,2,3,4"
            hotspot="7,8"/><cursor name="c" rect="1.2.3.4" hotspot="x,1"/>)");
    const auto& list = Cursors()->Cursors();
    ASSERT_EQ(list.size(), 3u);
    const struct {
        int index;
        int32_t rect[4];
        int32_t hotX, hotY;
    } cases[] = {{0, {0, 0, 0, 0}, 0, 0}, {1, {1, 2, 3, 4}, 7, 8}, {2, {0, 0, 0, 0}, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const TGameCursor& cursor = *list[c.index];
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cursor.rect[i], c.rect[i]);
        EXPECT_EQ(cursor.hotspotX, c.hotX);
        EXPECT_EQ(cursor.hotspotY, c.hotY);
    }
}

TEST_F(GameCursorsTest, AThreeFrameCursorStepsAtItsSpeed) {
    Load(R"(<cursor name="default" filename="cur/anim" rect="0,0,32,32" frames="3"
            speed="0.1"/>)");
    const TGameCursor* cursor = Cursors()->GetCurrent();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(Source(cursor), Rect(0, 0, 32, 32));
    // 0.06 s steps: the frame changes on the second update of each pair.
    const TRect expected[] = {Rect(0, 0, 32, 32),  Rect(32, 0, 32, 32), Rect(32, 0, 32, 32),
                              Rect(0, 32, 32, 32), Rect(0, 32, 32, 32), Rect(0, 0, 32, 32)};
    for (const TRect& want : expected) {
        Cursors()->Update(0.06f);
        EXPECT_EQ(Source(cursor), want) << "frame " << cursor->frame;
    }
    // When the cursor is hidden, a full second of update leaves the frame where it was.
    Cursors()->m_visible = false;
    Cursors()->Update(1.0f);
    EXPECT_EQ(Source(cursor), Rect(0, 0, 32, 32)) << "a hidden cursor does not run";
}

TEST_F(GameCursorsTest, SetCursorKeepsTheFrameAndSetDefaultRestartsIt) {
    Load(R"(<cursor name="default" filename="cur/anim" rect="0,0,32,32" frames="3"/>
            <cursor name="hand" filename="cur/arrow"/>)");
    TGameCursor* current = Cursors()->GetCurrent();
    // With no speed given, even a zero-length update moves the cursor to frame 1.
    Cursors()->Update(0.0f);
    ASSERT_EQ(current->frame, 1);
    // SetCursor returns nullptr both for the cursor already current and for an unknown name.
    // Neither call changes the current cursor or its frame. Only a real switch, as to "hand",
    // returns non-null.
    EXPECT_EQ(Cursors()->SetCursor("default"), nullptr);
    EXPECT_EQ(current->frame, 1);
    EXPECT_EQ(Cursors()->SetCursor("missing"), nullptr);
    EXPECT_EQ(Cursors()->GetCurrent(), current);
    // SetDefault returns to the default cursor and restarts it at frame 0, the first rectangle.
    Cursors()->SetDefault();
    EXPECT_EQ(current->frame, 0);
    EXPECT_EQ(Source(current), Rect(0, 0, 32, 32));
    EXPECT_NE(Cursors()->SetCursor("hand"), nullptr);
    EXPECT_EQ(Cursors()->GetCurrent()->name, "hand");
}

TEST_F(GameCursorsTest, DrawPutsTheHotspotOnTheMouse) {
    Load(kBothSets);
    Cursors()->SetMousePos(300, 200);
    Cursors()->Draw();
    const auto& draws =
        static_cast<RecordingTexture*>(Cursors()->GetCurrent()->image.texture.get())->draws;
    ASSERT_EQ(draws.size(), 1u);
    // Centred on (300 + 16 - 3, 200 + 16 - 4): the top-left corner lies at (297, 196).
    EXPECT_FLOAT_EQ(draws[0].transform[2].x, 313.0f);
    EXPECT_FLOAT_EQ(draws[0].transform[2].y, 212.0f);
    EXPECT_FLOAT_EQ(draws[0].pivot.x, 16.0f);
    EXPECT_FLOAT_EQ(draws[0].alpha, 1.0f);
    // When the cursor is hidden, Draw adds nothing.
    Cursors()->m_visible = false;
    Cursors()->Draw();
    EXPECT_EQ(draws.size(), 1u);
}

TEST_F(GameCursorsTest, SwitchingSetsFollowsTheCursorsName) {
    // A platform with a recording GPU device and an in-memory cur/hand.png is set up so that
    // system cursors can hand a real picture to the platform cursor.
    testsupport::KeepGlDriverLoaded();
    platform::gpu::RecordingDevice device;
    platform::gpu::InstallDevice(&device);
    KS50::RecordStartupPaths();
    auto* data = new KS50::TPlatformData("", 0, true);
    new KS50::TPlatform(data);
    const std::string png = testsupport::EncodePng(testsupport::MakePicture(16, 16, true));
    KS50::RegisterMemoryFile("cur/hand.png", png.data(), png.size());
    Load(kBothSets);
    const auto& list = Cursors()->Cursors();
    Cursors()->SetCustom(false);
    EXPECT_EQ(Cursors()->GetCurrent(), list[3].get()) << "the system default";
    EXPECT_TRUE(data->m_cursorVisible);
    // "only" exists only in the custom set, so while the system set is active, the request fails
    // and the system default stays current.
    EXPECT_EQ(Cursors()->SetCursor("only"), nullptr) << "only the custom set has it";
    EXPECT_EQ(Cursors()->GetCurrent(), list[3].get());
    ASSERT_NE(Cursors()->SetCursor("hand"), nullptr);
    EXPECT_EQ(Cursors()->GetCurrent(), list[4].get());

    TGameCursor* customHand = list[1].get();
    customHand->frame = 2;
    // Switching sets keeps the cursor's name: the custom "hand" becomes current, restarts at frame
    // 0, and the platform cursor is hidden.
    Cursors()->SetCustom(true);
    EXPECT_EQ(Cursors()->GetCurrent(), customHand);
    EXPECT_EQ(customHand->frame, 0) << "started at frame 0";
    EXPECT_FALSE(data->m_cursorVisible) << "the platform's cursor is hidden";

    // The platform texture is cleared so that the next check shows SetCustom(false) giving the
    // system hand, with its hotspot 5,6, to the platform again.
    data->m_cursorTexture.reset();
    Cursors()->SetCustom(false);
    EXPECT_EQ(Cursors()->GetCurrent(), list[4].get());
    EXPECT_TRUE(data->m_cursorVisible);
    ASSERT_TRUE(data->m_cursorTexture) << "the system hand is the platform's cursor again";
    EXPECT_EQ(data->m_cursorHotX, 5);
    EXPECT_EQ(data->m_cursorHotY, 6);
    // Cleanup runs in reverse order: unregister the file, destroy the platform, then remove the
    // device.
    KS50::RegisterMemoryFile("cur/hand.png", nullptr, 0);
    KS50::TPlatform::Destroy();
    platform::gpu::InstallDevice(nullptr);
}

TEST_F(GameCursorsTest, CursorsWhoseFramesCannotBeCutDrawNothing) {
    // Each case leaves no frame that can be cut: a zero or negative frame width, a frame wider
    // than the 16-pixel picture, or no picture at all.
    const std::pair<const char*, const char*> cases[] = {
        {"no width", R"(filename="cur/anim" frames="2" rect="0,0,0,32")"},
        {"negative width", R"(filename="cur/anim" frames="0" rect="0,0,-4,32")"},
        {"wider than the picture", R"(filename="cur/hand" frames="2" rect="0,0,32,32")"},
        {"no picture", R"(filename="cur/missing" frames="3" rect="0,0,32,32")"},
    };
    for (const auto& [why, attributes] : cases) {
        SCOPED_TRACE(why);
        TGameCursors::FreeInstance();
        g_made.clear();
        Load(std::string("<cursor name=\"default\" ") + attributes + "/>");
        TGameCursor* cursor = Cursors()->GetCurrent();
        ASSERT_NE(cursor, nullptr);
        // Such a cursor is not usable: updates leave it at frame 0, and Draw touches none of the
        // textures made.
        EXPECT_FALSE(cursor->IsUsable());
        Cursors()->Update(1.0f);
        Cursors()->Update(1.0f);
        EXPECT_EQ(cursor->frame, 0);
        Cursors()->Draw();
        for (const auto& [name, texture] : g_made)
            EXPECT_TRUE(texture->draws.empty()) << name;
    }
}

TEST_F(GameCursorsTest, AnUnreadableFileLeavesTheListAlone) {
    Load(kBothSets);
    TGameCursor* current = Cursors()->GetCurrent();
    // A truncated file, a missing file and a file with no root element are each loaded in turn.
    // None of them changes the five cursors or the current one.
    folder.Write("broken.xml", "<root><cursors><cursor name=");
    LoadGameCursors(KString(("::" + (folder / "broken.xml")).c_str()));
    LoadGameCursors("::/nowhere/cursors.xml");
    // Parses, but holds no element: freed all the same (the sanitizer build sees a leak).
    folder.Write("rootless.xml", "<?xml version=\"1.0\"?><!-- nothing -->");
    LoadGameCursors(KString(("::" + (folder / "rootless.xml")).c_str()));
    EXPECT_EQ(Cursors()->Cursors().size(), 5u);
    EXPECT_EQ(Cursors()->GetCurrent(), current);
}

TEST_F(GameCursorsTest, WithoutADefaultTheCurrentCursorStays) {
    Load(R"(<cursor name="hand" filename="cur/arrow"/>)");
    // With no "default" entry, nothing is current after loading, and SetDefault leaves whatever
    // cursor was set before.
    EXPECT_EQ(Cursors()->GetCurrent(), nullptr);
    Cursors()->SetCursor("hand");
    TGameCursor* hand = Cursors()->GetCurrent();
    ASSERT_NE(hand, nullptr);
    Cursors()->SetDefault();
    EXPECT_EQ(Cursors()->GetCurrent(), hand);
}
