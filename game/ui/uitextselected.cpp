#include "game/ui/uitextselected.h"

#include "game/ui/uiattributes.h"

void TUITextSelected::LoadFromXml(const TiXmlElement* element) {
    TUIImageText::LoadFromXml(element);
    ReadUIColor(element, "backcolor", backColor);
    normalColor = color;
}
