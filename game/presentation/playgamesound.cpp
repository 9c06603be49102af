/*
 * Passes the requested name, as a KS50 string, to NoteStandInCall.
 */
#include "game/presentation/playgamesound.h"

#include "game/standincalls.h"

void PlayGameSound(const std::string& name) {
    NoteStandInCall("PlayGameSound", KS50::KString(name.c_str()));
}
