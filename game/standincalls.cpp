/*
 * Keeps the call records in a function-local static list that exists from first use until exit.
 */
#include "game/standincalls.h"

namespace {
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
} // namespace

void NoteStandInCall(const char* name, const KS50::KString& argument) {
    std::string call(name);
    // An empty argument adds no trailing space, so the record is the bare name.
    if (!argument.IsEmpty()) call += std::string(" ") + argument.CStr();
    Calls().push_back(std::move(call));
}

const std::vector<std::string>& StandInCalls() {
    return Calls();
}

void ClearStandInCalls() {
    Calls().clear();
}
