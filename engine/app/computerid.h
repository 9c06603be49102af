#pragma once
// A text that identifies this computer.

#include "engine/base/kstring.h"

namespace KS50 {

// 16 hexadecimal characters from the first network adapter's hardware
// address, or from a new GUID when no adapter can be read. Never fails.
KString ComputeComputerId(KString& id);

} // namespace KS50
