// Searching, replacing and comparing engine strings.

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/collate.h"
#include "engine/base/kstring.h"
#include "engine/base/utf8.h"

namespace KS50 {

namespace {

// The caller passes `wanted` already lower-cased; only `found` is folded here, and only when it is
// below 128.
bool CodePointMatches(int32_t wanted, int32_t found, bool ignoreCase) {
    if (!ignoreCase || found >= 128) return wanted == found;
    return wanted == LowerAscii(found);
}

// Where a search begins: past the end, forwards finds nothing and backwards
// begins at the last index.
int32_t FirstPosition(int32_t start, int32_t length, bool backwards) {
    // Example: length 5 and start 7 clamp to 5 in StartIndex, so forwards gives -1 and backwards
    // begins at 4.
    if (start < length) return start;
    return backwards ? length - 1 : -1;
}

} // namespace

int32_t KString::StartIndex(int32_t start, KStringFlags flags) const {
    if (start == kDefaultStart) return (flags.value & KStringFlags::Backwards) ? Length() - 1 : 0;
    // Clamping to Length lets FirstPosition treat every past-end start the same way.
    return std::min(NormalizeIndex(start), Length());
}

int32_t KString::FindChar(int32_t codePoint, KStringFlags flags, int32_t start) const {
    const int32_t length = Length();
    if (length == 0) return -1;
    const bool backwards = flags.value & KStringFlags::Backwards;
    const bool ignoreCase = flags.value & KStringFlags::IgnoreCase;
    int32_t n = FirstPosition(StartIndex(start, flags), length, backwards);
    if (n < 0) return -1;
    // Folded once here so that each comparison in the loop meets a lower-case target.
    if (ignoreCase && codePoint >= 0 && codePoint < 128) codePoint = LowerAscii(codePoint);
    const int32_t step = backwards ? -1 : 1;
    for (; n >= 0 && n < length; n += step) {
        if (CodePointMatches(codePoint, At(n), ignoreCase))
            return (flags.value & KStringFlags::IndexAfter) ? n + 1 : n;
        // Anchored stops after the first tested position, whichever the direction.
        if (flags.value & KStringFlags::Anchored) break;
    }
    return -1;
}

bool KString::MatchesAt(const KString& needle, bool ignoreCase, int32_t index) const {
    const char* text = m_buffer->data + m_buffer->OffsetOf(index);
    // Compares only the needle's bytes, so a match is a prefix of the text at `index`.
    if (!ignoreCase) return std::strncmp(needle.CStr(), text, needle.ByteLength()) == 0;
    for (const char* p = needle.CStr(); *p; p += StepCodePoint(p)) {
        // A text that ends before the needle fails the match.
        if (!*text || !CodePointMatches(DecodeUtf8(p), DecodeUtf8(text), true)) return false;
        text += StepCodePoint(text);
    }
    return true;
}

int32_t KString::Find(const KString& needle, KStringFlags flags, int32_t start) const {
    const int32_t length = Length();
    if (length == 0) return -1;
    // MatchesAt moves the position cache through OffsetOf, so a buffer shared with another thread
    // is copied first.
    PrepareCacheRead();
    const bool backwards = flags.value & KStringFlags::Backwards;
    const bool ignoreCase = flags.value & KStringFlags::IgnoreCase;
    int32_t n = FirstPosition(StartIndex(start, flags), length, backwards);
    if (n < 0) return -1;
    KString wanted(needle);
    // Lowering the copy keeps the caller's needle unchanged.
    if (ignoreCase) wanted.ToLower();
    const int32_t needleLength = wanted.Length();
    // The last index where the needle still fits: text length 10 and needle length 3 give 7.
    const int32_t last = length - needleLength;
    const int32_t step = backwards ? -1 : 1;
    for (; n >= 0 && (backwards || n <= last); n += step) {
        // Backwards searches can begin above `last`; those positions are stepped over until the
        // needle fits.
        if (n <= last && MatchesAt(wanted, ignoreCase, n))
            return (flags.value & KStringFlags::IndexAfter) ? n + needleLength : n;
        if (flags.value & KStringFlags::Anchored) break;
    }
    return -1;
}

KString& KString::Replace(const KString& find, const KString& replacement, KStringFlags flags,
                          int32_t start) {
    MakePrivate();
    if (IsEmpty() || find.IsEmpty()) return *this;
    // The copies raise the buffer's reference count when they share it, which is why the loop
    // calls MakePrivate again before each write.
    const KString what(find), with(replacement); // either may share this buffer
    const int32_t byteGrowth = with.ByteLength() - what.ByteLength();
    const int32_t countGrowth = with.Length() - what.Length();
    const bool backwards = flags.value & KStringFlags::Backwards;
    for (int32_t f; (f = Find(what, flags, start)) >= 0;) {
        MakePrivate();
        const int32_t offset = m_buffer->OffsetOf(f);
        // Forwards, the search resumes after the inserted text: replacing "a" with "aa" in "aaa"
        // at index 0 resumes at 2, so inserted text is never searched again.
        start = backwards ? f - 1 : f + with.Length();
        const int32_t length = ByteLength();
        // Read before Grow and the edit; -1 (not counted) stays -1 below.
        const int32_t count = m_buffer->codePointCount.load(std::memory_order_relaxed);
        // Only growth needs room; a shorter replacement fits in place.
        Grow(static_cast<uint32_t>(length + std::max(byteGrowth, 0)) + 1);
        char* data = m_buffer->data;
        const int32_t tail = offset + what.ByteLength();
        // The +1 moves the terminator together with the tail.
        std::memmove(data + tail + byteGrowth, data + tail, static_cast<size_t>(length - tail) + 1);
        std::memcpy(data + offset, with.CStr(), static_cast<size_t>(with.ByteLength()));
        m_buffer->byteLength.store(length + byteGrowth, std::memory_order_relaxed);
        m_buffer->codePointCount.store(count >= 0 ? count + countGrowth : -1);
        // Without All only the first match is replaced; a backwards search that has reached index
        // 0 stops.
        if (!(flags.value & KStringFlags::All) || (backwards && start < 0)) break;
    }
    return *this;
}

int32_t KString::ScanSet(const KString& set, int32_t start, bool negate) const {
    std::vector<int32_t> members;
    for (int32_t i = 0, n = set.Length(); i < n; ++i)
        members.push_back(set.At(i));
    // Sorted so that each text code point is looked up by binary search.
    std::sort(members.begin(), members.end());
    for (int32_t i = std::max(start, 0), n = Length(); i < n; ++i) {
        const bool member = std::binary_search(members.begin(), members.end(), At(i));
        // With negate, the first code point not in the set is returned.
        if (member != negate) return i;
    }
    return -1;
}

int32_t KString::FindFirstOf(const KString& set, int32_t start) const {
    if (IsEmpty() || set.IsEmpty()) return -1;
    start = NormalizeIndex(start);
    if (start >= Length()) return -1;
    return ScanSet(set, start, false);
}

int32_t KString::Compare(const KString& other, KStringFlags flags) const {
    // The same buffer, both null included, is always equal.
    if (m_buffer == other.m_buffer) return 0;
    // A null buffer compares as an empty string.
    if (!m_buffer) return other.IsEmpty() ? 0 : -1;
    if (!other.m_buffer) return IsEmpty() ? 0 : 1;
    const int32_t result =
        CollateCompare(CStr(), other.CStr(), flags.value & KStringFlags::IgnoreCase);
    // Collation results of any size are reduced to -1, 0 or 1.
    return (result > 0) - (result < 0);
}

bool KString::operator==(const KString& other) const {
    // Strings of different byte lengths are unequal without calling the collation.
    return ByteLength() == other.ByteLength() && Compare(other) == 0;
}

} // namespace KS50
