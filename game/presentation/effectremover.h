#pragma once
// The remover bonus's lightning: from one point, an invisible mover flies an
// arc to every target and leaves a trail of coloured sparks. Each arrival is
// a strike the listener acts on; the end comes when the last spark has faded.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/presentation/drawobject.h"
#include "game/presentation/particle.h"

class EffectRemover;
class MoveObj_t;
struct MotionPath;

class EffectRemoverListener {
public:
    // Every mover has arrived and every spark is gone.
    virtual void OnRemoverFinished(int32_t id) { (void)id; }
    // The mover to target `index` (in the order given) has arrived.
    virtual void OnRemoverStrike(EffectRemover* effect, int32_t index, int32_t id) {
        (void)effect, (void)index, (void)id;
    }

protected:
    ~EffectRemoverListener() = default;
};

struct RemoverTarget {
    int32_t x = 0, y = 0;
};

class EffectRemover : public DrawObject {
public:
    // Every strike takes 1.25 s; the arcs bend to alternate sides.
    EffectRemover(const std::vector<RemoverTarget>& targets, int32_t x0, int32_t y0,
                  EffectRemoverListener* listener, int32_t id);
    ~EffectRemover() override;

    // Moves, strikes and fades; true once finished, which it reports once.
    bool Update(float dt) override;
    // The sparks; the movers are invisible.
    void Draw() override;

    int32_t id = 0;
    EffectRemoverListener* listener = nullptr;
    bool moversDone = false;
    std::vector<RemoverTarget> targets;
    std::vector<bool> arrivedBits;
    std::vector<std::unique_ptr<MotionPath>> paths;
    std::vector<std::unique_ptr<MoveObj_t>> movers;
    std::vector<std::unique_ptr<Particle>> sparks;

private:
    void StrikeArrivals();
};
