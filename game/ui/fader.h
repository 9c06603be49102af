#pragma once
// Screen faders. For now a fader holds nothing and runs at once.

class TFader {
public:
    virtual ~TFader() = default;
    // (Re)loads the fader's picture.
    virtual void LoadImage() {}
};

// The shadow fader ("textures/gui/sh1").
class TFaderShadow : public TFader {};
