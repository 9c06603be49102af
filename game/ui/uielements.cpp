/*
 * Fills each element record from its XML element and, for buttons and texts, merges a named style
 * into it. Each record reader except the arrow's first calls its base class's reader. That puts
 * the common attributes, "color" among them, in place before a derived reader copies them.
 * ApplyStyle runs after LoadFromXml, so a style overrides or fills in what the record read. Each
 * level checks the style's concrete type itself, because a base method returning early does not
 * stop the derived part.
 */
#include "game/ui/uielements.h"

#include <algorithm>

#include <tinyxml.h>

#include "game/ui/uiattributes.h"
#include "game/ui/uistyle.h"

namespace {

// Runs ReadUIInt once for each name and field pair, in list order, so a run of integer attributes
// takes one call.
void ReadInts(const TiXmlElement* element,
              std::initializer_list<std::pair<const char*, int32_t*>> list) {
    for (const auto& [name, value] : list)
        ReadUIInt(element, name, *value);
}

// The string counterpart of ReadInts, with the same list order.
void ReadStrings(const TiXmlElement* element,
                 std::initializer_list<std::pair<const char*, std::string*>> list) {
    for (const auto& [name, value] : list)
        ReadUIString(element, name, *value);
}

// Copies all four ints of a state rectangle; both arrays must hold at least four.
void CopyRect(const int32_t from[4], int32_t to[4]) {
    std::copy(from, from + 4, to);
}

} // namespace

void TUIMyImage::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadUIString(element, "image", image);
    ReadUIBool(element, "dofinger", handCursor);
    ReadUIString(element, "cursorover", cursorOver);
    ReadUIInt(element, "drawmode", drawMode);
}

void TUIMyButton::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadUIString(element, "image", image);
    ReadUIBool(element, "disabled", disabled);
    // All four state rectangles come from one call, in the same way a button style reads them, so
    // the style can hand them over as a set.
    ReadUIStateRects(element, normalRect, overRect, downRect, disabledRect);
    ReadStrings(element, {{"text", &text}, {"font", &font}});
    ReadUIBool(element, "checkbox", checkbox);
    ReadUIBool(element, "textashint", textAsHint);
    ReadInts(element, {{"downtextoff", &downTextOff},
                       {"hintx", &hintX},
                       {"hinty", &hintY},
                       {"captionoffx", &captionOffX},
                       {"captionoffy", &captionOffY}});
    ReadUIFloat(element, "minalpha", minAlpha);
}

void TUIMyButton::ApplyStyle(const TUIStyle* source) {
    TUIBaseBox::ApplyStyle(source);
    // Only a button style carries pictures, rectangles and caption offsets; with any other style
    // the common part above is all the record takes.
    const auto* button = dynamic_cast<const TUIButtonStyle*>(source);
    if (!button) return;
    if (!button->font.empty()) font = button->font;
    if (!button->image.empty()) image = button->image;
    // The four rectangles are taken together, and only when the style's normal rectangle has a
    // non-zero third value. A style that gives no rectangles keeps the record's own, while a style
    // that gives one replaces all four with whatever it holds.
    if (button->normalRect[2] != 0) {
        CopyRect(button->normalRect, normalRect);
        CopyRect(button->overRect, overRect);
        CopyRect(button->downRect, downRect);
        CopyRect(button->disabledRect, disabledRect);
    }
    // A zero offset in the style counts as not given, so a style cannot reset a record's offset to
    // 0.
    if (button->captionOffX != 0) captionOffX = button->captionOffX;
    if (button->captionOffY != 0) captionOffY = button->captionOffY;
    // Taken with no check, so any button style replaces the record's minalpha with its own value,
    // 0 by default.
    minAlpha = button->minAlpha;
}

void TUIRegenerateButton2Info::LoadFromXml(const TiXmlElement* element) {
    // The whole button is read first, so this record has every button attribute plus its offsets
    // and time1.
    TUIMyButton::LoadFromXml(element);
    ReadInts(element, {{"offx", &offX}, {"offy", &offY}});
    ReadUIFloat(element, "time1", time1);
}

void TRegenerateVideoButton2Info::LoadFromXml(const TiXmlElement* element) {
    TUIMyButton::LoadFromXml(element);
    ReadStrings(
        element,
        {{"fill", &fill}, {"top", &top}, {"back", &back}, {"over2", &over2}, {"over", &over}});
    ReadInts(element, {{"over2x", &over2X},
                       {"over2y", &over2Y},
                       {"overx", &overX},
                       {"overy", &overY},
                       {"topx", &topX},
                       {"topy", &topY},
                       {"backx", &backX},
                       {"backy", &backY}});
    ReadUIFloat(element, "fillalpha", fillAlpha);
}

void TUIText::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadUIString(element, "font", font);
    ReadUIInt(element, "flags", flags);
    ReadUIString(element, "text", text);
    ReadUIBool(element, "dofinger", handCursor);
}

void TUIText::ApplyStyle(const TUIStyle* source) {
    TUIBaseBox::ApplyStyle(source);
    // The check only filters, since font, flags and handCursor below are fields every style has.
    if (!dynamic_cast<const TUITextStyle*>(source)) return;
    if (!source->font.empty()) font = source->font;
    // A record whose flags are 0, given or not, takes the style's non-zero flags; any other value
    // stays. Example: record 1 with style 2 stays 1, and record 0 with style 2 becomes 2.
    if (flags == 0 && source->flags != 0) flags = source->flags;
    // The style can turn the hand cursor on but never off.
    if (source->handCursor) handCursor = true;
}

