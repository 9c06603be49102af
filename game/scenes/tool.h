#pragma once
// A tool the player applies to scene objects. Only what scene objects use so far.

#include <cstdint>
#include <string>

class TTool {
public:
    virtual ~TTool() = default;

    const std::string& GetId() const { return id; }
    // Starts the power from that value; returns the current power.
    float StartPower(float power) {
        currentPower = power;
        return currentPower;
    }
    // Restarts the tool's effect at the point of use; there is none yet.
    void OnUse(int32_t x, int32_t y, int32_t useIndex) { (void)x, (void)y, (void)useIndex; }

    std::string id;
    float currentPower = 0.0f;
    // Added to the mouse position, so that the tool's tip is what hits.
    int32_t hotSpotX = 0, hotSpotY = 0;
};
