#include "module.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<Module> Module::Open(const std::string& path) {
    if (path.empty() || path[0] != '/') return nullptr;
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle ? std::unique_ptr<Module>(new Module(handle)) : nullptr;
}

Module::~Module() {
    dlclose(m_handle);
}

void* Module::Symbol(const char* name) const {
    dlerror(); // a null symbol is an error only when dlerror says so
    return dlsym(m_handle, name);
}

std::string Module::LastError() {
    const char* text = dlerror();
    return text ? text : "no error reported";
}

} // namespace platform
