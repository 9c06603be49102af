#pragma once
// One cursor of "cursors.xml": a picture, optionally animated in frames laid
// out in rows, drawn with its hotspot on the mouse. A system cursor becomes
// the platform's own mouse cursor instead of being drawn.

#include <cstdint>
#include <string>

#include "engine/render/rect.h"
#include "game/objects/staticimage.h"

class TGameCursor {
public:
    virtual ~TGameCursor() = default;

    // Loads the picture; a cursor whose frames cannot be cut from it is
    // marked unusable, with one log line.
    virtual void LoadImage();
    // Steps the frame animation.
    virtual void Update(float dt);
    // Restarts at frame 0.
    virtual void Activate();
    // Draws with the hotspot on (x, y).
    virtual void Draw(int32_t x, int32_t y);

    // The part of the picture that frame n shows; empty where no frame fits.
    KS50::TRect FrameRect(int32_t n) const;
    // False for a cursor that draws nothing and never changes frame.
    bool IsUsable() const { return m_usable; }

    std::string name;
    std::string fileName;
    int32_t rect[4] = {0, 0, 0, 0}; // x, y, width, height
    int32_t hotspotX = 0, hotspotY = 0;
    int32_t frames = 1;
    float speed = 0.0f; // seconds per frame
    bool system = false;
    float frameTime = 0.0f;
    int32_t frame = 0;
    StaticImage image;

protected:
    void ShowFrame();

private:
    bool m_usable = true;
};

// A cursor of the system set: the platform shows it, nothing is drawn.
class TSystemGameCursor : public TGameCursor {
public:
    void Update(float) override {}
    void Activate() override;
    void Draw(int32_t, int32_t) override {}
};
