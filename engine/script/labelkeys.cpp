/*
 * Links button labels with their hot keys: one function wraps the key's letter in underline tags,
 * and the other strips an "&" marker and turns the character after it into an "@" key.
 */
#include "labelkeys.h"

namespace KS50 {

namespace {
constexpr int32_t kLastAscii = 127;
} // namespace

KString UnderlineHotKey(const KString& key, const KString& label) {
    if (key.IsEmpty()) return label;
    const int32_t at = label.FindChar(key.At(-1), KStringFlags::IgnoreCase);
    if (at < 0) return label;
    return label.Mid(0, at) + "<u>" + label.Mid(at, 1) + "</u>" + label.Mid(at + 1);
}

KString SplitLabelKey(const KString& label, KString& key) {
    key = KString();
    const int32_t at = label.FindChar('&');
    if (at < 0) return label;
    key = "@";
    // For example, "&Open" gives the label "Open" and the key "@O".
    if (at + 1 < label.Length() && label.At(at + 1) <= kLastAscii) key += KString(label.At(at + 1));
    KString stripped = label;
    stripped.Erase(at, 1);
    return stripped;
}

} // namespace KS50
