/*
 * Load reads nothing; it only records its name and path through NoteStandInCall.
 */
#include "game/stages.h"

#include "game/standincalls.h"

void TStages::Load(const KS50::KString& path) {
    NoteStandInCall("TStages::Load", path);
}
