#pragma once
// The record and the style of a selectable list line ("textselectuser"): an
// "imagetext" record with a background colour, and a style that gives the
// line's four colours.

#include "engine/base/color.h"
#include "game/ui/uielements.h"
#include "game/ui/uistyle.h"

namespace UIType {
constexpr int32_t TextSelected = 7;
} // namespace UIType

class TUITextSelected : public TUIImageText {
public:
    TUITextSelected() { typeCode = UIType::TextSelected; }
    // The "imagetext" attributes, then "backcolor"; the normal colour is "color".
    void LoadFromXml(const TiXmlElement* element) override;
    // The text rules, then each of a selected-text style's four colours
    // whose alpha is not 0.
    void ApplyStyle(const TUIStyle* source) override;

    KS50::TColor backColor;
    KS50::TColor normalColor;
};

class TUISelectedTextStyle : public TUIStyle {
public:
    // The style's attributes, then "overcolor", "backcolor", "selectedcolor";
    // the normal colour is "color".
    void LoadFromXml(const TiXmlElement* element) override;

    KS50::TColor overColor, backColor, selectedColor, normalColor;
};
