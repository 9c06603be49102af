#pragma once
// A scene object that fades between its alpha and the complement when it is
// clicked (with "onclick") or when a tool is used on it: "flipflop" toggles
// on every trigger, "flash" pulses once per trigger, any other type changes
// once.

#include <cstdint>
#include <string>

#include "game/objects/object.h"
#include "game/presentation/flashvalue.h"
#include "game/ui/tween.h"

class THiddenObject : public TObject {
public:
    static constexpr int32_t kFlipFlop = 0, kOnce = 1, kFlash = 2;

    int32_t GetKind() override { return 1; }
    void LoadFromXml(TiXmlElement* element, const std::string& folder) override;
    void OnToolApplied(int32_t useNumber, int32_t x, int32_t y) override;
    void OnClicked(int32_t clickNumber, int32_t x, int32_t y) override;
    // Afterwards the object is transparent and no longer changes.
    void Reset() override;
    void Update(float seconds) override;

    int32_t animType = kOnce;
    float speed = 1.0f; // seconds per fade
    bool toggled = false;
    bool onClick = false;
    TTween fade;
    FlashValue pulse;

private:
    // Starts the move from the current alpha towards its complement.
    void Change();
    float DrivenAlpha() const { return animType == kFlash ? pulse.tween.value : fade.value; }
};
