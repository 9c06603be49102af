/*
 * Wraps TinyXML for the game. LoadXmlFile builds a document forced to UTF-8 and hands it to the
 * caller, while LoadXmlRoot keeps one such document in a global so its root stays usable. The
 * attribute readers all go through AttributeText, so a null element, a missing attribute and an
 * empty one read alike as empty text before the default is chosen. Numbers come from the prefix
 * readers of numbers.h and lists from SplitString.
 */
#include "xmlhelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "engine/base/format.h"
#include "engine/base/kstring.h"
#include "engine/base/log.h"
#include "engine/files/xmlfile.h"
#include "game/support/numbers.h"
#include "game/support/stringhelpers.h"

namespace {

// The game's descriptions are UTF-8 whatever they declare, so every parse
// of this document is told so.
class Utf8XmlDocument : public TiXmlDocument {
public:
    const char* Parse(const char* text, TiXmlParsingData* data, TiXmlEncoding) override {
        return TiXmlDocument::Parse(text, data, TIXML_ENCODING_UTF8);
    }
};

// The one document kept between LoadXmlRoot and FreeXmlDocument.
std::unique_ptr<TiXmlDocument> g_keptDocument;

// The attribute's text; empty for a null element or an absent attribute.
std::string AttributeText(const TiXmlElement* element, const std::string& name) {
    const char* text = element ? element->Attribute(name.c_str()) : nullptr;
    return text ? text : std::string();
}

// The named attribute, or the alias when that one is empty.
std::string AttributeOrAlias(const TiXmlElement* element, const std::string& name,
                             const std::string& alias) {
    std::string text = AttributeText(element, name);
    // The alias is tried only when one was given and the named attribute is empty; a non-empty
    // named value wins even if the alias is also set.
    if (text.empty() && !alias.empty()) text = AttributeText(element, alias);
    return text;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

uint32_t HexValue(char c) {
    // Called only after IsHexDigit; OR-ing 0x20 turns 'A' to 'F' into 'a' to 'f', so one
    // subtraction serves both cases.
    return static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
}

// Leading blanks, an optional "0x", then hex digits up to the first other
// byte; false when there is no digit. Values beyond 32 bits stop there.
bool ReadHex(const std::string& text, uint32_t& value) {
    size_t i = text.find_first_not_of(" \t\r\n\f\v");
    if (i == std::string::npos) return false;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        // "0x" is skipped only when a hex digit follows, so "0x" alone or "0xZ" reads just the "0"
        // and gives 0 with true.
        if (i + 2 < text.size() && IsHexDigit(text[i + 2])) i += 2;
    }
    if (i >= text.size() || !IsHexDigit(text[i])) return false;
    uint64_t accumulated = 0;
    for (; i < text.size() && IsHexDigit(text[i]); ++i)
        accumulated = std::min<uint64_t>(accumulated * 16 + HexValue(text[i]), 0xFFFFFFFFu);
    value = static_cast<uint32_t>(accumulated);
    return true;
}

float ByteOf(uint32_t value, int shift) {
    return static_cast<float>((value >> shift) & 0xFF) / 255.0f;
}

} // namespace

TiXmlElement* LoadXmlFile(const std::string& fileName, TiXmlDocument*& document) {
    document = new Utf8XmlDocument;
    // The document exists before the load so the engine can fill it, and only a failed load
    // deletes it. When the load works but holds no element, the null root comes back with the
    // document still set, and the caller still owns it.
    if (KS50::LoadXmlDocument(*document, KS50::KString(fileName.c_str()))) {
        TiXmlElement* root = document->RootElement();
        if (!root)
            KS50::WriteLog(KS50::Format("Cannot read %s: it holds no element", fileName.c_str()));
        return root;
    }
    delete document;
    document = nullptr;
    return nullptr;
}

void DeleteXmlDocument(TiXmlDocument* document) {
    delete document;
}

TiXmlElement* LoadXmlRoot(const std::string& fileName) {
    // The previous kept document goes first, so any earlier root is invalid even when this load
    // fails. The new document is kept even when its root is null.
    FreeXmlDocument();
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlFile(fileName, document);
    g_keptDocument.reset(document);
    return root;
}

void FreeXmlDocument() {
    g_keptDocument.reset();
}

TiXmlElement* XmlFirstChild(TiXmlElement* element, const std::string& name) {
    return element ? element->FirstChildElement(name.c_str()) : nullptr;
}

