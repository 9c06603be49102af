#pragma once
// The window system's script host: the least the platform needs until the
// Lua window framework exists. Its Lua state holds the window system's globals.

#include <cstdint>

#include "engine/script/message.h"
#include "engine/script/script.h"

namespace KS50 {

class TWindowScript : public TScript {
public:
    explicit TWindowScript(int32_t) { RegisterMessageMetatable(GetLuaState()); }

    // Stops a playing movie window; none can play yet, so there is nothing to stop.
    void StopActiveMovie() {}

    // Whether window labels are looked up in the string table.
    bool m_translateLabels = false;
};

} // namespace KS50
