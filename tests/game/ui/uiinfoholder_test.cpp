/*
 * Tests how TUIInfoHolder reads an interface description file into element records and styles. The
 * fixture writes each body into a temporary file wrapped in an interface element, hands its path
 * to LoadFile, then finds records by name with Find, and Record casts them to the expected record
 * type. The tests cover the table from type to code, common attributes and their fallbacks, how a
 * style merges into an object, colour parsing, fields and defaults for each type, and how several
 * loaded files and the shared InterfaceInfo holder combine. InterfaceInfo is not a fixture member,
 * so the fixture does not clear what a test loads into it.
 */
#include "game/ui/uiinfoholder.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ui/uielements.h"
#include "tests/support/tempfolder.h"

namespace {

class UIInfoHolderTest : public testing::Test {
protected:
    // Loads the styles and objects as one description file.
    void Load(TUIInfoHolder& holder, const std::string& body, const std::string& file = "ui.xml") {
        folder.Write(file, "<interface>" + body + "</interface>");
        // The path goes to LoadFile with a "::" prefix. A later Load into the same holder adds to
        // what is already loaded and does not replace it.
        holder.LoadFile(KS50::KString(("::" + (folder / file)).c_str()));
    }
    // Fails the test and reports the name when no record has that name or the record is not a T,
    // and then returns null.
    template <class T> T* Record(const std::string& name) {
        T* record = dynamic_cast<T*>(holder.Find(name));
        EXPECT_NE(record, nullptr) << name;
        return record;
    }

    testsupport::TempFolder folder;
    TUIInfoHolder holder;
};

// Compares each float component. Callers pass byte values divided by 255, so 1/255 is one step of
// an 8-bit component.
void ExpectColor(const KS50::TColor& got, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(got.r, r);
    EXPECT_FLOAT_EQ(got.g, g);
    EXPECT_FLOAT_EQ(got.b, b);
    EXPECT_FLOAT_EQ(got.a, a);
}

} // namespace

TEST_F(UIInfoHolderTest, EveryTypeMakesItsRecordWithItsCode) {
    // Several types share code 17, among them rect and an empty type. regenervideobutton2 shares
    // code 0 with button.
    const struct {
        const char* type;
        int32_t code;
    } cases[] = {{"image", 16},
                 {"button", 0},
                 {"hintbox", 17},
                 {"backbox", 17},
                 {"taskbox", 17},
                 {"listbox", 4},
                 {"toolholder", 5},
                 {"regenerbutton2", 6},
                 {"text", 8},
                 {"imagetext", 9},
                 {"tutorialwindow", 10},
                 {"tutorial", 11},
                 {"window", 12},
                 {"flywindow", 13},
                 {"slider", 14},
                 {"edit", 15},
                 {"rect", 17},
                 {"", 17},
                 {"regenervideobutton2", 0},
                 {"lockinterfbtn", 18}};
    std::string body;
    for (const auto& c : cases)
        body += std::string("<object name=\"n") + c.type + "\" type=\"" + c.type + "\"/>";
    // Type names are matched by case: "Button" and the unknown "gizmo" make no record, and the
    // size check below counts on that.
    body += R"(<object name="odd" type="Button"/><object name="odd2" type="gizmo"/>)";
    Load(holder, body);
    ASSERT_EQ(holder.Elements().size(), std::size(cases)) << "unknown types are skipped";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const TUIBaseBox* record = holder.Find(std::string("n") + c.type);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->typeCode, c.code);
    }
    // The code alone does not decide the class: regenervideobutton2 still builds a button record,
    // and edit builds a text record.
    EXPECT_NE(dynamic_cast<TUIMyButton*>(holder.Find("nregenervideobutton2")), nullptr);
    EXPECT_NE(dynamic_cast<TUIText*>(holder.Find("nedit")), nullptr);
}

TEST_F(UIInfoHolderTest, CommonAttributesAndDefaults) {
    // Object a gives both rect and x; the four-number rect wins, so x is 1, not 9. Object b's
    // three-number rect is not used, so its x, y, w and h apply.
    Load(holder, R"(<object name="a" type="rect" rect="1.2.3.4" x="9" id="7" param="p"
                      float_param="0.5" soundmousedown="click" create="false"/>
                    <object name="b" type="rect" rect="1.2.3" x="5" y="6" w="7" h="8"
                      create="1"/>)");
    const TUIBaseBox* a = holder.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((std::vector<int>{a->x, a->y, a->width, a->height}), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a->id, 7);
    EXPECT_EQ(a->param, "p");
    EXPECT_FLOAT_EQ(a->floatParam, 0.5f);
    EXPECT_EQ(a->downSound, "click");
    // create is true only for the exact text "true"; both "false" and "1" leave it false.
    EXPECT_FALSE(a->create);
    const TUIBaseBox* b = holder.Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((std::vector<int>{b->x, b->y, b->width, b->height}), (std::vector<int>{5, 6, 7, 8}))
        << "a rect of three numbers falls back";
    EXPECT_FALSE(b->create) << "only \"true\" is true";
}

