#include "engine/files/systemcursor.h"

namespace KS50 {

// The image itself arrives with the platform facade; until then a game that
// wants a cursor ships "__systemcursor__.png" in its assets.
void RegisterSystemCursorImage() {}

} // namespace KS50
