#pragma once
// Value types of the engine: points, sizes, rectangles, colours, 3-vectors and the 4x4 matrix.
//
// Index
// - Vec2, Size, Rect          plane geometry in design units (origin at the lower-left, y up)
// - Vec3, Vec4, Mat4          space geometry; Mat4 is column-major, vectors are columns (M * v)
// - Color3B, Color4B          8-bit colours
// - helpers                   degrees/radians, the direction angle of a plane vector, time epsilon

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace eng {

// Times closer than this count as equal, so sums of frame steps such as 18 x 1/60 reach 0.3 exactly.
inline constexpr double kTimeEpsilon = 1e-6;

inline constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float deg) { return deg * (kPi / 180.0f); }
inline float radToDeg(float rad) { return rad * (180.0f / kPi); }

// ---------------------------------------------------------------------------------------------------------
// Plane
// ---------------------------------------------------------------------------------------------------------

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Direction angle in radians, counter-clockwise from +x, in (-pi, pi].
    float angle() const { return std::atan2(y, x); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr bool operator==(const Rect&) const = default;
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Edges included: a point on the border is inside.
    bool containsPoint(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    Rect unionWith(const Rect& o) const {
        float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// ---------------------------------------------------------------------------------------------------------
// Space
// ---------------------------------------------------------------------------------------------------------

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    Vec3 normalized() const {
        float l = length();
        return l > 0 ? *this * (1.0f / l) : *this;
    }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// Column-major 4x4 matrix: m[col * 4 + row]. Transforms compose right to left: (A * B) * v = A * (B * v).
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z);
    static Mat4 scaling(float x, float y, float z);
    // Counter-clockwise (right-handed) rotations about the axes, angles in radians.
    static Mat4 rotationX(float rad);
    static Mat4 rotationY(float rad);
    static Mat4 rotationZ(float rad);
    static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 orthographic(float width, float height, float zNear, float zFar);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;   // w = 1, no perspective divide
    Vec3 transformVector(Vec3 v) const;  // w = 0
    Vec2 transformPoint(Vec2 p) const { Vec3 r = transformPoint(Vec3{p.x, p.y, 0}); return {r.x, r.y}; }
    // The inverse, or identity when the matrix is singular (a node scaled to zero).
    Mat4 inverse() const;
    bool operator==(const Mat4&) const = default;
};

// Inverts a column-major 4x4 matrix in double precision; false (out untouched) when it is singular.
bool invertMatrix4(const double* in, double* out);

// ---------------------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------------------

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

}  // namespace eng
