#pragma once
// The swap bonus's flight: a tile picture flies an arc from one point to
// another in 0.5 s with a trail of sparkles, and tells its listener when it
// lands. The owner sets the picture's texture after construction.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/presentation/drawobject.h"
#include "game/presentation/moveobj.h"
#include "game/presentation/particle.h"
#include "game/objects/staticimage.h"

class ObjectsManager;
struct MotionPath;
struct TileCell;

class SwapListener {
public:
    virtual void OnSwapArrived(int32_t id) { (void)id; }

protected:
    ~SwapListener() = default;
};

class EffectSinus : public DrawObject {
public:
    // Equal points make an effect that is finished at once.
    EffectSinus(int32_t id, SwapListener* listener, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    ~EffectSinus() override;

    // Flies and sparkles; the listener hears of the landing once.
    bool Update(float dt) override;
    // The picture while flying, then the sparkles; nothing once finished.
    void Draw() override;

    int32_t id = 0;
    SwapListener* listener = nullptr;
    std::unique_ptr<MotionPath> path;
    MoveObj_t mover;
    float speed = 0.0f;
    StaticImage image;
    int32_t counter = 0;
    bool arrived = false;
    std::vector<std::unique_ptr<Particle>> sparkles;
};

// The swap bonus's two flights on the list: the first tile's picture to the
// second and back; only the flight back (id 1) tells the listener.
void AddSwapFlights(ObjectsManager& list, const TileCell& first, const TileCell& second,
                    SwapListener* listener);
