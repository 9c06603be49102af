#include "xmlfile.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "engine/files/xmlnesting.h"

namespace KS50 {

namespace {
// Far beyond any document of the game's own; the bounds keep a hostile file
// from taking the memory or the stack.
constexpr int32_t kMaxXmlBytes = 16 * 1024 * 1024;
constexpr int32_t kMaxXmlDepth = 256;
// The parser reads a character of several bytes as a whole, so a sequence cut
// short by the end of the text reads up to three bytes past the end.
constexpr size_t kTerminatorBytes = 8;

// The parser knows no place for a failure at the end of the text.
KString ParseFailure(const TiXmlDocument& document, const KString& path) {
    KString line = KString::Printf("Cannot read %s: %s", path.CStr(), document.ErrorDesc());
    if (document.ErrorRow() > 0)
        line += KString::Printf(" (line %d, column %d)", document.ErrorRow(), document.ErrorCol());
    return line;
}
} // namespace

bool LoadXmlDocument(TiXmlDocument& document, const KString& path) {
    TFile file;
    if (!file.Open(path, 0)) {
        WriteLog(Format("Cannot open %s%s", path, UnresolvableReason(path)));
        return false;
    }
    const int32_t size = file.Size();
    if (size < 0) return false;
    if (size > kMaxXmlBytes) {
        WriteLog(Format("Cannot read %s: it is too large (%d bytes)", path, size));
        return false;
    }
    std::vector<char> text(static_cast<size_t>(size) + kTerminatorBytes, 0);
    if (file.Read(text.data(), size) != size) {
        WriteLog(Format("Cannot read %s: the read stops short of its %d bytes", path, size));
        return false;
    }
    // The parser ends the text at its first NUL; so does the buffer, or a
    // character cut short by it would be read on into the bytes behind.
    text.resize(std::strlen(text.data()));
    text.resize(text.size() + kTerminatorBytes, 0);
    const int32_t depth = XmlNestingDepth(text.data(), kMaxXmlDepth);
    if (depth == kXmlUnreadable) {
        WriteLog(Format("Cannot read %s: a broken character inside its markup", path));
        return false;
    }
    if (depth > kMaxXmlDepth) {
        WriteLog(Format("Cannot read %s: it nests deeper than %d elements", path, kMaxXmlDepth));
        return false;
    }
    document.Parse(text.data());
    if (document.Error()) WriteLog(ParseFailure(document, path));
    return !document.Error();
}

} // namespace KS50
