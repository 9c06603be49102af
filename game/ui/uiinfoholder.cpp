/*
 * Turns the style and object elements of a description file into owned records. LoadFile parses
 * the file, reads every style first and only then every object, so an object can name a style that
 * appears later in the same file. Each object is made by the virtual CreateElement, filled from
 * its attributes, merged with its style and named last. Derived holders widen the known types by
 * overriding the two factory methods.
 */
#include "game/ui/uiinfoholder.h"

#include <tinyxml.h>

#include "game/ui/uielements.h"
#include "game/support/xmlhelpers.h"

// The holder whose styles other holders fall back on when they lack one.
TUIInfoHolder InterfaceInfo;

namespace {

template <class T> std::unique_ptr<TUIBaseBox> Make() {
    return std::make_unique<T>();
}

using ElementMaker = std::unique_ptr<TUIBaseBox> (*)();

// Built once, on the first call. An object with no "type" attribute reads as "" and, like "rect",
// becomes a plain TUIBaseBox.
const std::map<std::string, ElementMaker>& ElementMakers() {
    static const std::map<std::string, ElementMaker> makers = {
        {"image", &Make<TUIMyImage>},
        {"button", &Make<TUIMyButton>},
        {"hintbox", &Make<TUIHintBox>},
        {"backbox", &Make<TUIBackBox>},
        {"taskbox", &Make<TUITaskBox>},
        {"listbox", &Make<TUIListBox>},
        {"toolholder", &Make<TUIToolHolder>},
        {"regenerbutton2", &Make<TUIRegenerateButton2Info>},
        {"text", &Make<TUIText>},
        {"imagetext", &Make<TUIImageText>},
        {"tutorialwindow", &Make<TUITutorialWindow>},
        {"tutorial", &Make<TUITutorial>},
        {"window", &Make<TUIClassicWindow>},
        {"flywindow", &Make<TUIFlyWindow>},
        {"slider", &Make<TUIBaseSlider>},
        {"edit", &Make<TUIEdit>},
        {"rect", &Make<TUIBaseBox>},
        {"", &Make<TUIBaseBox>},
        {"regenervideobutton2", &Make<TRegenerateVideoButton2Info>},
        {"lockinterfbtn", &Make<TUILockInterfButton>},
    };
    return makers;
}

} // namespace

TUIInfoHolder::~TUIInfoHolder() = default;

std::unique_ptr<TUIBaseBox> TUIInfoHolder::CreateElement(const std::string& type) {
    const auto found = ElementMakers().find(type);
    // Unknown types answer null, and ReadElements then skips that object.
    return found == ElementMakers().end() ? nullptr : found->second();
}

std::unique_ptr<TUIStyle> TUIInfoHolder::CreateStyle(const std::string& type) {
    if (type.empty()) return std::make_unique<TUIStyle>();
    if (type == "text") return std::make_unique<TUITextStyle>();
    if (type == "button") return std::make_unique<TUIButtonStyle>();
    return nullptr;
}

bool TUIInfoHolder::LoadFile(const KS50::KString& path) {
    TiXmlDocument* document = nullptr;
    // A document that parsed without a root element is still ours to delete.
    TiXmlElement* root = LoadXmlFile(path.CStr(), document);
    if (root) {
        ReadStyles(root);
        ReadElements(root);
    }
    DeleteXmlDocument(document);
    return root != nullptr;
}

TUIBaseBox* TUIInfoHolder::Find(const std::string& name) const {
    for (const auto& element : m_elements)
        if (element->name == name) return element.get();
    return nullptr;
}

TUIStyle* TUIInfoHolder::FindStyle(const std::string& name) const {
    const auto found = m_styles.find(name);
    return found == m_styles.end() ? nullptr : found->second.get();
}

void TUIInfoHolder::ReadStyles(TiXmlElement* root) {
    std::vector<TiXmlElement*> styles;
    XmlChildren(root, "style", styles);
    for (const TiXmlElement* element : styles) {
        // A style of unknown type is dropped before its attributes are read.
        std::unique_ptr<TUIStyle> style = CreateStyle(GetXmlString(element, "type", ""));
        if (!style) continue;
        style->LoadFromXml(element);
        // try_emplace leaves an existing entry alone, so a later style of the same name, from this
        // file or a later one, is discarded together with this pointer.
        m_styles.try_emplace(GetXmlString(element, "name", ""), std::move(style));
    }
}

void TUIInfoHolder::ReadElements(TiXmlElement* root) {
    std::vector<TiXmlElement*> objects;
    XmlChildren(root, "object", objects);
    for (const TiXmlElement* element : objects) {
        std::unique_ptr<TUIBaseBox> record = CreateElement(GetXmlString(element, "type", ""));
        if (!record) continue;
        record->LoadFromXml(element);
        if (!record->style.empty()) {
            const TUIStyle* style = FindStyle(record->style);
            // The fallback is skipped for InterfaceInfo itself. A style found in neither holder
            // leaves the record exactly as it read itself.
            if (!style && this != &InterfaceInfo) style = InterfaceInfo.FindStyle(record->style);
            if (style) record->ApplyStyle(style);
        }
        // Set after reading and styling, from the "name" attribute, whatever the record held
        // before.
        record->name = GetXmlString(element, "name", "");
        // Records are appended and never replaced: loading a file twice doubles its records, and
        // Find then answers the earlier one.
        m_elements.push_back(std::move(record));
    }
}
