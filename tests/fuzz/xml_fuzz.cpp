// Feeds arbitrary bytes to the XML reader through a memory file. Besides the
// sanitizers' checks it holds the nesting scan to its promise: the parser never
// nests deeper than the scan said it would.

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/fileregistry.h"
#include "engine/files/xmlfile.h"
#include "engine/files/xmlnesting.h"

namespace {

constexpr int32_t kLimit = 256;

int32_t TreeDepth(const TiXmlNode* node) {
    int32_t deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        if (child->ToElement()) deepest = std::max(deepest, 1 + TreeDepth(child));
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KS50::RegisterMemoryFile("fuzz.xml", data, size);
    TiXmlDocument document;
    KS50::LoadXmlDocument(document, "fuzz.xml");
    // What the reader let through was parsed; the parse may have stopped part way.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t scanned = KS50::XmlNestingDepth(text.c_str(), kLimit);
    if (scanned != KS50::kXmlUnreadable && scanned <= kLimit && TreeDepth(&document) > scanned)
        std::abort();
    return 0;
}
