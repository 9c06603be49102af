#pragma once
// Drifting clouds behind a scene: a background and, over it, two images that
// scroll endlessly sideways or upwards inside a clipping rectangle. Both the
// room's cloud effect and the cloud scene object read and draw them here;
// they differ in how they advance and repeat the layers.

#include <array>
#include <cstdint>
#include <string>

#include "engine/render/rect.h"
#include "game/objects/staticimage.h"

class TiXmlElement;

class TCloudLayers {
public:
    // The room's effect moves by pixels per update and draws each layer
    // twice; the scene object moves by pixels per second and repeats each
    // layer leftwards in its own blend mode.
    enum class Form { Effect, Object };
    static constexpr size_t kLayerCount = 2;

    struct Layer {
        std::string name;
        float speed = 0.0f;
        float offset = 0.0f;
        StaticImage image;
    };

    // "rect" (numbers it lacks are 0), "imgback", "imgclouds", "speed",
    // "imgclouds2", "speed2", "up" and "canusefilter".
    void Load(TiXmlElement* element);
    // Loads the three images by name and places the background.
    void LoadImages();
    void UnloadImages();
    // Draws inside the rectangle. `blendMode` is the object's, for Form::Object.
    void Draw(Form form, int32_t blendMode);
    // Moves every layer that has a picture by its speed times `factor`.
    void Advance(Form form, float factor);
    // The largest speed of a layer that has a picture, as a magnitude; 0 when
    // none would move.
    float GetFastestSpeed() const;
    // The clipping rectangle.
    KS50::TRect GetRect() const {
        KS50::TRect rect;
        rect.Set(x, y, width, height);
        return rect;
    }

    int32_t x = 0, y = 0, width = 0, height = 0;
    std::string backName;
    StaticImage back;
    std::array<Layer, kLayerCount> layers;
    bool up = false;
    bool canUseFilter = false;

private:
    void DrawAt(StaticImage& image, float atX, float atY);
    void DrawLayer(Layer& layer, Form form, int32_t blendMode);
};
