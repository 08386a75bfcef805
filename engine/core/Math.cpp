/*
 * Builds the 4x4 matrices the engine uses for placing, turning and projecting, and multiplies,
 * applies and inverts them. A default Mat4 is the identity, so most builders overwrite just the
 * cells that differ from it. Cells are reached either as at(row, col) or as m[col * 4 + row]; the
 * two spellings name the same storage, with the translation in m[12] to m[14]. Inversion goes
 * through a double-precision routine that inverse() wraps for the float type.
 */
#include "engine/core/Math.h"

namespace eng {

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float x, float y, float z) {
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// Turns +y towards +z: with rad = pi/2, c is 0 and s is 1, so (0, 1, 0) becomes (0, 0, 1).
Mat4 Mat4::rotationX(float rad) {
    Mat4 r;
    float c = std::cos(rad), s = std::sin(rad);
    r.at(1, 1) = c;
    r.at(1, 2) = -s;
    r.at(2, 1) = s;
    r.at(2, 2) = c;
    return r;
}

Mat4 Mat4::rotationY(float rad) {
    Mat4 r;
    float c = std::cos(rad), s = std::sin(rad);
    r.at(0, 0) = c;
    // The minus sign sits in the other corner than in rotationX and rotationZ, because the
    // right-handed turn about y takes +z to +x.
    r.at(0, 2) = s;
    r.at(2, 0) = -s;
    r.at(2, 2) = c;
    return r;
}

Mat4 Mat4::rotationZ(float rad) {
    Mat4 r;
    float c = std::cos(rad), s = std::sin(rad);
    r.at(0, 0) = c;
    r.at(0, 1) = -s;
    r.at(1, 0) = s;
    r.at(1, 1) = c;
    return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    Mat4 r;
    // The identity's 1 at (3, 3) must go too, or the resulting w would be 1 - z instead of -z.
    r.m.fill(0);
    float f = 1.0f / std::tan(degToRad(fovYDeg) / 2);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Depth runs from -1 at the near plane to 1 at the far one, after the divide by w. With zNear
    // 1 and zFar 3 the cells are -2 and -3: z = -1 gives 2 - 3 = -1 over w 1, and z = -3 gives 6 -
    // 3 = 3 over w 3, which is 1.
    r.at(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    r.at(3, 2) = -1;
    return r;
}

Mat4 Mat4::orthographic(float width, float height, float zNear, float zFar) {
    Mat4 r;
    r.at(0, 0) = 2 / width;
    r.at(1, 1) = 2 / height;
    r.at(2, 2) = -2 / (zFar - zNear);
    // The shift by -1 puts the origin at the lower-left corner instead of the centre: with width
    // 800, x = 0 maps to -1, 400 to 0 and 800 to 1.
    r.at(0, 3) = -1;
    r.at(1, 3) = -1;
    r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    // The product is gathered in a separate matrix, so a = a * b reads unchanged operands
    // throughout.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// The bottom row is ignored, so a projection matrix needs the Vec4 product and a divide by w
// instead.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Computes the sixteen signed 3x3 cofactors, already transposed, and divides them by the
// determinant. They are collected in a local array, so in and out may be the same memory.
bool invertMatrix4(const double* a, double* out) {
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The determinant reuses finished cofactors: a[0] to a[3] are the first column, and inv[0],
    // inv[4], inv[8] and inv[12] are their cofactors.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so very small scales count as singular as well: 1e-5 on all three
    // axes gives a determinant of 1e-15.
    if (std::fabs(det) < 1e-12) return false;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return true;
}


Mat4 Mat4::inverse() const {
    // In double: the camera matrices of the tilted maps need the precision.
    double a[16], out[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    if (!invertMatrix4(a, out)) return {};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(out[i]);
    return r;
}

}  // namespace eng
