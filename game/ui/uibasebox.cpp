/*
 * Loads a box record's attributes from XML. ApplyStyle then fills in the unset sizes and takes the
 * style's non-empty colour and sounds.
 */
#include "game/ui/uibasebox.h"

#include "game/ui/uiattributes.h"
#include "game/ui/uistyle.h"

void TUIBaseBox::LoadFromXml(const TiXmlElement* element) {
    ReadUIString(element, "param", param);
    ReadUIFloat(element, "float_param", floatParam);
    int32_t rect[4] = {0, 0, 0, 0};
    // A parsed "rect" wins over x, y, w and h.
    if (ReadUIRect(element, "rect", rect)) {
        x = rect[0], y = rect[1], width = rect[2], height = rect[3];
    } else {
        ReadUIInt(element, "x", x);
        ReadUIInt(element, "y", y);
        ReadUIInt(element, "w", width);
        ReadUIInt(element, "h", height);
    }
    ReadUIInt(element, "id", id);
    ReadUIColor(element, "color", color);
    ReadUIString(element, "style", style);
    ReadUIString(element, "soundmouseenter", enterSound);
    ReadUIString(element, "soundmouseleave", leaveSound);
    ReadUIString(element, "soundmousedown", downSound);
    ReadUIBool(element, "create", create);
}

void TUIBaseBox::ApplyStyle(const TUIStyle* source) {
    // A size of 0 means unset, but any non-zero style colour replaces the box's own colour.
    if (width == 0) width = source->width;
    if (height == 0) height = source->height;
    if (HasColor(source->color)) color = source->color;
    for (auto [own, given] :
         {std::pair{&enterSound, &source->enterSound}, std::pair{&leaveSound, &source->leaveSound},
          std::pair{&downSound, &source->downSound}})
        if (!given->empty()) *own = *given;
}
