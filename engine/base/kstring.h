#pragma once
// KString: the engine's one text type. A reference-counted, copy-on-write UTF-8
// string whose public indexes count code points; a negative index counts from
// the end.

#include <atomic>
#include <cstdarg>
#include <cstdint>

namespace KS50 {

// Search options; a search ignores the bits it does not use.
struct KStringFlags {
    enum : uint32_t {
        IgnoreCase = 1, // ASCII letters only
        All = 2,        // every occurrence (Replace only)
        Backwards = 4,  // search backwards from the start position
        IndexAfter = 8, // answer the index just after the match
        Anchored = 16,  // test only the start position
    };
    KStringFlags(uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0, uint32_t e = 0)
        : value(a | b | c | d | e) {}
    uint32_t value;
};

// The shared text behind one or more KString values. A buffer whose reference
// count is above 1 is never written; its position cache is moved only by the
// thread that created it.
struct KStringBuffer {
    char* data;
    std::atomic<int32_t> referenceCount;
    std::atomic<int32_t> codePointCount; // -1: not counted yet
    std::atomic<int32_t> byteLength;     // -1: not counted yet
    uint32_t capacity;                   // bytes for data, terminator included
    uint32_t cachedIndex;
    int32_t cachedOffset;
    int32_t ownerThread;

    static KStringBuffer* Create(uint32_t capacity);
    static KStringBuffer* FromCString(const char* text);
    static KStringBuffer* FromBytes(const char* bytes, int32_t count);
    void Release();

    int32_t Length();
    int32_t ByteLength() {
        const int32_t length = byteLength.load(std::memory_order_relaxed);
        return length >= 0 ? length : CountBytes();
    }
    int32_t CountBytes();
    // Byte offset of a code-point index, walking from the cached position.
    int32_t OffsetOf(int32_t index);
    void ResetCache() { cachedIndex = 0, cachedOffset = 0; }
};

class KString {
public:
    // The start value that means "first index forwards, last index backwards".
    static constexpr int32_t kDefaultStart = -100000000;

    KString() : m_buffer(nullptr) {}
    KString(const char* text);
    KString(const char* bytes, int32_t count);
    explicit KString(int32_t codePoint);
    KString(const KString& other);
    KString(KString&& other) noexcept : m_buffer(other.m_buffer) { other.m_buffer = nullptr; }
    ~KString();

    KString& operator=(const KString& other);
    KString& operator=(KString&& other) noexcept;
    KString& operator=(const char* text);
    KString& Assign(const char* bytes, int32_t count);

    // Reading. CStr stays valid until the string is changed or destroyed.
    const char* CStr() const;
    int32_t ByteLength() const;
    int32_t Length() const;
    bool IsEmpty() const { return ByteLength() == 0; }
    bool IsAscii() const;
    // The code point at an index; 0 at or past the end.
    int32_t At(int32_t index) const;
    int32_t NormalizeIndex(int32_t index) const;

    // Editing; each makes a shared buffer private first.
    KString& operator+=(const KString& other);
    KString& Append(const char* bytes, int32_t count);
    KString& AppendCodePoint(int32_t codePoint);
    KString& Insert(int32_t index, const KString& text);
    KString& Erase(int32_t start, int32_t count);
    KString& ToLower();
    // Makes the buffer private with room for at least `capacity` bytes.
    void Reserve(uint32_t capacity);
    KString Mid(int32_t start, int32_t count = -1) const;

    // Numbers from a code-point index on; 0 for an empty string or an index past the end.
    int32_t ToInt(int32_t index = 0) const;
    unsigned long ToULong(int32_t index = 0, int base = 10) const;
    float ToFloat(int32_t index = 0) const;

    // Searching (all answer a code-point index or -1).
    int32_t StartIndex(int32_t start, KStringFlags flags) const;
    int32_t FindChar(int32_t codePoint, KStringFlags flags = 0,
                     int32_t start = kDefaultStart) const;
    int32_t Find(const KString& needle, KStringFlags flags = 0,
                 int32_t start = kDefaultStart) const;
    int32_t ScanSet(const KString& set, int32_t start, bool negate) const;
    int32_t FindFirstOf(const KString& set, int32_t start = 0) const;
    KString& Replace(const KString& find, const KString& replacement, KStringFlags flags = 0,
                     int32_t start = kDefaultStart);

    // Three-way comparison through the collation: -1, 0 or 1.
    int32_t Compare(const KString& other, KStringFlags flags = 0) const;
    bool operator==(const KString& other) const;
    bool operator!=(const KString& other) const { return !(*this == other); }
    bool operator<(const KString& other) const { return Compare(other) < 0; }

    // printf-style formatting into a new string; texts of any length come out whole.
    // The Windows forms "I64" and "%ws" are accepted; "%n" prints nothing.
    static KString Printf(const char* format, ...);
    static KString PrintfV(const char* format, va_list args);

private:
    friend KString operator+(const KString& a, const KString& b);
    explicit KString(KStringBuffer* buffer) : m_buffer(buffer) {}

    void MakePrivate();
    // Appends bytes holding `codePoints` code points (-1: not known).
    KString& AppendBytes(const char* bytes, int32_t count, int32_t codePoints);
    // For reads that move the position cache: copy a shared buffer of another thread.
    void PrepareCacheRead() const;
    // Grow gives exactly what is asked; GrowForAppend at least doubles the buffer.
    void Grow(uint32_t needed);
    void GrowForAppend(uint32_t needed);
    int32_t FindForwards(const KString& needle, KStringFlags flags, int32_t n) const;
    bool MatchesAt(const KString& needle, bool ignoreCase, int32_t index) const;

    mutable KStringBuffer* m_buffer;
};

KString operator+(const KString& a, const KString& b);
KString operator+(const KString& a, int32_t codePoint);

KString MakeEngineString(const char* text);
float StrToFloat(const char* text);

// ASCII lower case of a code point below 128, else 0.
int32_t LowerAscii(int32_t codePoint);
bool IsDigitAscii(int32_t codePoint);

} // namespace KS50
