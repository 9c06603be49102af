#pragma once
// XML documents read through the engine's files, so that packed and virtual
// paths work like loose files.

#include "engine/base/kstring.h"

class TiXmlDocument;

namespace KS50 {

// Parses the whole file at a virtual path into the document; false when the
// file cannot be opened or does not parse.
bool LoadXmlDocument(TiXmlDocument& document, const KString& path);

} // namespace KS50
