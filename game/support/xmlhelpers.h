#pragma once
// Loading the game's XML descriptions through the engine's files, walking
// child elements and reading attributes with a caller's default. A null
// element reads as an element without attributes; an empty attribute counts
// as absent; a number that does not parse reads as 0, never as the default.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/color.h"

class TiXmlDocument;
class TiXmlElement;

// The root element of the file (a virtual path), read as UTF-8, or null. On
// success the caller owns `document`; on failure it is null.
TiXmlElement* LoadXmlFile(const std::string& fileName, TiXmlDocument*& document);
// Deletes a document from LoadXmlFile; null is ignored.
void DeleteXmlDocument(TiXmlDocument* document);
// Frees the kept document, then loads the file as the kept one. The root
// stays valid until the next LoadXmlRoot or FreeXmlDocument.
TiXmlElement* LoadXmlRoot(const std::string& fileName);
// Frees the kept document, if any.
void FreeXmlDocument();

// The first child element with the tag, or null.
TiXmlElement* XmlFirstChild(TiXmlElement* element, const std::string& name);
// Appends every child element with the tag, in document order.
void XmlChildren(TiXmlElement* element, const std::string& name, std::vector<TiXmlElement*>& list);

std::string GetXmlString(const TiXmlElement* element, const std::string& name,
                         const std::string& defaultValue);
// The alias attribute is read when the named one is absent or empty. True
// exactly for "true" and "1".
bool GetXmlBool(const TiXmlElement* element, const std::string& name, bool defaultValue,
                const std::string& alias = std::string());
// A decimal integer prefix ("12px" is 12).
int32_t GetXmlInt(const TiXmlElement* element, const std::string& name, int32_t defaultValue,
                  const std::string& alias = std::string());
// A decimal floating-point prefix, exponent allowed.
float GetXmlFloat(const TiXmlElement* element, const std::string& name, float defaultValue,
                  const std::string& alias = std::string());

// Four integers joined by the separator. False when the attribute is empty
// (values untouched) or fewer than four were read (those read are stored).
bool GetXmlInts(const TiXmlElement* element, const std::string& name, int32_t values[4],
                char separator);
// "r.g.b.a" in 0 to 255, or hexadecimal AARRGGBB where an alpha byte of 0
// means opaque; the default when the attribute is absent, empty or in
// neither form.
KS50::TColor GetXmlColor(const TiXmlElement* element, const std::string& name,
                         const KS50::TColor& defaultValue);
// Clears the list and fills it with the trimmed, non-empty pieces.
void GetXmlList(const TiXmlElement* element, const std::string& name,
                std::vector<std::string>& list, char separator);

// Second entry points, the same as the ones above.
std::string GetXmlStringAlias(const TiXmlElement* element, const std::string& name,
                              const std::string& defaultValue);
bool GetXmlBoolAlias(const TiXmlElement* element, const std::string& name, bool defaultValue,
                     const std::string& alias = std::string());
int32_t GetXmlIntAlias(const TiXmlElement* element, const std::string& name, int32_t defaultValue,
                       const std::string& alias = std::string());
float GetXmlFloatAlias(const TiXmlElement* element, const std::string& name, float defaultValue,
                       const std::string& alias = std::string());
