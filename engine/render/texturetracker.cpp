#include "texturetracker.h"

namespace KS50 {

TTextureTracker* TTextureTracker::Instance() {
    static TTextureTracker tracker;
    return &tracker;
}

} // namespace KS50
