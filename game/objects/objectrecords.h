#pragma once
// The records a scene object reads from its element and hands to its room:
// given tools, action entries, message entries, and the tables of them.

#include <cstdint>
#include <string>
#include <vector>

// A tool an object hands out; `notify` (1 or 0) reports the handing out to the listener.
struct TObjectTool {
    std::string id;
    int32_t notify = 0;
};

// One "."-separated entry of an action table; the room interprets its parts.
struct ObjectActionEntry {
    std::string first, middle, last;
};

// A room message and its delay in the room queue's milliseconds.
struct RoomMessageEntry {
    static constexpr int32_t kDefaultDelay = 250;

    std::string name;
    int32_t delay = kDefaultDelay;
};

// Row i of a table belongs to the (i+1)-th counted click or tool use.
using ObjectActionRow = std::vector<ObjectActionEntry>;
using ObjectActionTable = std::vector<ObjectActionRow>;
using NameRow = std::vector<std::string>;
using NameTable = std::vector<NameRow>;
using RoomMessageRow = std::vector<RoomMessageEntry>;
using RoomMessageTable = std::vector<RoomMessageRow>;
