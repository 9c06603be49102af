/*
 * Solves for the derivative D at each point from a tridiagonal system, by forward elimination into
 * gamma and delta and then back substitution. Each segment then takes Hermite form from its two
 * end values and their derivatives.
 */
#include "cubicsegment.h"

#include "floatarray.h"

std::vector<CubicSegment> CalcNaturalCubic(int32_t n, std::span<const int32_t> x) {
    std::vector<CubicSegment> segments;
    if (n < 1 || x.size() < static_cast<size_t>(n) + 1) return segments;
    const auto X = [&x](int32_t i) { return static_cast<float>(x[static_cast<size_t>(i)]); };

    // The tridiagonal system for the derivatives D at the points, solved forward
    // (gamma, delta) and back.
    FloatArray gamma(n + 1), delta(n + 1), D(n + 1);
    // The first row, 2·D0 + D1 = 3(x1 − x0), gives 0.5. The inner rows have 4 on the diagonal and
    // the last row has 2.
    gamma.At(0) = 0.5f;
    for (int32_t i = 1; i < n; ++i)
        gamma.At(i) = 1.0f / (4.0f - gamma.At(i - 1));
    gamma.At(n) = 1.0f / (2.0f - gamma.At(n - 1));

    delta.At(0) = 3.0f * (X(1) - X(0)) * gamma.At(0);
    for (int32_t i = 1; i < n; ++i)
        delta.At(i) = (3.0f * (X(i + 1) - X(i - 1)) - delta.At(i - 1)) * gamma.At(i);
    delta.At(n) = (3.0f * (X(n) - X(n - 1)) - delta.At(n - 1)) * gamma.At(n);

    D.At(n) = delta.At(n);
    for (int32_t i = n - 1; i >= 0; --i)
        D.At(i) = delta.At(i) - gamma.At(i) * D.At(i + 1);

    segments.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const float d0 = D.At(i), d1 = D.At(i + 1);
        // The coefficients are chosen so that Eval(0) = x[i] and Eval(1) = x[i+1]. For n = 1 and x
        // = {0, 3}, D = {3, 3} and the segment is 3t.
        segments.push_back({X(i), d0, 3.0f * (X(i + 1) - X(i)) - 2.0f * d0 - d1,
                            2.0f * (X(i) - X(i + 1)) + d0 + d1});
    }
    return segments;
}
