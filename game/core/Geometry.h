#pragma once
// Small geometry: plane curves, angles, rounded texts, the duration text with unit words, and the
// 3D moves (straight, parabolic jump, circular arc) driven by a progress value from 0 to 1.
//
// Sections
//   Plane      getLinearFun, getBezierFun, getQuadraticFun, getAngleBy2p, getPointX
//   Texts      getOfflineShowTime, roundOff
//   Vectors    vec3_dot, vec3_dotNum, vec3_add, vec3_sub, vec3_length, calReflectMat
//   Moves      getParabolic, getParabolic3D, lerp, slerp, slerp3D
//
// A move with no defined point (zero horizontal distance, a vertical chord, a radius below half the
// chord) stays at its start point instead of producing NaN.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/core/Lang.h"

namespace zq {

struct Point2 {
    double x = 0;
    double y = 0;
    bool operator==(const Point2&) const = default;
};

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const Point3&) const = default;
};

// ---------------------------------------------------------------------------------------------------------
// Plane
// ---------------------------------------------------------------------------------------------------------

// a x + b through both points; equal x give the constant y of the first point.
std::function<double(double)> getLinearFun(Point2 point1, Point2 point2);
// The cubic Bezier curve of start, two control points and end, as a function of t in [0, 1].
std::function<Point2(double)> getBezierFun(const std::array<Point2, 4>& cp);
// a x^2 + b x + c with vertex `Vertex` meeting the y axis at c. A vertex on the y axis gives the constant c.
std::function<double(double)> getQuadraticFun(Point2 Vertex, double c);
// Direction of p1 seen from p2 in degrees, -180 to 180.
double getAngleBy2p(Point2 p1, Point2 p2);
// Polar angle of the offset in radians, in (0, 2 pi]: the positive x axis gives 2 pi.
double getPointX(double offx, double offy);

// ---------------------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------------------

// "5 minutes", "1 hours 0 minutes", "1 days 1 hours": the unit words through `lan`.
std::string getOfflineShowTime(const TextLookup& text, double time);
// Rounded half up (in double precision) to `bit` decimals, written with exactly `bit` decimals.
std::string roundOff(double num, int bit = 2);

// ---------------------------------------------------------------------------------------------------------
// Vectors
// ---------------------------------------------------------------------------------------------------------

float vec3_dot(eng::Vec3 d1, eng::Vec3 d2);
eng::Vec3 vec3_dotNum(eng::Vec3 d, float num);
eng::Vec3 vec3_add(eng::Vec3 d1, eng::Vec3 d2);
eng::Vec3 vec3_sub(eng::Vec3 d1, eng::Vec3 d2);
float vec3_length(eng::Vec3 d);
// Mirror in the plane through `p` with normal `n` (normalised here); column-major.
eng::Mat4 calReflectMat(eng::Vec3 p, eng::Vec3 n);

// ---------------------------------------------------------------------------------------------------------
// Moves
// ---------------------------------------------------------------------------------------------------------

// Height at x of the parabola through (x1, y1) and (x2, y2) whose vertex, between them, is at height m.
double getParabolic(double x1, double y1, double x2, double y2, double m, double x);
// Jump from the first position to the second with its top `height` above the higher end.
Point3 getParabolic3D(double x1, double y1, double z1, double x2, double y2, double z2, double per, double height);
Point3 lerp(double x1, double y1, double z1, double x2, double y2, double z2, double per);
// Along the arc of radius r bulging upwards over the chord between the two points.
Point2 slerp(double x1, double y1, double x2, double y2, double r, double per);
// The same arc in the vertical plane through two 3D positions.
Point3 slerp3D(double x1, double y1, double z1, double x2, double y2, double z2, double per, double r);

}  // namespace zq
