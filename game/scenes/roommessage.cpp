/*
 * Builds messages stamped with the engine timer and routes posted ones through one process-wide
 * set of globals.
 */
#include "roommessage.h"

#include <algorithm>

#include "engine/base/timer.h"

RoomMessage::RoomMessage(const std::string& name, int32_t delay)
    : name(name), time(KS50::GetTimer()), delay(delay) {}

RoomMessageGlobals& RoomMessages() {
    // A function-local static, created on the first call.
    static RoomMessageGlobals globals;
    return globals;
}

void PostRoomMessage(RoomMessage message) {
    if (IsMessageShown(message.name)) return;
    RoomMessageGlobals& globals = RoomMessages();
    const auto sameName = [&message](const RoomMessage& waiting) {
        return waiting.name == message.name;
    };
    // At most one message of a name waits, whatever its parameters.
    if (std::any_of(globals.waiting.begin(), globals.waiting.end(), sameName)) return;
    if (message.delay != 0)
        globals.waiting.push_back(std::move(message));
    else if (globals.receiver)
        globals.receiver->OnRoomMessage(message);
}

bool IsMessageShown(const std::string& name) {
    const std::vector<std::string>& shown = RoomMessages().shown;
    // A linear search over the shown names.
    return std::find(shown.begin(), shown.end(), name) != shown.end();
}
