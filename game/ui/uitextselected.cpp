/*
 * Loads the selectable-line record and its style, and merges the style's colours into the record.
 */
#include "game/ui/uitextselected.h"

#include <initializer_list>
#include <utility>

#include "game/ui/uiattributes.h"

void TUITextSelected::LoadFromXml(const TiXmlElement* element) {
    TUIImageText::LoadFromXml(element);
    ReadUIColor(element, "backcolor", backColor);
    // Taken after the base has read "color", so the normal colour matches it unless a style
    // changes it.
    normalColor = color;
}

void TUITextSelected::ApplyStyle(const TUIStyle* source) {
    // A selected-text style is no TUITextStyle, so this step applies only the common part of the
    // style.
    TUIImageText::ApplyStyle(source);
    const auto* style = dynamic_cast<const TUISelectedTextStyle*>(source);
    if (!style) return;
    // Alpha 0 counts as not given, so a style colour with alpha 0 keeps the record's own.
    for (auto [own, given] :
         {std::pair{&overColor, &style->overColor}, std::pair{&backColor, &style->backColor},
          std::pair{&selectedColor, &style->selectedColor},
          std::pair{&normalColor, &style->normalColor}})
        if (given->a != 0.0f) *own = *given;
}

void TUISelectedTextStyle::LoadFromXml(const TiXmlElement* element) {
    TUIStyle::LoadFromXml(element);
    ReadUIColor(element, "overcolor", overColor);
    ReadUIColor(element, "backcolor", backColor);
    ReadUIColor(element, "selectedcolor", selectedColor);
    normalColor = color;
}
