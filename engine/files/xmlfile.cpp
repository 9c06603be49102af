#include "xmlfile.h"

#include <tinyxml.h>

#include <vector>

#include "engine/files/file.h"

namespace KS50 {

bool LoadXmlDocument(TiXmlDocument& document, const KString& path) {
    TFile file;
    if (!file.Open(path, 0)) return false;
    const int32_t size = file.Size();
    if (size < 0) return false;
    std::vector<char> text(static_cast<size_t>(size) + 1, 0);
    if (file.Read(text.data(), size) != size) return false;
    document.Parse(text.data());
    return !document.Error();
}

} // namespace KS50
