#pragma once
// Runs a slow room's updates in bursts. Each frame's update is held, and the
// held ones run together, in order and each with its own time, once the
// room's picture would have moved a whole pixel. Between bursts the room
// stands and draws the same picture, so those frames repeat the last one
// call for call; as every update still runs, speeds counted per update (a
// cloud layer's) stay what they are.

#include <cstddef>
#include <vector>

class TRoom;

class HeldUpdates {
public:
    // Holds this frame's update of `dt` seconds and runs the held ones once
    // they would move the room's picture a pixel, or span a tenth of a
    // second. True when they ran.
    bool Update(TRoom& room, float dt);
    // Updates held and not run yet.
    size_t GetHeldCount() const { return m_held.size(); }

private:
    std::vector<float> m_held; // each update's seconds, in order
    float m_pixels = 0.0f;     // how far the held updates move the picture
    float m_seconds = 0.0f;
};
