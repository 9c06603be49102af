#pragma once
// How the COLLADA importer reads its XML: a child is the first child element
// of that name, a missing attribute or text reads as empty, and a reference
// ("#id") is used without its first character, whatever that is.

#include <cstdint>
#include <string>

class TiXmlElement;

namespace KS50 {

// The first child element named so; null when there is none or no parent.
const TiXmlElement* DaeChild(const TiXmlElement* parent, const char* name);
// The next sibling element of the same name; null after the last.
const TiXmlElement* DaeNext(const TiXmlElement* element);
// The attribute's value; empty when absent.
std::string DaeAttribute(const TiXmlElement* element, const char* name);
// The attribute without its first character; empty when absent or empty.
std::string DaeReference(const TiXmlElement* element, const char* name);
// The attribute as an integer (out of range clamps); `fallback` when absent or not a number.
int32_t DaeIntAttribute(const TiXmlElement* element, const char* name, int32_t fallback);
// The first text child; empty when there is none.
const char* DaeText(const TiXmlElement* element);

} // namespace KS50
