#pragma once
// The record of a selectable list line ("textselectuser"): an "imagetext"
// record with a background colour too.

#include "engine/base/color.h"
#include "game/ui/uielements.h"

namespace UIType {
constexpr int32_t TextSelected = 7;
} // namespace UIType

class TUITextSelected : public TUIImageText {
public:
    TUITextSelected() { typeCode = UIType::TextSelected; }
    // The "imagetext" attributes, then "backcolor"; the normal colour is "color".
    void LoadFromXml(const TiXmlElement* element) override;

    KS50::TColor backColor;
    KS50::TColor normalColor;
};
