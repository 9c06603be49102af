#pragma once
// A scene space: spaces nest through their parent, and an object's sounds
// play on the root of that chain. Only what scene objects use so far.

#include <string>

class TGameSpace {
public:
    virtual ~TGameSpace() = default;

    // The sound of the space's own sound table with that id; none is played yet.
    void PlaySound(const std::string& soundId) { (void)soundId; }

    TGameSpace* parent = nullptr; // null at the root
};