TEST_F(UIInfoHolderTest, StyleRules) {
    Load(holder, R"(
        <style name="s" w="10" h="11" soundmouseenter="in"/>
        <style name="s" w="20"/>
        <style name="zero" color="0.0.0.0"/>
        <style name="faint" color="0.0.0.1"/>
        <style name="t" type="text" font="big" flags="2" dofinger="true" color="1.2.3.4"/>
        <style name="b" type="button" font="bf" image="bi" normalrect="0.0.5.5" overrect="5.0.5.5"
               captionoffx="3" minalpha="0.5" w="99"/>
        <style name="weird" type="fancy"/>
        <object name="dup" type="rect" style="s" h="5" soundmouseenter="own"/>
        <object name="keep" type="rect" style="zero" color="1.1.1.1"/>
        <object name="faint" type="rect" style="faint" color="1.1.1.1"/>
        <object name="text" type="text" style="t" font="mine" flags="0"/>
        <object name="button" type="button" style="b" font="mine" minalpha="0.9" captionoffy="4"/>
        <object name="crossed" type="button" style="t" font="mine" minalpha="0.9"/>
        <object name="nostyle" type="rect" style="weird" w="3"/>)");
    const TUIBaseBox* dup = holder.Find("dup");
    EXPECT_EQ(dup->width, 10) << "the first style of a name wins";
    EXPECT_EQ(dup->height, 5) << "a size of its own is kept";
    // The style's enter sound replaces the object's own "own".
    EXPECT_EQ(dup->enterSound, "in");
    ExpectColor(holder.Find("keep")->color, 1 / 255.0f, 1 / 255.0f, 1 / 255.0f, 1 / 255.0f);
    ExpectColor(holder.Find("faint")->color, 0, 0, 0, 1 / 255.0f);
    const auto* text = Record<TUIText>("text");
    // A text style's font and flags replace the object's "mine" and 0, and its dofinger sets
    // handCursor.
    EXPECT_EQ(text->font, "big");
    EXPECT_EQ(text->flags, 2);
    EXPECT_TRUE(text->handCursor);
    const auto* button = Record<TUIMyButton>("button");
    // Button style fields such as font, image, state rects, caption offsets and width override the
    // object's.
    EXPECT_EQ(button->font, "bf");
    EXPECT_EQ(button->image, "bi");
    EXPECT_EQ(button->overRect[0], 5);
    EXPECT_EQ(button->captionOffX, 3);
    EXPECT_EQ(button->captionOffY, 4) << "a style offset of 0 replaces nothing";
    EXPECT_FLOAT_EQ(button->minAlpha, 0.5f) << "always the style's";
    EXPECT_EQ(button->width, 99);
    // A text style on a button: the object keeps its own font and minAlpha, but the colour, a
    // common field, comes from the style.
    const auto* crossed = Record<TUIMyButton>("crossed");
    EXPECT_EQ(crossed->font, "mine") << "a text style gives a button only the common part";
    EXPECT_FLOAT_EQ(crossed->minAlpha, 0.9f);
    ExpectColor(crossed->color, 1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f);
    // weird was dropped, so the object's own width of 3 stands and FindStyle finds nothing.
    EXPECT_EQ(holder.Find("nostyle")->width, 3);
    EXPECT_EQ(holder.FindStyle("weird"), nullptr);
}

TEST_F(UIInfoHolderTest, ColoursReadAsComponentsOrHex) {
    Load(holder, R"(<object name="hex" type="rect" color="ff8000"/>
                    <object name="argb" type="rect" color="80ff0000"/>
                    <object name="parts" type="rect" color="255.0.51.255"/>)");
    // Six hex digits read as RGB with alpha 1. Eight read as ARGB, so 80ff0000 gives alpha 128/255
    // and red 1. The dotted form is four bytes, so 51 becomes 0.2.
    ExpectColor(holder.Find("hex")->color, 1.0f, 128 / 255.0f, 0.0f, 1.0f);
    ExpectColor(holder.Find("argb")->color, 1.0f, 0.0f, 0.0f, 128 / 255.0f);
    ExpectColor(holder.Find("parts")->color, 1.0f, 0.0f, 0.2f, 1.0f);
}

