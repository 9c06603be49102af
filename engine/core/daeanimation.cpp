// The animation pass. For now it reads nothing.
#include "engine/core/daeimporter.h"

namespace KS50 {

bool TDaeImporter::ReadAnimations() {
    return true;
}

} // namespace KS50
