#pragma once
// Attribute readers of the UI description files: a missing or empty
// attribute keeps the value given; a bool is true only for "true"; a
// rectangle is x.y.w.h and is taken only when all four numbers parse.

#include <cstdint>
#include <string>

#include "engine/base/color.h"

class TiXmlElement;

void ReadUIString(const TiXmlElement* element, const char* name, std::string& value);
void ReadUIInt(const TiXmlElement* element, const char* name, int32_t& value);
void ReadUIFloat(const TiXmlElement* element, const char* name, float& value);
void ReadUIBool(const TiXmlElement* element, const char* name, bool& value);
void ReadUIColor(const TiXmlElement* element, const char* name, KS50::TColor& value);
// False (the rectangle untouched) unless all four numbers parse.
bool ReadUIRect(const TiXmlElement* element, const char* name, int32_t rect[4]);
// A button's "normalrect", and only when that parses "overrect", "downrect"
// and "disabledrect".
void ReadUIStateRects(const TiXmlElement* element, int32_t normal[4], int32_t over[4],
                      int32_t down[4], int32_t disabled[4]);
// Whether any of the four components is not 0.
bool HasColor(const KS50::TColor& color);