TEST_F(UIInfoHolderTest, ButtonAndTextRecords) {
    // b has an overrect but no normalrect, and an empty downtextoff. c has a disabledrect of two
    // numbers. imagetext and edit show which fields the plain colour feeds. v and r check fields
    // and defaults for their own types.
    Load(holder,
         R"(<object name="b" type="button" overrect="1.2.3.4" downtextoff="" checkbox="true"/>
                    <object name="c" type="button" normalrect="0.0.9.9" overrect="1.2.3.4"
                      disabledrect="1.2"/>
                    <object name="it" type="imagetext" color="255.0.0.255"/>
                    <object name="e" type="edit" color="0.255.0.255"/>
                    <object name="v" type="regenervideobutton2" normalrect="0.0.1.1" fillalpha="0.5"
                      topx="3" fill="f"/>
                    <object name="r" type="regenerbutton2" offx="2"/>)");
    const auto* b = Record<TUIMyButton>("b");
    EXPECT_EQ(b->overRect[2], 0) << "without a normalrect the state rects are ignored";
    // An empty downtextoff leaves the default of 2.
    EXPECT_EQ(b->downTextOff, 2);
    EXPECT_TRUE(b->checkbox);
    const auto* c = Record<TUIMyButton>("c");
    EXPECT_EQ(c->overRect[3], 4);
    EXPECT_EQ(c->disabledRect[1], 0) << "a rect of two numbers is not taken";
    const auto* it = Record<TUIImageText>("it");
    // An imagetext's over and selected colours follow its color attribute.
    ExpectColor(it->overColor, 1, 0, 0, 1);
    ExpectColor(it->selectedColor, 1, 0, 0, 1);
    const auto* e = Record<TUIEdit>("e");
    // An edit's text colour is taken from color, and drawOutline is on by default.
    ExpectColor(e->textColor, 0, 1, 0, 1);
    EXPECT_TRUE(e->drawOutline);
    const auto* v = Record<TRegenerateVideoButton2Info>("v");
    EXPECT_FLOAT_EQ(v->fillAlpha, 0.5f);
    EXPECT_EQ(v->topX, 3);
    EXPECT_EQ(v->fill, "f");
    const auto* r = Record<TUIRegenerateButton2Info>("r");
    EXPECT_EQ(r->offX, 2);
    // time1 was not given, so 5 is the record's default.
    EXPECT_FLOAT_EQ(r->time1, 5.0f);
}

TEST_F(UIInfoHolderTest, FlyWindowsAndTutorials) {
    // The fly window has a rect but no x attribute, which leaves restX at -1. The tutorial has two
    // arrow children, read in order.
    Load(holder, R"(<object name="f" type="flywindow" rect="1.2.3.4" x1="5" stay="-1" fade="true"/>
                    <object name="t" type="tutorial" finalize="true">
                      <arrow x="1" scale="2" image="a"/><arrow alphatime="0.5"/></object>)");
    const auto* f = Record<TUIFlyWindow>("f");
    EXPECT_EQ(f->restX, -1) << "no \"x\": the screen's centre";
    EXPECT_EQ(f->x1, 5);
    EXPECT_FLOAT_EQ(f->stay, -1.0f);
    EXPECT_TRUE(f->fade);
    const auto* t = Record<TUITutorial>("t");
    EXPECT_TRUE(t->finalize);
    // clickToContinue is on even though no attribute sets it.
    EXPECT_TRUE(t->clickToContinue);
    ASSERT_EQ(t->arrows.size(), 2u);
    EXPECT_EQ(t->arrows[0].x, 1);
    EXPECT_FLOAT_EQ(t->arrows[0].scale, 2.0f);
    EXPECT_EQ(t->arrows[0].image, "a");
    // The second arrow gives no scale bounds, so scaleMin keeps its default of -1.
    EXPECT_FLOAT_EQ(t->arrows[1].scaleMin, -1.0f);
    EXPECT_FLOAT_EQ(t->arrows[1].alphaTime, 0.5f);
}

TEST_F(UIInfoHolderTest, AScreenFileReachesTheSharedStylesNotTheOtherWay) {
    // Loads the shared holder from its own file. Its object names a style that only the screen
    // file below defines.
    Load(InterfaceInfo, R"(<style name="sharedstyle_t" w="50"/>
                           <object name="sharedobj_t" type="rect" style="screenstyle_t"/>)",
         "iface.xml");
    Load(holder, R"(<style name="screenstyle_t" w="70"/>
                    <object name="o" type="rect" style="sharedstyle_t"/>)");
    // The screen holder's object resolves sharedstyle_t from InterfaceInfo and gets width 50.
    // InterfaceInfo's object cannot see screenstyle_t, so its width stays 0.
    EXPECT_EQ(holder.Find("o")->width, 50);
    ASSERT_NE(InterfaceInfo.Find("sharedobj_t"), nullptr);
    EXPECT_EQ(InterfaceInfo.Find("sharedobj_t")->width, 0);
}

TEST_F(UIInfoHolderTest, ASecondFileAddsAndABrokenOneChangesNothing) {
    // Both files load into one holder: style s from the first file stays, and b is added beside a.
    Load(holder, R"(<style name="s" w="1"/><object name="a" type="rect"/>)");
    Load(holder, R"(<style name="s" w="2"/><object name="b" type="rect" style="s"/>)", "more.xml");
    EXPECT_EQ(holder.Elements().size(), 2u);
    EXPECT_EQ(holder.Find("b")->width, 1) << "the style loaded first stays";
    // A file with an unclosed object tag and a path that does not exist must both load nothing and
    // leave the two records in place.
    folder.Write("broken.xml", "<interface><object name=\"c\" type=\"rect\"");
    holder.LoadFile(KS50::KString(("::" + (folder / "broken.xml")).c_str()));
    holder.LoadFile("::/nowhere/ui.xml");
    EXPECT_EQ(holder.Elements().size(), 2u);
}
