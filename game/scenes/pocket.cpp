#include "pocket.h"

TPocket::TPocket(const std::string& pocketName) {
    name = pocketName;
    x = kPocketX;
    y = kPocketY;
}
