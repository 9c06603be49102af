#pragma once
// XML documents read through the engine's files, so that packed and virtual
// paths work like loose files.

#include "engine/base/kstring.h"

class TiXmlDocument;

namespace KS50 {

// Parses the whole file at a virtual path into the document; false when the
// file cannot be opened or does not parse, with one log line naming the file
// and the cause. Probe an optional file with FileExists first.
bool LoadXmlDocument(TiXmlDocument& document, const KString& path);

} // namespace KS50
