#pragma once
// Loadable modules: shared objects opened by absolute path.

#include <memory>
#include <string>

namespace platform {

class Module {
public:
    // Null when the file is missing or not a loadable object.
    static std::unique_ptr<Module> Open(const std::string& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Address of an exported symbol, or null.
    void* Symbol(const char* name) const;
    // The loader's own words for this thread's last failed Open or Symbol.
    static std::string LastError();

private:
    explicit Module(void* handle) : m_handle(handle) {}
    void* m_handle;
};

} // namespace platform
