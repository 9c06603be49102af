#pragma once
// The window system's script host: the least the platform needs until the
// Lua window framework exists.

#include <cstdint>

namespace KS50 {

class TWindowScript {
public:
    explicit TWindowScript(int32_t flags) : m_flags(flags) {}
    virtual ~TWindowScript() = default;

    // Stops a playing movie window; none can play yet, so there is nothing to stop.
    void StopActiveMovie() {}

    // Whether window labels are looked up in the string table.
    bool m_translateLabels = false;

private:
    int32_t m_flags;
};

} // namespace KS50
