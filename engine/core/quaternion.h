#pragma once
// Quaternions as TVec4 (x, y, z, w; w the scalar part), shared by skeletons,
// skeletal animation and the COLLADA import. QuatToMatrix and QuatFromMatrix
// are inverse to each other for unit quaternions, in the row-vector
// convention of TMat4: change both or neither.

#include "engine/base/matrix.h"
#include "engine/base/vector.h"

namespace KS50 {

// Writes all sixteen entries: the rotation of q for row vectors, translation 0.
void QuatToMatrix(const TVec4& q, TMat4& out);
// The rotation in the upper 3 x 3 block of m, not normalised. The column
// translation (m[0..2][3]) is ignored, and a block whose determinant is not
// within 0.01 of 1 is re-orthonormalised first.
TVec4 QuatFromMatrix(const TMat4& m);
// From a (f = 0) to b (f = 1) along the shorter arc. Nearly parallel inputs
// are blended linearly and normalised; otherwise the result is not normalised.
TVec4 QuatSlerp(const TVec4& a, const TVec4& b, float f);

} // namespace KS50
