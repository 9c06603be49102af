#pragma once
// Asset names with options: a virtual path, then "?" and option words
// separated by "," (a further "?" separates words too), as in
// "textures/a.png?slow,proxyload". Rebuilt option parts are sorted and hold no
// repeated word; the empty word is kept and sorts first.

#include <set>

#include "engine/base/kstring.h"

namespace KS50 {

using NameOptionSet = std::set<KString>;

// The name up to, not including, its first "?"; the whole name without one.
KString StripNameOptions(const KString& name);
// Adds the option words of the name to the set.
void ParseNameOptions(const KString& name, NameOptionSet& set);
// "" for an empty set, else "?" and the words in set order joined by ",".
KString JoinNameOptions(const NameOptionSet& set);
// The stripped name with the union of its words and `words`, a comma-separated
// list without a leading "?".
KString AddNameOptions(const KString& name, const KString& words);
// The stripped name with its words less every one of `words`.
KString RemoveNameOptions(const KString& name, const KString& words);

} // namespace KS50
