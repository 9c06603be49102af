/*
 * Reads the cloud settings, loads the three images, and moves and draws the two scrolling layers.
 * Advance adds speed times a factor to each layer's offset and wraps it by the image's height or
 * width. DrawLayer tiles the image from that offset so the wrap cannot be seen. Draw clips to the
 * rectangle, then draws the background and each textured layer; layers without a texture neither
 * move nor count in GetFastestSpeed. LoadImages uses the names Load read.
 */
#include "cloudlayers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/renderer.h"
#include "game/support/xmlhelpers.h"

namespace {

// The texture's width, 0 without one.
int32_t TextureWidth(const StaticImage& image) {
    const KS50::TTextureRef texture = image.GetTexture();
    return texture ? texture->GetWidth() : 0;
}

float Fraction(float value) {
    return value - std::trunc(value);
}

} // namespace

void TCloudLayers::Load(TiXmlElement* element) {
    int32_t rect[4] = {0, 0, 0, 0};
    const std::string text = GetXmlString(element, "rect", std::string());
    // sscanf stops at the first field it cannot read, so the remaining values stay 0.
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &rect[0], &rect[1], &rect[2], &rect[3]);
    x = rect[0];
    y = rect[1];
    width = rect[2];
    height = rect[3];
    backName = GetXmlString(element, "imgback", std::string());
    layers[0].name = GetXmlString(element, "imgclouds", std::string());
    layers[0].speed = GetXmlFloat(element, "speed", 0.0f);
    layers[1].name = GetXmlString(element, "imgclouds2", std::string());
    layers[1].speed = GetXmlFloat(element, "speed2", 0.0f);
    up = GetXmlBool(element, "up", false);
    canUseFilter = GetXmlBool(element, "canusefilter", false);
}

void TCloudLayers::LoadImages() {
    back.Load(backName);
    // The background is placed once here, while layers are repositioned on every draw.
    back.SetPositionF(static_cast<float>(x), static_cast<float>(y), false);
    for (Layer& layer : layers)
        layer.image.Load(layer.name);
}

void TCloudLayers::UnloadImages() {
    back.Unload();
    for (Layer& layer : layers)
        layer.image.Unload();
}

void TCloudLayers::Draw(Form form, int32_t blendMode) {
    KS50::TRenderer* renderer = KS50::TRenderer::Instance();
    // The first two values of the clip are held at 0 or more; the other two are `x + width` and `y
    // + height`.
    renderer->PushClipRect(KS50::TRect{std::max(x, 0), std::max(y, 0), x + width, y + height});
    if (TextureWidth(back) != 0) back.Draw(1.0f);
    for (Layer& layer : layers)
        if (TextureWidth(layer.image) != 0) DrawLayer(layer, form, blendMode);
    renderer->PopClipRect();
}

void TCloudLayers::DrawLayer(Layer& layer, Form form, int32_t blendMode) {
    StaticImage& image = layer.image;
    // In the object form the object's blend mode is written onto the image before each draw.
    if (form == Form::Object) image.draw.blendMode = blendMode;
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    const float offset = layer.offset;
    // Upward scrolling draws two copies one image height apart in either form, the second filling
    // the space the first leaves as it rises.
    if (up) {
        DrawAt(image, left, top - offset);
        DrawAt(image, left, top - offset + static_cast<float>(image.GetHeight()));
        return;
    }
    const float textureWidth = static_cast<float>(TextureWidth(image));
    if (form == Form::Object) {
        // Copies that start right of the rectangle are clipped away anyway;
        // skipping them keeps the loop short however far the layer has run.
        const float right = left + static_cast<float>(width);
        float at = left + offset;
        // For example, `left` 0, width 800, texture 256 and offset 1000 give `at` = 800 - 256 +
        // 200 = 744. Copies are then drawn at 744, 488, 232 and -24.
        if (at > right) at = right - textureWidth + std::fmod(at - right, textureWidth);
        // Drawing stops before a copy that would end at or left of x 0.
        for (; at > -textureWidth; at -= textureWidth)
            DrawAt(image, at, top);
        return;
    }
    // The effect form draws two copies edge to edge: one at the offset and one a texture width to
    // its left.
    const float first = left + offset;
    // For example, `first` 10.6 and `second` -2.3 have fractions 0.6 and -0.3, so with filtering
    // `second` moves to -1.8.
    float second = first - textureWidth;
    // Keeps the seam of the two copies on whole pixels under filtering.
    if (canUseFilter && second < 0.0f && Fraction(second) > -0.5f && Fraction(first) >= 0.5f)
        second += 0.5f;
    DrawAt(image, first, top);
    DrawAt(image, second, top);
}

void TCloudLayers::DrawAt(StaticImage& image, float atX, float atY) {
    image.SetPositionF(atX, atY, false);
    image.Draw(1.0f);
}

void TCloudLayers::Advance(Form form, float factor) {
    for (Layer& layer : layers) {
        if (TextureWidth(layer.image) == 0) continue;
        layer.offset += layer.speed * factor;
        const float imageWidth = static_cast<float>(layer.image.GetWidth());
        const float imageHeight = static_cast<float>(layer.image.GetHeight());
        // Vertical offsets wrap by one image height, so height 300 turns 302 into 2. The effect
        // wraps at the image width. The object wraps only once past the rectangle's width, and
        // then by the image width, so its offset can exceed an image width; DrawLayer's object
        // branch handles that.
        if (up) {
            if (imageHeight < layer.offset) layer.offset -= imageHeight;
        } else if (layer.offset > (form == Form::Effect ? imageWidth : static_cast<float>(width))) {
            layer.offset -= imageWidth;
        }
    }
}

float TCloudLayers::GetFastestSpeed() const {
    // Speeds count by magnitude, so -3 counts as 3.
    float fastest = 0.0f;
    for (const Layer& layer : layers)
        if (TextureWidth(layer.image) != 0) fastest = std::max(fastest, std::fabs(layer.speed));
    return fastest;
}
