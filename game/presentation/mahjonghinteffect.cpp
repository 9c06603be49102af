#include "game/presentation/mahjonghinteffect.h"

MahjongHintEffect::MahjongHintEffect(float x, float y) {
    image.Load("textures/over");
    image.SetPositionF(x, y, true);
}

bool MahjongHintEffect::Update(float dt) {
    elapsed += dt;
    finished = elapsed > kLife;
    return finished;
}

void MahjongHintEffect::Draw() {
    image.Draw(1.0f);
}
