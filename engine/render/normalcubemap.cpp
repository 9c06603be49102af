#include "normalcubemap.h"

#include <cmath>

namespace KS50 {

namespace {

// The direction through face coordinates s (left to right) and t (top to
// bottom), each -1..1, in the usual cube-map face orientation.
void FaceDirection(int32_t face, float s, float t, float out[3]) {
    const float directions[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t},
                                    {s, -1, -t}, {s, -t, 1},  {-s, -t, -1}};
    for (int i = 0; i < 3; ++i)
        out[i] = directions[face][i];
}

int32_t Encode(float component) {
    return static_cast<int32_t>(std::lround((component + 1.0f) * 127.0f));
}

} // namespace

void BuildNormalCubeFace(int32_t face, int32_t edge, TColor32* pixels) {
    for (int32_t y = 0; y < edge; ++y)
        for (int32_t x = 0; x < edge; ++x) {
            const float s = (static_cast<float>(x) + 0.5f) * 2.0f / static_cast<float>(edge) - 1.0f;
            const float t = (static_cast<float>(y) + 0.5f) * 2.0f / static_cast<float>(edge) - 1.0f;
            float d[3];
            FaceDirection(face, s, t, d);
            const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            pixels[y * edge + x] =
                TColor32(Encode(d[0] / length), Encode(d[1] / length), Encode(d[2] / length), 255);
        }
}

} // namespace KS50
