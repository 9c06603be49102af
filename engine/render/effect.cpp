#include "effect.h"

namespace KS50 {

bool TEffect::CheckChanged() {
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

std::shared_ptr<T2dEffect> T2dEffect::Create() {
    return std::make_shared<T2dEffect>();
}

} // namespace KS50
