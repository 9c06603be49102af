#pragma once
// The bytes the process holds from the C heap right now, for tests that check
// a call released a buffer. Under AddressSanitizer its allocator does the
// counting, since glibc's counters then see nothing.

#include <malloc.h>

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define QX_HEAP_COUNTED_BY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_HEAP_COUNTED_BY_SANITIZER 1
#endif
#endif

#ifdef QX_HEAP_COUNTED_BY_SANITIZER
// Declared here: GCC's sanitizer runtime exports it without shipping the header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport {

inline int64_t HeapBytesInUse() {
#ifdef QX_HEAP_COUNTED_BY_SANITIZER
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // Small blocks from the arenas plus large ones mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

} // namespace testsupport
