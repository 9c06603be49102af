#pragma once
// Screen faders: a fader covers a change of screens and tells its listener
// when it starts, when the screen is fully covered (the moment to swap) and
// when it is done.

#include "game/objects/staticimage.h"
#include "game/ui/tween.h"

class TFader;

class TFaderListener {
public:
    virtual ~TFaderListener() = default;
    virtual void OnFaderStart(TFader* fader) = 0;
    // The cover is complete.
    virtual void OnFaderMiddle(TFader* fader) = 0;
    virtual void OnFaderEnd(TFader* fader) = 0;
};

class TFader {
public:
    virtual ~TFader() = default;
    virtual void Update(float) {}
    virtual void Draw() {}
    virtual void Start() {}
    // (Re)loads the fader's picture.
    virtual void LoadImage() {}

    TFaderListener* m_listener = nullptr; // not owned
};

// Darkens the screen with "textures/gui/sh1", stretched over it, over 0.5 s,
// uncovers it over 0.5 s, then pauses 0.2 s before it ends. One state step
// per update.
class TFaderShadow : public TFader {
public:
    enum State { Covering = 0, Uncovering = 1, Pausing = 2, Idle = 3 };

    TFaderShadow();
    void Update(float dt) override;
    void Draw() override;
    void Start() override;
    void LoadImage() override;

    StaticImage m_image;
    int m_state = Idle;
    TTween m_tween;
    float m_pauseTime = 0.2f;
    float m_fadeTime = 1.0f;
    float m_countdown = 0.2f;

private:
    void End();
};
