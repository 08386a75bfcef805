/*
 * Computes plane curves, angles, display texts and positions along a move. The curve makers work
 * out their coefficients once and return functions that own them. The 3D jump and arc reduce to a
 * plane problem: horizontal distance becomes the x axis, getParabolic or slerp solves there, and
 * the result is spread back over x and z. Those moves test their result with finite and fall back
 * to the start point. Moves keep no state, so a caller passes the same end points with a growing
 * per.
 */
#include "game/core/Geometry.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "game/core/Base.h"

namespace zq {

namespace {

bool finite(Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(Point3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

std::string wholeText(double v) { return std::to_string(static_cast<int64_t>(std::floor(v))); }

}  // namespace

std::function<double(double)> getLinearFun(Point2 point1, Point2 point2) {
    // Equal x would divide by zero; slope 0 leaves b = point1.y. For (0, 1) and (2, 5), a = 2 and
    // b = 1, so x = 3 gives 7.
    const double a = point1.x == point2.x ? 0.0 : (point1.y - point2.y) / (point1.x - point2.x);
    const double b = point1.y - a * point1.x;
    return [a, b](double x) { return a * x + b; };
}

std::function<Point2(double)> getBezierFun(const std::array<Point2, 4>& cp) {
    // Turns the control values of one axis into a t^3 + b t^2 + c t + p0. Values 0, 0, 1, 1 give a
    // = -2, b = 3, c = 0, and t = 0.5 yields 0.5.
    const auto coeffs = [&](double p0, double p1, double p2, double p3) {
        const double c = 3 * (p1 - p0);
        const double b = 3 * (p2 - p1) - c;
        const double a = p3 - p0 - c - b;
        return std::array<double, 4>{a, b, c, p0};
    };
    const auto cx = coeffs(cp[0].x, cp[1].x, cp[2].x, cp[3].x);
    const auto cy = coeffs(cp[0].y, cp[1].y, cp[2].y, cp[3].y);
    // Captures the coefficients by value, so the function does not depend on cp after the return.
    return [cx, cy](double t) {
        const auto at = [t](const std::array<double, 4>& k) { return ((k[0] * t + k[1]) * t + k[2]) * t + k[3]; };
        return Point2{at(cx), at(cy)};
    };
}

std::function<double(double)> getQuadraticFun(Point2 Vertex, double c) {
    const double h = Vertex.x, k = Vertex.y;
    // Follows from y = a (x - h)^2 + k at x = 0. Vertex (2, 4) with c = 0 gives a = -1 and b = 4,
    // and x = 2 returns 4.
    const double a = h == 0 ? 0.0 : (c - k) / (h * h);
    const double b = -2 * a * h;
    return [a, b, c](double x) { return a * x * x + b * x + c; };
}

double getAngleBy2p(Point2 p1, Point2 p2) {
    return std::atan2(p1.y - p2.y, p1.x - p2.x) * 180.0 / std::numbers::pi;
}

double getPointX(double offx, double offy) {
    // t is the acute angle to the x axis; the signs then pick the quadrant. A zero offx takes the
    // second return: offy > 0 gives pi / 2, otherwise 3 pi / 2.
    const double t = offx == 0 ? std::numbers::pi / 2 : std::atan(std::fabs(offy / offx));
    if (offx > 0) return offy > 0 ? t : 2 * std::numbers::pi - t;
    return offy > 0 ? std::numbers::pi - t : std::numbers::pi + t;
}

// time is in seconds, and at most two units are shown. 3600 gives hours alone, 3601 adds "0"
// minutes because the rest is above zero, and 90000 gives 1 day 1 hour.
std::string getOfflineShowTime(const TextLookup& text, double time) {
    if (time < 3600) return wholeText(time / 60) + " " + text.lan("分钟");
    if (time < 86400) {
        const double hours = std::floor(time / 3600);
        std::string out = wholeText(hours) + " " + text.lan("小时");
        const double rest = time - hours * 3600;
        if (rest > 0) out += " " + wholeText(rest / 60) + " " + text.lan("分钟");
        return out;
    }
    const double days = std::floor(time / 86400);
    std::string out = wholeText(days) + " " + text.lan("天");
    const double rest = time - days * 86400;
    if (rest > 0) out += " " + wholeText(rest / 3600) + " " + text.lan("小时");
    return out;
}

// Halves go towards positive infinity: with bit = 1, 1.25 gives "1.3" and -1.25 gives "-1.2". A
// negative bit rounds left of the point and prints no decimals.
std::string roundOff(double num, int bit) {
    const double scale = std::pow(10.0, bit);
    // One formatting pass: attribute pages write a dozen of these per hero. The value is already the
    // nearest double to a `bit`-decimal number, so no tie is left for the two formatters to break apart.
    return fmt::format("{:.{}f}", std::floor(num * scale + 0.5) / scale, std::max(0, bit));
}

float vec3_dot(eng::Vec3 d1, eng::Vec3 d2) { return d1.dot(d2); }
eng::Vec3 vec3_dotNum(eng::Vec3 d, float num) { return d * num; }
eng::Vec3 vec3_add(eng::Vec3 d1, eng::Vec3 d2) { return d1 + d2; }
eng::Vec3 vec3_sub(eng::Vec3 d1, eng::Vec3 d2) { return d1 - d2; }
float vec3_length(eng::Vec3 d) { return d.length(); }

eng::Mat4 calReflectMat(eng::Vec3 p, eng::Vec3 n) {
    const eng::Vec3 u = n.normalized();
    const float x = u.x, y = u.y, z = u.z;
    const float d = p.dot(u);
    eng::Mat4 m;
    m.m = {1 - 2 * x * x, -2 * x * y,    -2 * x * z,    0,  //
           -2 * x * y,    1 - 2 * y * y, -2 * y * z,    0,  //
           -2 * x * z,    -2 * y * z,    1 - 2 * z * z, 0,  //
           -2 * d * x,    -2 * d * y,    -2 * d * z,    1};
    return m;
}

// Putting both ends into y = a (x - h)^2 + m and removing a leaves t3 h^2 + t4 h + t5 = 0 for the
// vertex position h. Ends (0, 0) and (3, 3) with m = 4 give -3, 24 and -36, with roots 6 and 2; 2
// lies between the ends.
double getParabolic(double x1, double y1, double x2, double y2, double m, double x) {
    const double t1 = y1 - m, t2 = y2 - m, t3 = t1 - t2;
    const double t4 = 2 * x1 * t2 - 2 * x2 * t1;
    const double t5 = t1 * x2 * x2 - t2 * x1 * x1;
    double h = 0;
    // Ends of equal height cancel the square term, and the linear rest puts h midway between them.
    if (t3 == 0) {
        h = -t5 / t4;
    } else {
        // Of the two roots, the vertex between the ends: the jump peaks on its way, not outside it.
        const double root = std::sqrt(t4 * t4 - 4 * t3 * t5);
        const double ha = (-t4 - root) / (2 * t3);
        const double hb = (-t4 + root) / (2 * t3);
        const double lo = std::min(x1, x2), hi = std::max(x1, x2);
        h = (ha >= lo && ha <= hi) ? ha : hb;
    }
    const double a = (y1 - m) / ((x1 - h) * (x1 - h));
    return a * (x - h) * (x - h) + m;
}

Point3 getParabolic3D(double x1, double y1, double z1, double x2, double y2, double z2, double per, double height) {
    const Point3 start{x1, y1, z1};
    // Horizontal distance only. From (0, 0, 0) to (3, 0, 4) D is 5, so per = 0.5 gives s = 2.5 and
    // lands at x = 1.5, z = 2.
    const double D = std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
    if (D == 0) return start;
    const double s = per == 0 ? 0.0 : D * per;
    const double y = getParabolic(0, y1, D, y2, std::max(y1, y2) + height, s);
    const Point3 p{x1 + s * (x2 - x1) / D, y, z1 + s * (z2 - z1) / D};
    return finite(p) ? p : start;
}

// per is not clamped: from 2 to 6, 0.25 gives 3 and 1.5 gives 8.
Point3 lerp(double x1, double y1, double z1, double x2, double y2, double z2, double per) {
    if (per == 0) return {x1, y1, z1};
    return {(x2 - x1) * per + x1, (y2 - y1) * per + y1, (z2 - z1) * per + z1};
}

Point2 slerp(double x1, double y1, double x2, double y2, double r, double per) {
    const Point2 start{x1, y1};
    const double m = x1 - x2, n = y1 - y2;
    if (m == 0) return start;
    // Subtracting the circle equations of the two ends gives 2 m cx + 2 n cy = t. Putting cx from
    // that into the first circle gives the quadratic in cy below; m is a divisor, hence the early
    // return.
    const double t = x1 * x1 - x2 * x2 + y1 * y1 - y2 * y2;
    const double a = 1 + n * n / (m * m);
    const double b = -(n * t / (m * m) - 2 * n * x1 / m + 2 * y1);
    const double c = -x1 * t / m + t * t / (4 * m * m) - (r * r - x1 * x1 - y1 * y1);
    const double disc = b * b - 4 * a * c;
    if (!(disc >= 0)) return start;  // the radius is below half the chord
    // a is at least 1, so the minus root is the lower centre. Ends (0, 0) and (6, 0) with r = 5
    // give the centre (3, -4), and per = 0.5 reaches (3, 1).
    const double cy = (-b - std::sqrt(disc)) / (2 * a);
    const double cx = (t - 2 * n * cy) / (2 * m);
    const double rad1 = getPointX(x1 - cx, y1 - cy);
    const double rad2 = getPointX(x2 - cx, y2 - cy);
    const double rad = rad1 + (rad2 - rad1) * per;
    const Point2 p{cx + r * std::cos(rad), cy + r * std::sin(rad)};
    return finite(p) ? p : start;
}

// per comes before r here, while slerp takes r first; both are doubles, so a swap compiles
// silently.
Point3 slerp3D(double x1, double y1, double z1, double x2, double y2, double z2, double per, double r) {
    const Point3 start{x1, y1, z1};
    const double D = std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
    if (D == 0) return start;
    const Point2 sy = slerp(0, y1, D, y2, r, per);
    const Point3 p{x1 + sy.x * (x2 - x1) / D, sy.y, z1 + sy.x * (z2 - z1) / D};
    return finite(p) ? p : start;
}

}  // namespace zq
