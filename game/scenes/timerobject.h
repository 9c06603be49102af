#pragma once
// A scene object without a picture that, once started (by "active" or a tool
// use), fires its click actions after "time" seconds, until its clicks are
// used up. It starts once more than "maxactive" says, and each firing counts
// two clicks.

#include <cstdint>
#include <string>

#include "game/objects/object.h"

class TTimerObject : public TObject {
public:
    void CreateSprite() override {}
    void FreeSprite() override {}
    void LoadFromXml(TiXmlElement* element, const std::string& folder) override;
    // Starts the timer unless it runs or has been started more than
    // "maxactive" times.
    void OnToolApplied(int32_t useNumber, int32_t x, int32_t y) override;
    void Reset() override;
    void Update(float seconds) override;

    float time = 0.0f; // seconds until it fires
    float elapsed = 0.0f;
    bool running = false;
    int32_t activations = 0;
    int32_t maxActivations = 1;

private:
    void Fire();
};
