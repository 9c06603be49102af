/*
 * Compares C strings either through a collation function exported by a locale module or by raw
 * bytes. The module is searched for once, on the first comparison. When it is found, the handler
 * owns it, so its function stays loaded for the whole process.
 */
#include "collate.h"

#include <mutex>

#include "platform/os/module.h"
#include "platform/os/programpath.h"

namespace KS50 {

namespace {

constexpr const char* kLocaleModule = "qxlocale.dll";
constexpr const char* kCollateExport = "qxCollate";

// Loaded once for the process, by whichever thread compares first.
const TDllCollateHandler* LocaleHandler() {
    static std::once_flag once;
    static std::unique_ptr<TDllCollateHandler> handler;
    // call_once makes threads that compare at the same time wait for a single search.
    std::call_once(once, [] {
        const std::string folder = platform::ProgramFolder();
        // Without a program folder, no module is tried and bytes are compared.
        if (folder.empty()) return;
        auto module = platform::Module::Open(folder + kLocaleModule);
        if (!module) module = platform::Module::Open(folder + "assets/" + kLocaleModule);
        if (!module) return;
        auto collate =
            reinterpret_cast<TDllCollateHandler::CollateFunction>(module->Symbol(kCollateExport));
        // A module without the export is not kept, and the handler stays null.
        if (collate) handler = std::make_unique<TDllCollateHandler>(std::move(module), collate);
    });
    return handler.get();
}

int32_t FoldAscii(unsigned char c, bool ignoreCase) {
    // Only ASCII capitals fold; bytes above 127 are compared as they are.
    return ignoreCase && c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Unsigned bytes; ASCII letters folded to lower case when asked.
int32_t CompareBytes(const char* a, const char* b, bool ignoreCase) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const int32_t difference = FoldAscii(*x, ignoreCase) - FoldAscii(*y, ignoreCase);
        // The loop stops at the first difference or at the end of a. When b ends first, its
        // terminating 0 gives a nonzero difference.
        if (difference != 0 || *x == 0) return difference;
    }
}

} // namespace

TDllCollateHandler::TDllCollateHandler(std::unique_ptr<platform::Module> module,
                                       CollateFunction collate)
    : m_module(std::move(module)), m_collate(collate) {}

TDllCollateHandler::~TDllCollateHandler() = default;

int32_t CollateCompare(const char* a, const char* b, bool ignoreCase) {
    if (const TDllCollateHandler* handler = LocaleHandler()) return handler->Collate(a, b);
    const int32_t difference = CompareBytes(a, b, ignoreCase);
    // Case-sensitive results are reduced to -1, 0 or 1, so "a" against "c" gives -1. With
    // ignoreCase, the raw byte difference of 2 is returned instead.
    return ignoreCase ? difference : (difference > 0) - (difference < 0);
}

} // namespace KS50
