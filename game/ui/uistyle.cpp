/*
 * Reads a style's attributes. The text and button styles read the common ones first, then their
 * own.
 */
#include "game/ui/uistyle.h"

#include "game/ui/uiattributes.h"

void TUIStyle::LoadFromXml(const TiXmlElement* element) {
    ReadUIInt(element, "w", width);
    ReadUIInt(element, "h", height);
    ReadUIColor(element, "color", color);
    ReadUIString(element, "font", font);
    ReadUIInt(element, "flags", flags);
    ReadUIBool(element, "dofinger", handCursor);
    ReadUIString(element, "soundmouseenter", enterSound);
    ReadUIString(element, "soundmouseleave", leaveSound);
    ReadUIString(element, "soundmousedown", downSound);
}

void TUITextStyle::LoadFromXml(const TiXmlElement* element) {
    TUIStyle::LoadFromXml(element);
    ReadUIBool(element, "wrapped", wrapped);
    // "color" is already read, so the over and selected colours start as copies of it before their
    // own attributes are read.
    overColor = selectedColor = color;
    ReadUIColor(element, "overcolor", overColor);
    ReadUIColor(element, "selectedcolor", selectedColor);
}

void TUIButtonStyle::LoadFromXml(const TiXmlElement* element) {
    TUIStyle::LoadFromXml(element);
    ReadUIString(element, "image", image);
    // The same state rectangles a button record reads, so TUIMyButton::ApplyStyle can copy them
    // across as they are.
    ReadUIStateRects(element, normalRect, overRect, downRect, disabledRect);
    ReadUIInt(element, "captionoffx", captionOffX);
    ReadUIInt(element, "captionoffy", captionOffY);
    ReadUIFloat(element, "minalpha", minAlpha);
}
