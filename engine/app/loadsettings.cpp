#include "loadsettings.h"

#include <tinyxml.h>

#include "engine/app/platformdata.h"
#include "engine/base/log.h"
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
    if (!LoadXmlDocument(document, kSettingsFile)) {
        // Held until the log opens.
        if (document.Error())
            WriteLog(KString::Printf("Cannot read %s: %s", kSettingsFile, document.ErrorDesc()));
        return;
    }
    EvaluateCheatMode();
    const TiXmlElement* root = document.RootElement();
    if (!root) return;
    for (const TiXmlElement* child = root->FirstChildElement(); child;
         child = child->NextSiblingElement())
        SetSetting(child->Value(), ElementText(*child));
}

} // namespace KS50
