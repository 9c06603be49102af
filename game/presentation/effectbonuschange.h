#pragma once
// Coloured flashes over every tile that the change bonus has turned. The
// listener hears once, on the update in which the last flash ends; an effect
// deleted before that (a list cleared by a restart) tells nobody.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/presentation/drawobject.h"
#include "game/presentation/effectparticle.h"

class Layout_t;

class BonusChangeListener {
public:
    virtual void OnBonusChangeDone(int32_t id) { (void)id; }

protected:
    ~BonusChangeListener() = default;
};

class EffectBonusChange : public DrawObject {
public:
    // Two flashes of random colours at each listed tile's picture position.
    EffectBonusChange(const std::vector<int32_t>& tiles, const Layout_t& layout, int32_t id,
                      BonusChangeListener* listener);

    bool Update(float dt) override;
    void Draw() override;

    int32_t id;
    BonusChangeListener* listener;
    std::vector<std::unique_ptr<EffectParticle>> flashes;
};
