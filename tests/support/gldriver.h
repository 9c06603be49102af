#pragma once
// Helpers for tests that make real GL contexts on Mesa.

namespace testsupport {

// Mesa's EGL library and its driver lose memory when they are unloaded, which
// SDL does with the last GL window; kept loaded, the leak checker of sanitizer
// builds stays quiet.
void KeepGlDriverLoaded();

// While one exists, the leak checker of sanitizer builds overlooks what this
// thread allocates: for driver code that is known to lose memory.
class DriverLeakPause {
public:
    DriverLeakPause();
    ~DriverLeakPause();
    DriverLeakPause(const DriverLeakPause&) = delete;
    DriverLeakPause& operator=(const DriverLeakPause&) = delete;
};

} // namespace testsupport
