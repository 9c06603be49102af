#pragma once
// Class identity for IsA and IsKindOf: each class's static ClassId answers the
// address of a token of its own, so identities differ between classes.

namespace KS50 {

using TClassId = const void*;

} // namespace KS50
