#pragma once
// The saved progress of the current player. For now only its reset.

class TProgress {
public:
    static void Reset();
};
