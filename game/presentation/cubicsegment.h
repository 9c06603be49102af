#pragma once
// One cubic piece of a spline and the natural cubic spline through a row of
// values, shared by the motion paths and the particle systems' curve shapes.

#include <cstdint>
#include <span>
#include <vector>

struct CubicSegment {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

    // a + t × (b + t × (c + t × d)), t from 0 to 1 across the segment.
    float Eval(float t) const { return a + t * (b + t * (c + t * d)); }
};

// The n segments of the natural cubic spline (zero second derivative at both
// ends) through the n + 1 values x[0..n], one unit of parameter per segment.
// n below 1, or fewer than n + 1 values, give no segment.
std::vector<CubicSegment> CalcNaturalCubic(int32_t n, std::span<const int32_t> x);
