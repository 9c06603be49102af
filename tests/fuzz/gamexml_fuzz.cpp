// Feeds arbitrary bytes to the XML loader as a registered file, then walks
// every element and calls every getter with the names of the attributes it
// finds.

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/fileregistry.h"
#include "game/support/xmlhelpers.h"

namespace {

void ReadAttributes(TiXmlElement* element, const std::string& name, const std::string& alias) {
    GetXmlStringAlias(element, name, "default");
    GetXmlBoolAlias(element, name, true, alias);
    GetXmlIntAlias(element, name, -1, alias);
    GetXmlFloatAlias(element, name, -1.0f, alias);
    int32_t values[4] = {};
    GetXmlInts(element, name, values, '.');
    GetXmlInts(element, name, values, ',');
    GetXmlColor(element, name, KS50::TColor());
    std::vector<std::string> list;
    GetXmlList(element, name, list, ',');
    GetXmlList(element, name, list, ';');
}

void Walk(TiXmlElement* element, int depth) {
    std::string previous;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        ReadAttributes(element, a->Name(), previous);
        previous = a->Name();
    }
    ReadAttributes(element, "missing", previous);
    // Elements of the same tag through the list, the others through the walk.
    for (TiXmlElement* child = element->FirstChildElement(); child && depth < 64;
         child = child->NextSiblingElement()) {
        std::vector<TiXmlElement*> same;
        XmlChildren(element, child->ValueStr(), same);
        if (same.empty() || XmlFirstChild(element, child->ValueStr()) != same.front()) std::abort();
        Walk(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes are read in place through the engine's files, as a memory block.
    const std::string path = "fuzz.xml";
    KS50::RegisterMemoryFile(path.c_str(), data, size);
    TiXmlDocument* document = nullptr;
    if (TiXmlElement* root = LoadXmlFile(path, document)) Walk(root, 0);
    DeleteXmlDocument(document);
    if (TiXmlElement* root = LoadXmlRoot(path)) Walk(root, 0);
    FreeXmlDocument();
    KS50::RegisterMemoryFile(path.c_str(), nullptr, 0);
    return 0;
}
