/*
 * Keeps one font table behind a pointer that is made on the first Instance call and freed by
 * Destroy. Load reads the XML root, makes an ImageFont from each font element's id and name
 * attributes, and then frees the document.
 */
#include "game/presentation/fonttable.h"

#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/presentation/imagefont.h"
#include "game/support/xmlhelpers.h"

namespace {

TFontTable* g_table = nullptr;

} // namespace

TFontTable* TFontTable::Instance() {
    if (!g_table) g_table = new TFontTable();
    return g_table;
}

void TFontTable::Load(const std::string& path) {
    TiXmlElement* root = LoadXmlRoot(path);
    if (!root) return;
    if (!LoadFonts(root))
        KS50::WriteLog(KS50::Format("Cannot read %s: it names no font", path.c_str()));
    FreeXmlDocument();
}

bool TFontTable::LoadFonts(TiXmlElement* root) {
    std::vector<TiXmlElement*> elements;
    XmlChildren(root, "font", elements);
    for (TiXmlElement* element : elements) {
        // A missing attribute gives an empty string, so a font without an id is stored under "".
        const std::string path = GetXmlString(element, "name", "");
        AddFont(GetXmlString(element, "id", ""), path);
    }
    // Any font element counts, even one whose descriptor fails.
    return !elements.empty();
}

TMyFont* TFontTable::AddFont(const std::string& id, const std::string& descriptorPath) {
    std::unique_ptr<TMyFont>& slot = fonts[id];
    slot = std::make_unique<ImageFont>(descriptorPath);
    return slot.get();
}

TMyFont* TFontTable::GetFont(const std::string& id) const {
    const auto found = fonts.find(id);
    return found == fonts.end() ? nullptr : found->second.get();
}

void TFontTable::Destroy() {
    fonts.clear();
    if (g_table == this) g_table = nullptr;
    // Any pointer a caller still holds to the table dangles after this.
    delete this;
}
