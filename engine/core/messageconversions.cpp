/*
 * Copies between the engine's value types and the asset-format messages one field at a time.
 * Matrices go row by row through the vector overloads, and colours go through the packed TColor32
 * word. Materials go through the colour overloads, so every colour in a material is handled the
 * same way. Primitive types are mapped in both directions by a linear search of one pair table,
 * and any value missing from the table gets a triangle fan answer.
 */
#include "messageconversions.h"

#include "engine/core/material.pb.h"
#include "engine/core/mat.pb.h"
#include "engine/core/mesh.pb.h"
#include "platform/gpu/states.h"

namespace KS50 {

namespace {

using platform::gpu::Primitive;

// A message value paired with its renderer primitive. A lookup in either direction returns the
// first pair that matches.
struct TPrimitivePair {
    KsProtoBuf::PrimitiveType message;
    Primitive engine;
};

// Both directions read this one table, so they stay inverse to each other.
constexpr TPrimitivePair kPrimitives[] = {
    {KsProtoBuf::PRIMITIVE_TRIANGLE_LIST, Primitive::TriangleList},
    {KsProtoBuf::PRIMITIVE_TRIANGLE_FAN, Primitive::TriangleFan},
    {KsProtoBuf::PRIMITIVE_TRIANGLE_STRIP, Primitive::TriangleStrip},
    {KsProtoBuf::PRIMITIVE_LINE_LIST, Primitive::LineList},
    {KsProtoBuf::PRIMITIVE_LINE_STRIP, Primitive::LineStrip},
    {KsProtoBuf::PRIMITIVE_POINT_LIST, Primitive::PointList},
};

// Returns by value, so the material fields below can each be filled in one assignment through the
// TColor overload.
TColor ColorFromMessage(const KsProtoBuf::Color& message) {
    TColor color;
    FromMessage(message, color);
    return color;
}

} // namespace

// ---- from messages

void FromMessage(const KsProtoBuf::Vec2& message, TVec2& out) {
    out = TVec2(message.x(), message.y());
}

void FromMessage(const KsProtoBuf::Vec3& message, TVec3& out) {
    out = TVec3(message.x(), message.y(), message.z());
}

void FromMessage(const KsProtoBuf::Vec4& message, TVec4& out) {
    out = TVec4(message.x(), message.y(), message.z(), message.w());
}

void FromMessage(const KsProtoBuf::Mat4& message, TMat4& out) {
    // Each row goes through the Vec4 overload, so out[i] receives all four components of row<i>,
    // including w.
    FromMessage(message.row0(), out[0]);
    FromMessage(message.row1(), out[1]);
    FromMessage(message.row2(), out[2]);
    FromMessage(message.row3(), out[3]);
}

void FromMessage(const KsProtoBuf::Color& message, TColor32& out) {
    out = TColor32(message.argb());
}

void FromMessage(const KsProtoBuf::Color& message, TColor& out) {
    // Reads through TColor32 first, so both colour overloads read the packed word in exactly the
    // same way.
    out = TColor(TColor32(message.argb()));
}

void FromMessage(const KsProtoBuf::Material& message, TMaterial& out) {
    out.diffuse = ColorFromMessage(message.diffuse());
    out.emissive = ColorFromMessage(message.emissive());
    out.ambient = ColorFromMessage(message.ambient());
    out.specular = ColorFromMessage(message.specular());
    // The specular power is copied as it stands, with no range check.
    out.power = message.power();
}

// ---- to messages

void ToMessage(const TVec2& value, KsProtoBuf::Vec2& out) {
    out.set_x(value.x);
    out.set_y(value.y);
}

void ToMessage(const TVec3& value, KsProtoBuf::Vec3& out) {
    out.set_x(value.x);
    out.set_y(value.y);
    out.set_z(value.z);
}

void ToMessage(const TVec4& value, KsProtoBuf::Vec4& out) {
    out.set_x(value.x);
    out.set_y(value.y);
    out.set_z(value.z);
    out.set_w(value.w);
}

void ToMessage(const TMat4& value, KsProtoBuf::Mat4& out) {
    // mutable_row creates the sub-message when it is unset, so after this call all four rows are
    // present in the output message.
    ToMessage(value[0], *out.mutable_row0());
    ToMessage(value[1], *out.mutable_row1());
    ToMessage(value[2], *out.mutable_row2());
    ToMessage(value[3], *out.mutable_row3());
}

void ToMessage(TColor32 value, KsProtoBuf::Color& out) {
    out.set_argb(value.argb);
}

void ToMessage(const TColor& value, KsProtoBuf::Color& out) {
    // Converts to the packed word first, so a TColor keeps only 256 steps per channel on the way
    // out.
    ToMessage(TColor32(value), out);
}

void ToMessage(const TMaterial& value, KsProtoBuf::Material& out) {
    // Each material colour goes through the TColor overload and so through the packed word.
    ToMessage(value.diffuse, *out.mutable_diffuse());
    ToMessage(value.emissive, *out.mutable_emissive());
    ToMessage(value.ambient, *out.mutable_ambient());
    ToMessage(value.specular, *out.mutable_specular());
    out.set_power(value.power);
}

// ---- primitives

int32_t PrimitiveFromMessage(int32_t primitiveType) {
    // A linear search of the table; with duplicate message values, the earlier pair wins.
    for (const TPrimitivePair& pair : kPrimitives)
        if (pair.message == primitiveType) return static_cast<int32_t>(pair.engine);
    // Any value that matches no pair falls back to the fan, including values the format adds
    // later.
    return static_cast<int32_t>(Primitive::TriangleFan);
}

int32_t PrimitiveToMessage(int32_t primitive) {
    // The reverse search over the same pairs, so the two functions agree for every value in the
    // table.
    for (const TPrimitivePair& pair : kPrimitives)
        if (static_cast<int32_t>(pair.engine) == primitive) return pair.message;
    return KsProtoBuf::PRIMITIVE_TRIANGLE_FAN;
}

} // namespace KS50
