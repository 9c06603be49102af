#pragma once
// Copies between the engine's value types and the messages of the 3D asset
// format. FromMessage reads a message (an unset field reads as its default:
// zero numbers, a zero row, a zero colour) into the output; ToMessage sets
// every field it fills. Quaternions travel as TVec4 through Quat.xyzw.

#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/material.h"
#include "engine/base/matrix.h"
#include "engine/base/vector.h"

namespace KsProtoBuf {
class Vec2;
class Vec3;
class Vec4;
class Mat4;
class Color;
class Material;
} // namespace KsProtoBuf

namespace KS50 {

void FromMessage(const KsProtoBuf::Vec2& message, TVec2& out);
void FromMessage(const KsProtoBuf::Vec3& message, TVec3& out);
void FromMessage(const KsProtoBuf::Vec4& message, TVec4& out);
// Row i from row<i>.
void FromMessage(const KsProtoBuf::Mat4& message, TMat4& out);
// The packed word as it is.
void FromMessage(const KsProtoBuf::Color& message, TColor32& out);
// Each byte divided by 255.
void FromMessage(const KsProtoBuf::Color& message, TColor& out);
void FromMessage(const KsProtoBuf::Material& message, TMaterial& out);

void ToMessage(const TVec2& value, KsProtoBuf::Vec2& out);
void ToMessage(const TVec3& value, KsProtoBuf::Vec3& out);
void ToMessage(const TVec4& value, KsProtoBuf::Vec4& out);
void ToMessage(const TMat4& value, KsProtoBuf::Mat4& out);
void ToMessage(TColor32 value, KsProtoBuf::Color& out);
// Each component times 255, truncated.
void ToMessage(const TColor& value, KsProtoBuf::Color& out);
void ToMessage(const TMaterial& value, KsProtoBuf::Material& out);

// The renderer's primitive number for a message's PrimitiveType value; a value
// the format does not define gives the triangle fan (6).
int32_t PrimitiveFromMessage(int32_t primitiveType);
// The PrimitiveType value for a renderer primitive number; a number without a
// counterpart gives the triangle fan (2).
int32_t PrimitiveToMessage(int32_t primitive);

} // namespace KS50
