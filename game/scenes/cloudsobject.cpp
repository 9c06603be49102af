/*
 * Wraps TCloudLayers as a scene object in the object form. The sprite hooks load and free the
 * layer images. DrawSelf and Update touch the layers only while the object is visible, and Update
 * scales the layers' speeds by the elapsed seconds.
 */
#include "cloudsobject.h"

void TCloudsObject::LoadFromXml(TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    layers.Load(element);
}

void TCloudsObject::CreateSprite() {
    layers.LoadImages();
}

void TCloudsObject::FreeSprite() {
    layers.UnloadImages();
}

void TCloudsObject::DrawSelf() {
    if (visible) layers.Draw(TCloudLayers::Form::Object, blendMode);
}

void TCloudsObject::Update(float seconds) {
    if (visible) layers.Advance(TCloudLayers::Form::Object, seconds);
}

bool TCloudsObject::GetMovingRect(KS50::TRect& rect) const {
    rect = layers.GetRect();
    return true;
}

float TCloudsObject::GetPixelsPerSecond() const {
    return visible ? layers.GetFastestSpeed() : 0.0f;
}
