#pragma once
// Float vectors passed by value everywhere: positions, directions and rows of
// matrices. Every operation works on float components; the in-place ones
// return the vector.

#include <cmath>

namespace KS50 {

struct TVec4;

struct TVec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr TVec2() = default;
    constexpr TVec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr TVec2& operator+=(const TVec2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr TVec2 operator-() const { return {-x, -y}; }

    // The game's particle and spline code works through these named helpers.
    constexpr TVec2& Set(float x_, float y_) {
        x = x_;
        y = y_;
        return *this;
    }
    constexpr TVec2& Vec2(float x_, float y_) { return Set(x_, y_); }
    constexpr TVec2& Assign(const TVec2& v) { return Set(v.x, v.y); }
    constexpr TVec2& Zero() { return Set(0.0f, 0.0f); }
    constexpr TVec2& Add(const TVec2& v) { return *this += v; }
    constexpr TVec2 Sub(const TVec2& v) const { return {x - v.x, y - v.y}; }
    constexpr TVec2& Scale(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    float Length() const { return std::sqrt(x * x + y * y); }
    // A zero vector has no direction and comes back as it is.
    TVec2 Normalized() const {
        const float length = Length();
        return length == 0.0f ? *this : TVec2(x / length, y / length);
    }
};

constexpr TVec2 operator+(const TVec2& a, const TVec2& b) {
    return {a.x + b.x, a.y + b.y};
}

struct TVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr TVec3() = default;
    constexpr TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr TVec3(const TVec2& v, float z_) : x(v.x), y(v.y), z(z_) {}
    // Drops w.
    constexpr explicit TVec3(const TVec4& v);

    constexpr TVec3& operator+=(const TVec3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr TVec3& operator-=(const TVec3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    constexpr TVec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr TVec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr TVec3 operator-() const { return {-x, -y, -z}; }

    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    // Divides by the length; a zero vector stays as it is.
    TVec3& Normalize() {
        const float length = Length();
        if (length != 0.0f) *this /= length;
        return *this;
    }
};

constexpr TVec3 operator+(const TVec3& a, const TVec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr TVec3 operator-(const TVec3& a, const TVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr TVec3 operator*(const TVec3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr TVec3 operator*(float s, const TVec3& v) {
    return v * s;
}
// Exact comparison of every component.
constexpr bool operator==(const TVec3& a, const TVec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const TVec3& a, const TVec3& b) {
    return !(a == b);
}
constexpr float Dot(const TVec3& a, const TVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr TVec3 Cross(const TVec3& a, const TVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct TVec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr TVec4() = default;
    constexpr TVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr TVec4(const TVec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr TVec4& operator+=(const TVec4& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    constexpr TVec4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr TVec4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
    constexpr TVec4 operator-() const { return {-x, -y, -z, -w}; }

    constexpr float LengthSquared() const { return x * x + y * y + z * z + w * w; }
    float Length() const { return std::sqrt(LengthSquared()); }
    // Divides by the length; a zero vector stays as it is.
    TVec4& Normalize() {
        const float length = Length();
        if (length != 0.0f) *this /= length;
        return *this;
    }
};

constexpr TVec3::TVec3(const TVec4& v) : x(v.x), y(v.y), z(v.z) {}

constexpr TVec4 operator+(const TVec4& a, const TVec4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr TVec4 operator*(const TVec4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr TVec4 operator*(float s, const TVec4& v) {
    return v * s;
}
constexpr TVec4 operator/(const TVec4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr float Dot(const TVec4& a, const TVec4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// The vector orthogonal to u, v and w: component i is (-1)^i times the
// determinant of the three vectors with component i left out.
constexpr TVec4 Cross(const TVec4& u, const TVec4& v, const TVec4& w) {
    // 2 x 2 minors of v and w over every pair of columns.
    const float zw = v.z * w.w - v.w * w.z;
    const float yw = v.y * w.w - v.w * w.y;
    const float yz = v.y * w.z - v.z * w.y;
    const float xw = v.x * w.w - v.w * w.x;
    const float xz = v.x * w.z - v.z * w.x;
    const float xy = v.x * w.y - v.y * w.x;
    return {u.y * zw - u.z * yw + u.w * yz, -(u.x * zw - u.z * xw + u.w * xz),
            u.x * yw - u.y * xw + u.w * xy, -(u.x * yz - u.y * xz + u.z * xy)};
}

} // namespace KS50
