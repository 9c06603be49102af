/*
 * Adds a toggling fade to a scene object. A trigger (a tool use, or a click when "onclick" is set)
 * calls Change, which starts either the fade tween or the flash pulse from the current alpha
 * towards its complement. Update advances both and copies the one that matches animType into
 * alpha. The toggled flag stops an object of the "once" type after its first trigger.
 */
#include "hiddenobject.h"

#include "game/support/xmlhelpers.h"

namespace {

int32_t AnimTypeByName(const std::string& name) {
    if (name == "flipflop") return THiddenObject::kFlipFlop;
    if (name == "flash") return THiddenObject::kFlash;
    // An empty or unknown name falls back to changing once.
    return THiddenObject::kOnce;
}

} // namespace

void THiddenObject::LoadFromXml(TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    speed = GetXmlFloat(element, "speed", 1.0f);
    onClick = GetXmlBool(element, "onclick", false);
    animType = AnimTypeByName(GetXmlString(element, "animtype", std::string()));
    // The fade starts from the loaded alpha, so the first Update keeps it instead of jumping.
    fade.Set(alpha);
}

void THiddenObject::Change() {
    // With speed 0 nothing starts, and alpha keeps what the driver already holds.
    if (speed != 0.0f) {
        // With alpha 0.3 the move heads for 0.7; with 1.0 it heads for 0.
        const float from = alpha;
        if (animType == kFlash)
            pulse.Start(from, 1.0f - from, from, speed);
        else
            fade.Start(from, 1.0f - from, speed, true);
    }
    alpha = DrivenAlpha();
}

void THiddenObject::OnToolApplied(int32_t useNumber, int32_t x, int32_t y) {
    TObject::OnToolApplied(useNumber, x, y); // its "sounda"
    if (animType == kOnce && toggled) return;
    Change();
    // Only a tool use sets the click freeze; a click does not.
    clickFreeze = delayClick;
    toggled = true;
}

void THiddenObject::OnClicked(int32_t, int32_t, int32_t) {
    if (!onClick || (animType == kOnce && toggled)) return;
    Change();
    toggled = true;
}

void THiddenObject::Update(float seconds) {
    TObject::Update(seconds);
    fade.Advance(seconds);
    pulse.Update(seconds);
    alpha = DrivenAlpha();
}

void THiddenObject::Reset() {
    TObject::Reset();
    speed = 0.0f;
    animType = kFlipFlop;
    fade.Set(0.0f);
    toggled = false;
}
