#include "tests/support/gldriver.h"

#include <dlfcn.h>
#include <limits.h>

#include <string>

namespace testsupport {

// Mesa's drivers are one shared object under several names, in the "dri"
// folder beside its EGL library. It is unloaded with the last display, and
// what it still holds then looks lost to the leak checker.
void KeepGlDriverLoaded() {
    static const bool kept = [] {
        void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        char folder[PATH_MAX] = {};
        if (!egl || dlinfo(egl, RTLD_DI_ORIGIN, folder) != 0) return false;
        return dlopen((std::string(folder) + "/dri/swrast_dri.so").c_str(),
                      RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    (void)kept;
}

} // namespace testsupport
