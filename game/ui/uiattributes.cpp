/*
 * Reads UI attributes from XML elements. Each reader passes the current value as the default, so a
 * missing attribute leaves the value as it was.
 */
#include "game/ui/uiattributes.h"

#include <algorithm>

#include "game/support/xmlhelpers.h"

void ReadUIString(const TiXmlElement* element, const char* name, std::string& value) {
    value = GetXmlString(element, name, value);
}

void ReadUIInt(const TiXmlElement* element, const char* name, int32_t& value) {
    value = GetXmlInt(element, name, value);
}

void ReadUIFloat(const TiXmlElement* element, const char* name, float& value) {
    value = GetXmlFloat(element, name, value);
}

void ReadUIBool(const TiXmlElement* element, const char* name, bool& value) {
    const std::string text = GetXmlString(element, name, "");
    // Any non-empty text other than "true", such as "1", sets false.
    if (!text.empty()) value = text == "true";
}

void ReadUIColor(const TiXmlElement* element, const char* name, KS50::TColor& value) {
    value = GetXmlColor(element, name, value);
}

bool ReadUIRect(const TiXmlElement* element, const char* name, int32_t rect[4]) {
    // Parsed into a copy, so a partial parse leaves the caller's rectangle untouched.
    int32_t parsed[4] = {0, 0, 0, 0};
    if (!GetXmlInts(element, name, parsed, '.')) return false;
    std::copy(parsed, parsed + 4, rect);
    return true;
}

void ReadUIStateRects(const TiXmlElement* element, int32_t normal[4], int32_t over[4],
                      int32_t down[4], int32_t disabled[4]) {
    // Without a normal rectangle, the other three are not read.
    if (!ReadUIRect(element, "normalrect", normal)) return;
    ReadUIRect(element, "overrect", over);
    ReadUIRect(element, "downrect", down);
    ReadUIRect(element, "disabledrect", disabled);
}

bool HasColor(const KS50::TColor& color) {
    // Only all-zero counts as no colour, so opaque black counts as a colour.
    return color.r != 0.0f || color.g != 0.0f || color.b != 0.0f || color.a != 0.0f;
}
