#include "timerobject.h"

#include "game/scenes/executer.h"
#include "game/scenes/objectlistener.h"
#include "game/support/xmlhelpers.h"

namespace {
// A firing counts as two clicks: its rows are those of every second click.
constexpr int32_t kClicksPerFiring = 2;
} // namespace

void TTimerObject::LoadFromXml(TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    time = GetXmlFloat(element, "time", 0.0f);
    maxActivations = GetXmlInt(element, "maxactive", 1);
    if (GetXmlBool(element, "active", false)) OnToolApplied(0, 0, 0);
}

void TTimerObject::OnToolApplied(int32_t, int32_t, int32_t) {
    if (running || activations > maxActivations) return;
    elapsed = 0.0f;
    running = true;
    ++activations;
}

void TTimerObject::Update(float seconds) {
    TObject::Update(seconds);
    if (!running) return;
    elapsed += seconds;
    // At its click limit the timer keeps running without firing.
    if (elapsed < time || clickCounter >= maxClicks - 1) return;
    clickCounter += kClicksPerFiring;
    elapsed = 0.0f;
    running = false;
    Fire();
}

// What a counted click runs, at the point (0, 0).
void TTimerObject::Fire() {
    RunClickActions(0, 0);
    GiveTool(clickCounter);
    RunActionRow(clickMessages, this, clickCounter);
    if (executer) executer->OnObjectClicked(this, 0, 0, 0);
    if (listener) listener->OnObjectUsed(this);
}

void TTimerObject::Reset() {
    TObject::Reset();
    time = elapsed = 0.0f;
    running = false;
    activations = 0;
    maxActivations = 1;
}
