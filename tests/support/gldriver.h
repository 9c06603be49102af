#pragma once
// Helpers for tests that make real GL contexts on Mesa.

namespace testsupport {

// Mesa's EGL library and its driver lose memory when they are unloaded, which
// SDL does with the last GL window; kept loaded, the leak checker of sanitizer
// builds stays quiet.
void KeepGlDriverLoaded();

} // namespace testsupport
