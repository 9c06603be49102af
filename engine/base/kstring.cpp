/*
 * Implements KString as a pointer to a reference-counted KStringBuffer of NUL-terminated UTF-8,
 * with a null pointer standing for the empty string. Copies share a buffer, and every editor first
 * calls MakePrivate, which copies a shared buffer so edits never reach other strings. Each buffer
 * lazily caches its code-point count (-1 until known) and the byte offset of the last index looked
 * up, so OffsetOf walks from the nearest known point. Because that cache is written during reads,
 * const readers call PrepareCacheRead before OffsetOf, and editors keep the counts in step or mark
 * them unknown.
 */
#include "kstring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/base/thread.h"
#include "engine/base/utf8.h"

namespace KS50 {

namespace {

constexpr uint32_t kMinimumCapacity = 16;

// A fresh buffer holds the empty string with both counts unknown (-1), one reference, the offset
// cache at index 0 and byte 0, and the allocating thread as owner; callers fill in what they know.
KStringBuffer* AllocateBuffer(uint32_t capacity) {
    auto* buffer = new KStringBuffer;
    buffer->data = static_cast<char*>(std::malloc(capacity));
    buffer->data[0] = 0;
    buffer->referenceCount.store(1, std::memory_order_relaxed);
    buffer->codePointCount.store(-1, std::memory_order_relaxed);
    buffer->byteLength.store(-1, std::memory_order_relaxed);
    buffer->capacity = capacity;
    buffer->cachedIndex = 0;
    buffer->cachedOffset = 0;
    buffer->ownerThread = GetThreadNumber();
    return buffer;
}

// Start of the code point before `offset`, or -1 when the bytes there do not
// form one code point by the lead-byte rule (stray continuation bytes).
int32_t PreviousCodePoint(const char* data, int32_t offset) {
    // The scan never reads before byte 0, and the lead byte it lands on must step exactly to
    // offset: after a two-byte "é" at offset 0, offset 2 backs up to 0 and 0 + 2 == 2, so 0 is
    // returned.
    int32_t start = offset - 1;
    while (start > 0 && IsContinuationByte(static_cast<unsigned char>(data[start])))
        --start;
    return start + StepCodePoint(data + start) == offset ? start : -1;
}

int32_t WalkForward(const char* data, int32_t offset, int32_t steps) {
    for (int32_t i = 0; i < steps && data[offset]; ++i)
        offset += StepCodePoint(data + offset);
    return offset;
}

// Offset of index `to` walking back from (from, offset); -1 when the walk is not sound.
int32_t WalkBackward(const char* data, int32_t offset, int32_t from, int32_t to) {
    for (int32_t i = from; i > to && offset >= 0; --i)
        offset = PreviousCodePoint(data, offset);
    return offset;
}

} // namespace

// ---- KStringBuffer

KStringBuffer* KStringBuffer::Create(uint32_t capacity) {
    return AllocateBuffer(std::max(capacity, kMinimumCapacity));
}

KStringBuffer* KStringBuffer::FromCString(const char* text) {
    if (!text) {
        KStringBuffer* buffer = Create(kMinimumCapacity);
        buffer->codePointCount.store(0, std::memory_order_relaxed);
        buffer->byteLength.store(0, std::memory_order_relaxed);
        return buffer;
    }
    const auto length = static_cast<int32_t>(std::strlen(text));
    // Sized exactly to the text, without the Create minimum, so any non-empty append grows it.
    KStringBuffer* buffer = AllocateBuffer(static_cast<uint32_t>(length) + 1);
    std::memcpy(buffer->data, text, static_cast<size_t>(length) + 1);
    buffer->byteLength.store(length, std::memory_order_relaxed);
    // Zero or one byte is taken as that many code points without scanning; longer texts count
    // lazily in Length.
    if (length <= 1) buffer->codePointCount.store(length, std::memory_order_relaxed);
    return buffer;
}

KStringBuffer* KStringBuffer::FromBytes(const char* bytes, int32_t count) {
    count = std::max(count, 0);
    KStringBuffer* buffer = Create(static_cast<uint32_t>(count) + 1);
    if (count) std::memcpy(buffer->data, bytes, static_cast<size_t>(count));
    buffer->data[count] = 0;
    buffer->byteLength.store(count, std::memory_order_relaxed);
    return buffer;
}

void KStringBuffer::Release() {
    // acq_rel makes earlier writes through other references visible before the last holder frees
    // the malloc'd bytes and the record.
    if (referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::free(data);
        delete this;
    }
}

int32_t KStringBuffer::Length() {
    int32_t count = codePointCount.load(std::memory_order_relaxed);
    if (count < 0) {
        count = CountCodePoints(data);
        codePointCount.store(count, std::memory_order_relaxed);
    }
    return count;
}

int32_t KStringBuffer::CountBytes() {
    const auto length = static_cast<int32_t>(std::strlen(data));
    byteLength.store(length, std::memory_order_relaxed);
    return length;
}

int32_t KStringBuffer::OffsetOf(int32_t index) {
    // Forward from the cache when index lies at or past it, backward when it lies in the upper
    // half below it, otherwise (or when the backward walk meets bytes it cannot step over) forward
    // from 0; with the cache at index 10, index 7 walks back 3 and index 4 walks forward 4 from
    // the start.
    if (index <= 0) return 0;
    const auto cached = static_cast<int32_t>(cachedIndex);
    int32_t offset = -1;
    if (index >= cached)
        offset = WalkForward(data, cachedOffset, index - cached);
    else if (index > cached / 2)
        offset = WalkBackward(data, cachedOffset, cached, index);
    if (offset < 0) offset = WalkForward(data, 0, index);
    // The result becomes the new cache, so nearby lookups cost few steps.
    cachedIndex = static_cast<uint32_t>(index);
    cachedOffset = offset;
    return offset;
}

// ---- construction and assignment

KString::KString(const char* text) : m_buffer(KStringBuffer::FromCString(text)) {}

KString::KString(const char* bytes, int32_t count)
    : m_buffer(KStringBuffer::FromBytes(bytes, count)) {}

KString::KString(int32_t codePoint) : m_buffer(nullptr) {
    char bytes[4];
    const int32_t length = EncodeUtf8(codePoint, bytes);
    if (length == 0) return;
    m_buffer = KStringBuffer::FromBytes(bytes, length);
    m_buffer->codePointCount.store(1, std::memory_order_relaxed);
}

KString::KString(const KString& other) : m_buffer(other.m_buffer) {
    if (m_buffer) m_buffer->referenceCount.fetch_add(1, std::memory_order_relaxed);
}

KString::~KString() {
    if (m_buffer) m_buffer->Release();
}

KString& KString::operator=(const KString& other) {
    if (other.m_buffer == m_buffer) return *this;
    if (other.m_buffer) other.m_buffer->referenceCount.fetch_add(1, std::memory_order_relaxed);
    if (m_buffer) m_buffer->Release();
    m_buffer = other.m_buffer;
    return *this;
}

KString& KString::operator=(KString&& other) noexcept {
    if (this != &other) {
        if (m_buffer) m_buffer->Release();
        m_buffer = other.m_buffer;
        other.m_buffer = nullptr;
    }
    return *this;
}

KString& KString::operator=(const char* text) {
    // The new buffer is built before the old one is released, so text may point into this string's
    // own bytes.
    KStringBuffer* fresh = KStringBuffer::FromCString(text);
    if (m_buffer) m_buffer->Release();
    m_buffer = fresh;
    return *this;
}

KString& KString::Assign(const char* bytes, int32_t count) {
    KStringBuffer* fresh = KStringBuffer::FromBytes(bytes, count);
    if (m_buffer) m_buffer->Release();
    m_buffer = fresh;
    return *this;
}

// ---- reading

const char* KString::CStr() const {
    return m_buffer ? m_buffer->data : "";
}

int32_t KString::ByteLength() const {
    return m_buffer ? m_buffer->ByteLength() : 0;
}

int32_t KString::Length() const {
    return m_buffer ? m_buffer->Length() : 0;
}

bool KString::IsAscii() const {
    for (const char* p = CStr(); *p; ++p)
        if (static_cast<unsigned char>(*p) & 0x80) return false;
    return true;
}

int32_t KString::NormalizeIndex(int32_t index) const {
    // Negative indexes count from the end and clamp at 0: with length 5, -1 gives 4 and -9 gives
    // 0.
    return index >= 0 ? index : std::max(index + Length(), 0);
}

int32_t KString::At(int32_t index) const {
    index = NormalizeIndex(index);
    // Any index out of range, including every index of an empty string, gives 0 before the buffer
    // is touched; index 0 decodes directly and leaves the offset cache alone.
    if (index >= Length()) return 0;
    if (index == 0) return DecodeUtf8(m_buffer->data);
    PrepareCacheRead();
    return DecodeUtf8(m_buffer->data + m_buffer->OffsetOf(index));
}

// ---- copy on write

void KString::MakePrivate() {
    // A null buffer becomes an empty private one, and a shared one is replaced by a private copy
    // of its text; a sole holder keeps its buffer.
    if (!m_buffer) {
        m_buffer = KStringBuffer::FromCString(nullptr);
    } else if (m_buffer->referenceCount.load(std::memory_order_acquire) > 1) {
        KStringBuffer* copy = KStringBuffer::FromCString(m_buffer->data);
        m_buffer->Release();
        m_buffer = copy;
    }
}

void KString::PrepareCacheRead() const {
    // A buffer shared with other strings is copied first when the calling thread did not allocate
    // it, so the read writes only its own copy's cache; a sole holder reads in place.
    if (m_buffer && m_buffer->referenceCount.load(std::memory_order_acquire) > 1 &&
        m_buffer->ownerThread != GetThreadNumber())
        const_cast<KString*>(this)->MakePrivate();
}

void KString::Grow(uint32_t needed) {
    // Needs a non-null buffer; bytes, both counts and the offset cache carry over, and this
    // string's reference to the old buffer is dropped.
    if (needed <= m_buffer->capacity) return;
    KStringBuffer* bigger = KStringBuffer::Create(needed);
    std::memcpy(bigger->data, m_buffer->data, static_cast<size_t>(ByteLength()) + 1);
    bigger->byteLength.store(m_buffer->byteLength.load());
    bigger->codePointCount.store(m_buffer->codePointCount.load());
    bigger->cachedIndex = m_buffer->cachedIndex;
    bigger->cachedOffset = m_buffer->cachedOffset;
    m_buffer->Release();
    m_buffer = bigger;
}

void KString::GrowForAppend(uint32_t needed) {
    // Doubling keeps appends in a loop linear; nothing outside reads the capacity.
    if (needed > m_buffer->capacity) Grow(std::max(needed, m_buffer->capacity * 2));
}

void KString::Reserve(uint32_t capacity) {
    MakePrivate();
    Grow(capacity);
}

// ---- editing

KString& KString::operator+=(const KString& other) {
    KStringBuffer* source = other.m_buffer;
    if (!source) return *this;
    return AppendBytes(source->data, source->ByteLength(),
                       source->codePointCount.load(std::memory_order_relaxed));
}

KString& KString::Append(const char* bytes, int32_t count) {
    return AppendBytes(bytes, count, -1);
}

KString& KString::AppendBytes(const char* bytes, int32_t count, int32_t codePoints) {
    // Bytes of its own buffer: the hold keeps them alive while the buffer grows.
    KString hold;
    // The second reference raises the count above 1, so MakePrivate below copies to a new buffer
    // and the bytes are read from the old one; s += s goes this way.
    if (m_buffer && bytes >= m_buffer->data && bytes < m_buffer->data + m_buffer->capacity)
        hold = *this;
    if (!m_buffer || m_buffer->referenceCount.load(std::memory_order_acquire) > 1) MakePrivate();
    if (count <= 0) return *this;
    const int32_t length = m_buffer->ByteLength();
    const uint32_t needed = static_cast<uint32_t>(length + count) + 1;
    if (needed > m_buffer->capacity) GrowForAppend(needed);
    KStringBuffer& buffer = *m_buffer;
    std::memmove(buffer.data + length, bytes, static_cast<size_t>(count));
    buffer.data[length + count] = 0;
    buffer.byteLength.store(length + count, std::memory_order_relaxed);
    // The count stays known only when both parts are: 3 plus 2 gives 5, while Append passes -1 and
    // marks it unknown.
    const int32_t had = buffer.codePointCount.load(std::memory_order_relaxed);
    buffer.codePointCount.store(had >= 0 && codePoints >= 0 ? had + codePoints : -1,
                                std::memory_order_relaxed);
    return *this;
}

KString& KString::AppendCodePoint(int32_t codePoint) {
    char bytes[4];
    // Zero and unencodable code points append nothing, so no terminator is ever embedded.
    const int32_t size = codePoint == 0 ? 0 : EncodeUtf8(codePoint, bytes);
    if (size == 0) return *this;
    MakePrivate();
    const int32_t length = ByteLength();
    GrowForAppend(static_cast<uint32_t>(length) + 5);
    std::memcpy(m_buffer->data + length, bytes, static_cast<size_t>(size));
    m_buffer->data[length + size] = 0;
    m_buffer->byteLength.store(length + size, std::memory_order_relaxed);
    const int32_t count = m_buffer->codePointCount.load(std::memory_order_relaxed);
    if (count >= 0) m_buffer->codePointCount.store(count + 1, std::memory_order_relaxed);
    return *this;
}

KString& KString::Insert(int32_t index, const KString& text) {
    if (text.IsEmpty()) return *this;
    index = NormalizeIndex(index);
    // Past the end, or onto an empty string, becomes an append; index 0 becomes a concatenation in
    // front.
    if (IsEmpty() || index >= Length()) return *this += text;
    if (index == 0) return *this = text + *this;
    // The held copy keeps the inserted text alive and, when it shares this buffer as in
    // s.Insert(2, s), makes MakePrivate copy, so the text is read from the old bytes.
    const KString hold(text);
    MakePrivate();
    const int32_t offset = m_buffer->OffsetOf(index);
    const int32_t length = ByteLength();
    const int32_t added = hold.ByteLength();
    GrowForAppend(static_cast<uint32_t>(length + added) + 1);
    char* data = m_buffer->data;
    // Shifts the tail, terminator included, right by the inserted byte count to open the gap.
    std::memmove(data + offset + added, data + offset, static_cast<size_t>(length - offset) + 1);
    std::memcpy(data + offset, hold.CStr(), static_cast<size_t>(added));
    m_buffer->byteLength.store(length + added, std::memory_order_relaxed);
    const int32_t count = m_buffer->codePointCount.load(std::memory_order_relaxed);
    const int32_t addedCount = hold.m_buffer->codePointCount.load(std::memory_order_relaxed);
    m_buffer->codePointCount.store(count >= 0 && addedCount >= 0 ? count + addedCount : -1);
    return *this;
}

KString& KString::Erase(int32_t start, int32_t count) {
    const int32_t length = Length();
    start = NormalizeIndex(start);
    if (start >= length || count == 0) return *this;
    MakePrivate();
    const int32_t from = m_buffer->OffsetOf(start);
    // A negative count, or one reaching the end (summed in 64 bits so it cannot overflow),
    // truncates at start, which becomes the new code-point count.
    if (count < 0 || static_cast<int64_t>(start) + count >= length) {
        m_buffer->data[from] = 0;
        m_buffer->byteLength.store(from, std::memory_order_relaxed);
        m_buffer->codePointCount.store(start, std::memory_order_relaxed);
        return *this;
    }
    // Example: "hello" with Erase(1, 2) gives from 1 and to 3, moves "lo" and the terminator down,
    // leaving 3 bytes and 3 code points.
    const int32_t to = from + BytesForCodePoints(m_buffer->data + from, count);
    const int32_t bytes = ByteLength();
    std::memmove(m_buffer->data + from, m_buffer->data + to, static_cast<size_t>(bytes - to) + 1);
    m_buffer->byteLength.store(bytes - (to - from), std::memory_order_relaxed);
    m_buffer->codePointCount.store(length - count, std::memory_order_relaxed);
    return *this;
}

KString& KString::ToLower() {
    MakePrivate();
    // Only ASCII A to Z change, and bytes of multi-byte sequences never fall in that range, so
    // both counts stay valid.
    for (char* p = m_buffer->data; *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    return *this;
}

KString KString::Mid(int32_t start, int32_t count) const {
    const int32_t length = Length();
    start = NormalizeIndex(start);
    // A count below -1 yields the empty string; -1 or an overrun takes the rest: "hello".Mid(-3,
    // 10) gives start 2, count 3, "llo".
    if (start >= length || count == 0 || count < -1) return KString();
    if (count == -1 || static_cast<int64_t>(start) + count > length) count = length - start;
    PrepareCacheRead();
    const int32_t from = m_buffer->OffsetOf(start);
    const int32_t bytes = BytesForCodePoints(m_buffer->data + from, count);
    KString result(m_buffer->data + from, bytes);
    result.m_buffer->codePointCount.store(count, std::memory_order_relaxed);
    return result;
}

// ---- numbers

namespace {
// The text from a code-point index on, or null when there is none.
const char* NumberText(const KString& text, KStringBuffer* buffer, int32_t index) {
    // Null for an empty text or an index past the end; callers run PrepareCacheRead before passing
    // the buffer, since it may replace m_buffer.
    const int32_t length = text.Length();
    index = text.NormalizeIndex(index);
    if (length == 0 || index >= length) return nullptr;
    return buffer->data + buffer->OffsetOf(index);
}
} // namespace

int32_t KString::ToInt(int32_t index) const {
    PrepareCacheRead();
    const char* text = NumberText(*this, m_buffer, index);
    // strtol in base 10 skips leading whitespace and stops at the first non-digit: "12abc" gives
    // 12, and no digits give 0.
    return text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0;
}

unsigned long KString::ToULong(int32_t index, int base) const {
    PrepareCacheRead();
    const char* text = NumberText(*this, m_buffer, index);
    return text ? std::strtoul(text, nullptr, base) : 0;
}

float KString::ToFloat(int32_t index) const {
    PrepareCacheRead();
    const char* text = NumberText(*this, m_buffer, index);
    return text ? static_cast<float>(std::strtod(text, nullptr)) : 0.0f;
}

// ---- free functions

KString operator+(const KString& a, const KString& b) {
    const int32_t aBytes = a.ByteLength();
    const int32_t bBytes = b.ByteLength();
    KStringBuffer* buffer = KStringBuffer::Create(static_cast<uint32_t>(aBytes + bBytes) + 1);
    std::memcpy(buffer->data, a.CStr(), static_cast<size_t>(aBytes));
    std::memcpy(buffer->data + aBytes, b.CStr(), static_cast<size_t>(bBytes) + 1);
    buffer->byteLength.store(aBytes + bBytes, std::memory_order_relaxed);
    const int32_t aCount = a.m_buffer ? a.m_buffer->codePointCount.load() : 0;
    const int32_t bCount = b.m_buffer ? b.m_buffer->codePointCount.load() : 0;
    // An empty side counts as 0; an unknown count on either side leaves the sum unknown.
    buffer->codePointCount.store(aCount >= 0 && bCount >= 0 ? aCount + bCount : -1);
    return KString(buffer);
}

KString operator+(const KString& a, int32_t codePoint) {
    KString result(a);
    result.AppendCodePoint(codePoint);
    return result;
}

KString MakeEngineString(const char* text) {
    return KString(text);
}

float StrToFloat(const char* text) {
    return KString(text).ToFloat(0);
}

int32_t LowerAscii(int32_t codePoint) {
    // Non-ASCII input gives 0, not the input: 'Q' gives 'q', 0xE9 gives 0.
    if (codePoint < 0 || codePoint >= 128) return 0;
    return codePoint >= 'A' && codePoint <= 'Z' ? codePoint - 'A' + 'a' : codePoint;
}

bool IsDigitAscii(int32_t codePoint) {
    return codePoint >= '0' && codePoint <= '9';
}

} // namespace KS50
