#pragma once
// Hot keys in button labels: the key's letter underlined in the label, and a
// key marked with "&" taken out of the label.

#include "engine/base/kstring.h"

namespace KS50 {

// The first character of the label equal to the key's last one, ignoring
// ASCII case, wrapped in "<u>" and "</u>"; the label unchanged when the key
// is empty or the character does not occur.
KString UnderlineHotKey(const KString& key, const KString& label);
// Without "&": the label, and an empty key. Otherwise the label without its
// first "&", and the key "@" followed by the character after it (nothing
// when there is none or its code is above 127).
KString SplitLabelKey(const KString& label, KString& key);

} // namespace KS50
