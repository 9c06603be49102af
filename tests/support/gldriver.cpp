#include "tests/support/gldriver.h"

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

void KeepGlDriverLoaded() {
    static void* const library = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    (void)library;
}

#if defined(__SANITIZE_ADDRESS__)
DriverLeakPause::DriverLeakPause() {
    __lsan_disable();
}
DriverLeakPause::~DriverLeakPause() {
    __lsan_enable();
}
#else
DriverLeakPause::DriverLeakPause() = default;
DriverLeakPause::~DriverLeakPause() = default;
#endif

} // namespace testsupport
