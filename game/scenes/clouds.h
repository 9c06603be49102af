#pragma once
// A room's cloud layer, drawn beneath its objects: it moves by its speed in
// pixels on every update, whatever the frame rate, and never finishes.

#include "game/presentation/drawobject.h"
#include "game/scenes/cloudlayers.h"

class TiXmlElement;

class TClouds : public DrawObject {
public:
    void Draw() override;
    // Always false.
    bool Update(float dt) override;
    // How far its fastest layer moves on one update.
    float GetPixelsPerUpdate() const { return layers.GetFastestSpeed(); }

    // Reads a "Clouds" element of the scene file.
    void Load(TiXmlElement* element);
    // The room's image set-up after loading, and its release.
    void LoadImages();
    void UnloadImages();

    TCloudLayers layers;
};