void TUIImageText::LoadFromXml(const TiXmlElement* element) {
    TUIText::LoadFromXml(element);
    ReadUIBool(element, "wrapped", wrapped);
    // The base reader has already read "color", so the over and selected colours start from it
    // before their own attributes are read.
    overColor = selectedColor = color;
    ReadUIColor(element, "overcolor", overColor);
    ReadUIColor(element, "selectedcolor", selectedColor);
}

void TUIImageText::ApplyStyle(const TUIStyle* source) {
    TUIText::ApplyStyle(source);
    // TUIText::ApplyStyle returning early does not stop this method, so the style's type is
    // checked again here.
    const auto* text = dynamic_cast<const TUITextStyle*>(source);
    if (!text) return;
    // wrapped always follows a text style, even back to false.
    wrapped = text->wrapped;
    if (HasColor(text->overColor)) overColor = text->overColor;
    if (HasColor(text->selectedColor)) selectedColor = text->selectedColor;
}

void TUIEdit::LoadFromXml(const TiXmlElement* element) {
    TUIText::LoadFromXml(element);
    ReadUIColor(element, "backcolor", backColor);
    ReadUIColor(element, "outlinecolor", outlineColor);
    // A copy of "color" as the base reader left it, taken before the highlight colours are read.
    textColor = color;
    ReadUIColor(element, "hilitecolor", hiliteColor);
    ReadUIColor(element, "hilitetextcolor", hiliteTextColor);
    ReadUIBool(element, "drawoutline", drawOutline);
}

void TUIBaseSlider::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadStrings(element, {{"image", &image}, {"tumb", &thumb}});
    ReadInts(element,
             {{"yoffset", &yOffset}, {"xoffset", &xOffset}, {"ytumboffset", &yThumbOffset}});
    ReadUIFloat(element, "value", value);
}

void TUIClassicWindow::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadUIBool(element, "fade", fade);
    ReadUIString(element, "image", image);
    ReadUIFloat(element, "alphatime", alphaTime);
}

void TUIFlyWindow::LoadFromXml(const TiXmlElement* element) {
    // A fly window is read as a classic window first, so fade, image and alphatime come before the
    // flight points.
    TUIClassicWindow::LoadFromXml(element);
    // The "x" and "y" attributes land in restX and restY, whose -1 defaults stand for the screen's
    // centre.
    ReadInts(element,
             {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}, {"x", &restX}, {"y", &restY}});
    ReadUIFloat(element, "time", time);
    ReadUIFloat(element, "stay", stay);
}

void TUIHintBox::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadInts(element, {{"tx", &tx}, {"ty", &ty}});
    ReadUIString(element, "font", font);
}

void TUIBackBox::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadUIString(element, "image", image);
}

void TUITaskBox::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadUIString(element, "font", font);
}

void TUIListBox::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadInts(element, {{"rows", &rows}, {"cols", &cols}, {"tx", &tx}, {"ty", &ty}});
    ReadUIFloat(element, "time", time);
    ReadUIString(element, "font", font);
}

void TUIToolHolder::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadInts(element, {{"slotcount", &slotCount},
                       {"offy", &offY},
                       {"cellw", &cellW},
                       {"cellh", &cellH},
                       {"maxy", &maxY}});
    ReadUIRect(element, "activebox", activeBox);
    ReadUIFloat(element, "uptime", upTime);
    ReadUIFloat(element, "hidetime", hideTime);
    ReadUIString(element, "font", font);
}

void TUITutorialWindow::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadInts(element,
             {{"x1", &x1}, {"y1", &y1}, {"w2", &w2}, {"h2", &h2}, {"x2", &x2}, {"y2", &y2}});
    ReadUIString(element, "font", font);
    ReadInts(element, {{"fs1", &fs1}, {"fs2", &fs2}});
}

void TUITutorialArrow::LoadFromXml(const TiXmlElement* element) {
    // An arrow is no TUIBaseBox, so it reads its own position attributes and none of the common
    // ones.
    ReadInts(element, {{"x", &x}, {"y", &y}, {"cx", &cx}, {"cy", &cy}, {"a", &a}});
    // The float counterpart of ReadInts, written out inline.
    for (const auto& [name, value] :
         {std::pair{"scale", &scale}, std::pair{"scalemin", &scaleMin},
          std::pair{"scalemax", &scaleMax}, std::pair{"scaletime", &scaleTime},
          std::pair{"alphamin", &alphaMin}, std::pair{"alphamax", &alphaMax},
          std::pair{"alphatime", &alphaTime}})
        ReadUIFloat(element, name, *value);
    ReadUIString(element, "image", image);
}

void TUITutorial::LoadFromXml(const TiXmlElement* element) {
    TUIBaseBox::LoadFromXml(element);
    ReadStrings(element, {{"statestr", &stateStr}, {"text1", &text1}, {"text2", &text2}});
    ReadUIBool(element, "clicktocontinue", clickToContinue);
    ReadUIBool(element, "showskipbtn", showSkipButton);
    ReadUIBool(element, "finalize", finalize);
    ReadUIBool(element, "hide_fast", hideFast);
    // Each "arrow" child, in document order, appends one arrow; arrows are only appended here,
    // never cleared.
    for (const TiXmlElement* arrow = element->FirstChildElement("arrow"); arrow;
         arrow = arrow->NextSiblingElement("arrow")) {
        arrows.emplace_back();
        arrows.back().LoadFromXml(arrow);
    }
}
