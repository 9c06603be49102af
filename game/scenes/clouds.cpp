/*
 * Passes each call to its TCloudLayers in the effect form. Update moves the layers by exactly
 * their speed and ignores `dt`. The blend mode passed in Draw goes unused by that form.
 */
#include "clouds.h"

#include "engine/render/blendmodes.h"

void TClouds::Draw() {
    layers.Draw(TCloudLayers::Form::Effect, KS50::kBlendKeep);
}

bool TClouds::Update(float) {
    layers.Advance(TCloudLayers::Form::Effect, 1.0f);
    return false;
}

void TClouds::Load(TiXmlElement* element) {
    layers.Load(element);
}

void TClouds::LoadImages() {
    layers.LoadImages();
}

void TClouds::UnloadImages() {
    layers.UnloadImages();
}
