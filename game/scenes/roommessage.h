#pragma once
// Named requests that scenes post to the application shell (start a mini-game,
// show a dialog, close a pocket). A message whose name is shown or already
// waiting is dropped; a delayed one waits in a process-wide queue; one
// without delay goes straight to the receiver, or nowhere without one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RoomMessage {
    static constexpr size_t kParamCount = 10;

    // Params empty; the time is the engine timer now.
    RoomMessage(const std::string& name, int32_t delay);

    std::string name;
    std::array<std::string, kParamCount> params;
    uint32_t time = 0;
    int32_t delay = 0; // milliseconds; 0 delivers at once
};

class RoomMessageReceiver {
public:
    virtual void OnRoomMessage(RoomMessage& message) = 0;

protected:
    ~RoomMessageReceiver() = default;
};

// The module's globals, alive from first use to exit. Nothing in the game
// sets the receiver, adds shown names or takes records out of the queue: an
// application shell that wants these messages does.
struct RoomMessageGlobals {
    RoomMessageReceiver* receiver = nullptr;
    std::vector<std::string> shown;
    std::vector<RoomMessage> waiting; // in posting order
};
RoomMessageGlobals& RoomMessages();

void PostRoomMessage(RoomMessage message);
// Exact, case-sensitive match against the shown names.
bool IsMessageShown(const std::string& name);
