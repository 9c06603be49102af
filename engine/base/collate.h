#pragma once
// Comparison of engine strings. A locale module "qxlocale.dll" beside the
// program (or in its "assets/" folder) decides every comparison when it
// exports "qxCollate"; otherwise bytes are compared.

#include <cstdint>
#include <memory>

namespace platform {
class Module;
}

namespace KS50 {

// Holds the loaded locale module and its collation function.
class TDllCollateHandler {
public:
    using CollateFunction = int (*)(const char*, const char*);

    TDllCollateHandler(std::unique_ptr<platform::Module> module, CollateFunction collate);
    virtual ~TDllCollateHandler();

    int Collate(const char* a, const char* b) const { return m_collate(a, b); }

private:
    std::unique_ptr<platform::Module> m_module;
    CollateFunction m_collate;
};

// Negative, zero or positive. The module, when present, ignores `ignoreCase`.
int32_t CollateCompare(const char* a, const char* b, bool ignoreCase);

} // namespace KS50
