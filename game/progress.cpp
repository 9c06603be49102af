/*
 * Reset only records its call by name and changes no saved progress.
 */
#include "game/progress.h"

#include "game/standincalls.h"

void TProgress::Reset() {
    NoteStandInCall("TProgress::Reset");
}