void XmlChildren(TiXmlElement* element, const std::string& name, std::vector<TiXmlElement*>& list) {
    // Appends to whatever the list already holds; it is not cleared.
    if (!element) return;
    for (TiXmlElement* child = element->FirstChildElement(name.c_str()); child;
         child = child->NextSiblingElement(name.c_str()))
        list.push_back(child);
}

std::string GetXmlString(const TiXmlElement* element, const std::string& name,
                         const std::string& defaultValue) {
    const std::string text = AttributeText(element, name);
    return text.empty() ? defaultValue : text;
}

bool GetXmlBool(const TiXmlElement* element, const std::string& name, bool defaultValue,
                const std::string& alias) {
    const std::string text = AttributeOrAlias(element, name, alias);
    if (text.empty()) return defaultValue;
    // The match is exact and case-sensitive, so "TRUE" or "yes" give false rather than the
    // default.
    return text == "true" || text == "1";
}

int32_t GetXmlInt(const TiXmlElement* element, const std::string& name, int32_t defaultValue,
                  const std::string& alias) {
    const std::string text = AttributeOrAlias(element, name, alias);
    return text.empty() ? defaultValue : ReadIntPrefix(text.c_str());
}

float GetXmlFloat(const TiXmlElement* element, const std::string& name, float defaultValue,
                  const std::string& alias) {
    const std::string text = AttributeOrAlias(element, name, alias);
    return text.empty() ? defaultValue : static_cast<float>(ReadFloatPrefix(text.c_str()));
}

bool GetXmlInts(const TiXmlElement* element, const std::string& name, int32_t values[4],
                char separator) {
    const std::string text = AttributeText(element, name);
    if (text.empty()) return false;
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        // Each later number must start with the separator where the previous one stopped, and *p++
        // steps past it. ReadIntPrefix allows blanks and a sign before each number, and text after
        // the fourth is ignored, so "1. 2.3.4x" is accepted.
        if (i > 0 && (*p == '\0' || *p++ != separator)) return false;
        const char* end = nullptr;
        const int32_t value = ReadIntPrefix(p, &end);
        // ReadIntPrefix returns the start it was given when no digit follows. That catches a
        // missing number, as in "1..3.4", after values[0] already holds 1.
        if (end == p) return false;
        values[i] = value;
        p = end;
    }
    return true;
}

KS50::TColor GetXmlColor(const TiXmlElement* element, const std::string& name,
                         const KS50::TColor& defaultValue) {
    const std::string text = AttributeText(element, name);
    if (text.empty()) return defaultValue;
    int32_t parts[4];
    if (GetXmlInts(element, name, parts, '.')) {
        KS50::TColor color;
        float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
        for (int i = 0; i < 4; ++i)
            *channels[i] = static_cast<float>(static_cast<uint32_t>(parts[i])) / 255.0f;
        return color;
    }
    uint32_t argb = 0;
    if (!ReadHex(text, argb)) return defaultValue;
    // Six hex digits leave the top byte 0, so "FF0000" is opaque red, while "80FF0000" is red at
    // alpha 128/255.
    const float alpha = (argb >> 24) == 0 ? 1.0f : ByteOf(argb, 24);
    return KS50::TColor(ByteOf(argb, 16), ByteOf(argb, 8), ByteOf(argb, 0), alpha);
}

void GetXmlList(const TiXmlElement* element, const std::string& name,
                std::vector<std::string>& list, char separator) {
    // SplitString clears the list first, so an absent attribute leaves it empty.
    SplitString(AttributeText(element, name).c_str(), separator, list);
}

std::string GetXmlStringAlias(const TiXmlElement* element, const std::string& name,
                              const std::string& defaultValue) {
    // Takes no alias and forwards unchanged; the other three pass their alias through.
    return GetXmlString(element, name, defaultValue);
}

bool GetXmlBoolAlias(const TiXmlElement* element, const std::string& name, bool defaultValue,
                     const std::string& alias) {
    return GetXmlBool(element, name, defaultValue, alias);
}

int32_t GetXmlIntAlias(const TiXmlElement* element, const std::string& name, int32_t defaultValue,
                       const std::string& alias) {
    return GetXmlInt(element, name, defaultValue, alias);
}

float GetXmlFloatAlias(const TiXmlElement* element, const std::string& name, float defaultValue,
                       const std::string& alias) {
    return GetXmlFloat(element, name, defaultValue, alias);
}
