#pragma once
// Runs a slow room's updates in bursts, each part of the room (a cloud layer,
// an object, the rest of the room) on its own. Each frame's update of a part
// is held, and the held ones run together, in order and each with its own
// time, once that part's picture would have moved a whole pixel; a part that
// also changes otherwise (turns, fades) runs at least ten times a second, and
// a moving part half a pixel on runs with a moving part drawn over most of
// it. Between bursts a part stands and draws the same picture, so the frame
// changes only where a part moved, and only that part is drawn again; as
// every update still runs, speeds counted per update (a cloud layer's) stay
// what they are.

#include <cstddef>
#include <vector>

#include "engine/render/rect.h"

class TRoom;

class HeldUpdates {
public:
    // Holds this frame's update of `dt` seconds for every part of the room,
    // and runs a part's held ones once they would move its picture a pixel,
    // or span a tenth of a second (a second, for a part that only moves), or
    // with a run drawn over most of it. True when any ran.
    bool Update(TRoom& room, float dt);
    // Updates of the part held and not run yet.
    size_t GetHeldCount(size_t part) const;
    // Whether the last Update ran any.
    bool HasRun() const { return m_ran; }

private:
    struct Part {
        std::vector<float> held; // each update's seconds, in order
        float pixels = 0.0f;     // how far the held updates move the part's picture
        float seconds = 0.0f;
        bool moves = false;  // its update only moves its picture, inside rect
        bool ranNow = false; // in this Update
        KS50::TRect rect;
    };

    // Whether a moving part lies mostly inside a moving part that ran now:
    // the screen there is drawn again anyway.
    bool JoinsARun(const Part& part) const;
    void Run(TRoom& room, size_t index);

    std::vector<Part> m_parts;
    bool m_ran = false;
};
