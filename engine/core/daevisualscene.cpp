// The visual-scene pass. For now it places nothing: skins, scene nodes,
// skeletons and models are not read yet.
#include "engine/core/daeimporter.h"

namespace KS50 {

bool TDaeImporter::ReadVisualScenes() {
    return true;
}

} // namespace KS50
