/*
 * Routes the random helpers to the platform's generator.
 */
#include "drawobject.h"

#include "engine/app/platform.h"

int32_t RandomInt(int32_t a, int32_t b) {
    return KS50::RandRange(a, b);
}

float RandomFloat(float a, float b) {
    return a + KS50::RandFloat() * (b - a);
}
