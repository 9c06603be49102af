#pragma once
// The tiles of a new level fading in one by one, each after a random delay,
// with a soft click as each starts. The board drives it directly and deletes
// it when the listener hears that every tile is in.

#include <memory>
#include <vector>

#include "game/objects/alphastaticimage.h"

class Layout_t;

class BoardAppearEffect2Listener {
public:
    // Every tile has faded in; the listener may delete the effect here.
    virtual void OnAppearFinished() {}

protected:
    ~BoardAppearEffect2Listener() = default;
};

class BoardAppearEffect2 : public AlphaStaticImageListener {
public:
    static constexpr float kMaxDelay = 1.5f, kFadeTime = 0.3f;

    // One picture per present ordinary tile with an image, in drawing order.
    BoardAppearEffect2(Layout_t& layout, BoardAppearEffect2Listener* listener);

    // Once every picture is in, tells the listener on each call and returns
    // at once, since the listener may have deleted this effect.
    void Update(float dt);
    void Draw();
    // One "collappear" for all tiles whose delays end in the same frame.
    void OnDelayOver() override;

    Layout_t& layout;
    BoardAppearEffect2Listener* listener;
    std::vector<std::unique_ptr<AlphaStaticImage>> images;

private:
    bool AllIn() const;
};
