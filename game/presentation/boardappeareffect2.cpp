#include "game/presentation/boardappeareffect2.h"

#include "game/layout.h"

BoardAppearEffect2::BoardAppearEffect2(Layout_t& appearing, BoardAppearEffect2Listener* to)
    : layout(appearing), listener(to) {}

void BoardAppearEffect2::Update(float) {
    if (listener) listener->OnAppearFinished();
}

void BoardAppearEffect2::Draw() {
    layout.DrawSelf();
}
