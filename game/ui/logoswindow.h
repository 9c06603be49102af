#pragma once
// The splash screen: the pictures "branding/splash<n>" shown one after
// another, each fading in, staying, fading out and followed by a short gap;
// then it replaces itself with the main menu. A press skips what is left.

#include <cstdint>
#include <string>
#include <vector>

#include "game/objects/alphastaticimage.h"
#include "game/ui/classicwindow.h"

class TLogosWindow : public TClassicWindow {
public:
    enum State : int32_t { FadingIn = 0, Showing = 1, FadingOut = 2, Gap = 3, NotStarted = 4 };
    // The index once the main menu has been asked for.
    static constexpr int32_t kMenuRequested = -2;

    struct Splash {
        std::string texture;
        float showTime;
    };

    // Lists "branding/splash<n>.jpg", else ".png", for n = 1, 2, ... up to
    // the first number with neither.
    TLogosWindow();

    // Nothing happens before the first draw; it never reports itself closed.
    bool Update(float dt) override;
    void DrawSelf() override;
    // While a picture fades in or shows: fades it out and skips the rest.
    void OnMouseDown(int x, int y, int button) override;

    std::vector<Splash> m_splashes;
    int32_t m_index = -1;
    int32_t m_state = NotStarted;
    float m_elapsed = 0.0f;
    AlphaStaticImage m_picture;
    bool m_started = false;
    bool m_pictureShown = false; // the first picture's start-up line is written

private:
    // The next picture, or the main menu after the last.
    void Next();
    void AdvanceState(float dt);
};

// Whether "branding/splash1.jpg" or "branding/splash1.png" exists.
bool HasSplashScreens();
