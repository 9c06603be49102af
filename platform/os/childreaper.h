#pragma once
// Reaps child processes that nobody waits for (link openers), all on one
// thread, so that no finished child lingers as a zombie.

#include <cstddef>
#include <sys/types.h>

namespace platform {

// Hands over a started child; it is reaped once it ends.
void ReapWhenDone(pid_t child);
// Children handed over that have not been reaped yet.
size_t PendingChildren();

} // namespace platform
