#include "loadsettings.h"

#include <tinyxml.h>

#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/base/settingsmap.h"
#include "engine/base/thread.h"
#include "engine/files/xmlfile.h"

namespace KS50 {

namespace {

constexpr char kSettingsFile[] = "::assets/settings.xml";

// The element's text when its first child is text, else empty.
KString ElementText(const TiXmlElement& element) {
    const TiXmlNode* child = element.FirstChild();
    return child && child->ToText() ? KString(child->Value()) : KString("");
}

} // namespace

void LoadSettings() {
    NumberThread();
    RecordStartupPaths();
    TiXmlDocument document;
    // A missing file is no fault: the defaults hold. The reader's line for a
    // broken one is held until the log opens.
    if (!FileExists(kSettingsFile) || !LoadXmlDocument(document, kSettingsFile)) return;
    EvaluateCheatMode();
    const TiXmlElement* root = document.RootElement();
    if (!root) return;
    for (const TiXmlElement* child = root->FirstChildElement(); child;
         child = child->NextSiblingElement())
        SetSetting(child->Value(), ElementText(*child));
}

} // namespace KS50
