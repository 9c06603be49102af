#pragma once
// Scheduling priority of the calling thread, as a Linux nice value of its own
// thread id (nice is per thread on Linux, and new threads inherit it).

namespace platform {

enum class ThreadPriority { Idle, BelowNormal, Normal, AboveNormal };

// False when the system refuses (raising above normal needs privileges).
bool SetCurrentThreadPriority(ThreadPriority priority);
// The calling thread's priority, read back from its nice value.
ThreadPriority GetCurrentThreadPriority();

} // namespace platform
