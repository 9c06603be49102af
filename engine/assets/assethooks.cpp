/*
 * Holds the single process-wide hook set; each set call replaces it whole.
 */
#include "assethooks.h"

#include <utility>

namespace KS50 {

namespace {
TAssetHooks g_hooks;
} // namespace

void SetAssetHooks(TAssetHooks hooks) {
    g_hooks = std::move(hooks);
}

const TAssetHooks& GetAssetHooks() {
    return g_hooks;
}

} // namespace KS50
