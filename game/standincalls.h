#pragma once
// Calls that reach the stand-ins of parts not built yet, recorded so that the
// start-up and shutdown orders can be checked before those parts exist.

#include <string>
#include <vector>

#include "engine/base/kstring.h"

void NoteStandInCall(const char* name, const KS50::KString& argument = KS50::KString());
// "<name>" or "<name> <argument>", oldest first; emptied by ClearStandInCalls.
const std::vector<std::string>& StandInCalls();
void ClearStandInCalls();
