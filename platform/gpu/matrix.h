#pragma once
// Products of the device's row-major matrices, for row vectors: a vector
// through Multiply(a, b) goes through a, then b.

#include "platform/gpu/types.h"

namespace platform::gpu {

inline Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row][k] * b.m[k][column];
            product.m[row][column] = sum;
        }
    return product;
}

} // namespace platform::gpu
