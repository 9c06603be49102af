/*
 * Null-tolerant wrappers over TinyXML through which the COLLADA importer reads elements,
 * attributes, references and text. Each accepts a null element and then yields null, an empty
 * string or the fallback.
 */
#include "daexml.h"

#include <tinyxml.h>

#include <cstdlib>
#include <limits>

namespace KS50 {

const TiXmlElement* DaeChild(const TiXmlElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

const TiXmlElement* DaeNext(const TiXmlElement* element) {
    // Value() is the element's tag name, so this walk skips siblings that have other names.
    return element ? element->NextSiblingElement(element->Value()) : nullptr;
}

std::string DaeAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

std::string DaeReference(const TiXmlElement* element, const char* name) {
    const std::string value = DaeAttribute(element, name);
    return value.empty() ? value : value.substr(1);
}

int32_t DaeIntAttribute(const TiXmlElement* element, const char* name, int32_t fallback) {
    const char* value = element ? element->Attribute(name) : nullptr;
    if (!value) return fallback;
    char* end = nullptr;
    // Parsing is base 10: leading blanks are skipped and trailing text is ignored, so "12px" reads
    // 12 and "px" reads the fallback.
    const long long number = std::strtoll(value, &end, 10);
    if (end == value) return fallback;
    constexpr long long kMin = std::numeric_limits<int32_t>::min();
    constexpr long long kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(number < kMin ? kMin : number > kMax ? kMax : number);
}

const char* DaeText(const TiXmlElement* element) {
    if (!element) return "";
    // Only the first text node counts, so text split by a comment or a child element yields just
    // its first piece.
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
        if (const TiXmlText* text = child->ToText()) return text->Value();
    return "";
}

} // namespace KS50
