#pragma once
// Cloud layers as a scene object: drawn in the object order with the
// object's blend mode, moving by pixels per second, frozen and undrawn while
// hidden. Its own image, effect, children, executer and effector are neither
// drawn nor updated.

#include <string>

#include "game/objects/object.h"
#include "game/scenes/cloudlayers.h"

class TCloudsObject : public TObject {
public:
    // The object's own attributes, then the cloud layers'.
    void LoadFromXml(TiXmlElement* element, const std::string& folder) override;
    void CreateSprite() override;
    void FreeSprite() override;
    void DrawSelf() override;
    void Update(float seconds) override;
    // Its fastest layer's speed; 0 while hidden.
    float GetPixelsPerSecond() const override;
    // Its update only moves its layers, inside their rectangle.
    bool GetMovingRect(KS50::TRect& rect) const override;

    TCloudLayers layers;
};
