#pragma once
// How the C library hands out memory, set once when the program starts.

namespace platform {

// Large blocks (decoded pictures, their copies, the device's texture storage)
// come straight from the system and go back to it when freed, instead of
// leaving holes in the heap that the process keeps: the C library's default
// raises that limit each time such a block is freed. Call before any thread
// starts.
void KeepLargeBlocksOutOfTheHeap();

} // namespace platform
