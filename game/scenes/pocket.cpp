#include "pocket.h"

#include "game/scenes/roommessage.h"

TPocket::TPocket(const std::string& pocketName) {
    name = pocketName;
    x = kPocketX;
    y = kPocketY;
}

bool TPocket::ShouldClose() {
    return IsMessageShown(closeFlag);
}
