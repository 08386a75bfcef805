/*
 * Converts between world points and view points, through matrices built from the camera's node
 * transform and its projection. project() and unproject() are inverses and must keep the same
 * viewport and the same flip of y. viewPointToPlane() builds its ray from two unproject() calls.
 */
#include "engine/core/Camera.h"

#include <cmath>

#include "engine/core/Director.h"

namespace eng {

std::shared_ptr<Camera> Camera::createPerspective(float fovYDeg, float aspect, float zNear, float zFar) {
    auto c = std::make_shared<Camera>();
    c->projection_ = Mat4::perspective(fovYDeg, aspect, zNear, zFar);
    return c;
}

std::shared_ptr<Camera> Camera::createOrthographic(float width, float height, float zNear, float zFar) {
    auto c = std::make_shared<Camera>();
    c->projection_ = Mat4::orthographic(width, height, zNear, zFar);
    return c;
}

Size Camera::getViewport() const {
    // Both sides must be positive; a size with one side at 0 counts as unset.
    if (viewport_.width > 0 && viewport_.height > 0) return viewport_;
    if (Director* d = getDirector()) return d->getWinSize();
    return {720, 1280};
}

Vec3 Camera::project(Vec3 world) const {
    Vec4 clip = getViewProjectionMatrix() * Vec4{world.x, world.y, world.z, 1};
    // The division below needs a w other than 0; such a point gives a default Vec3.
    if (clip.w == 0) return {};
    Size vp = getViewport();
    float nx = clip.x / clip.w, ny = clip.y / clip.w, nz = clip.z / clip.w;
    // Maps -1..1 to the viewport and flips y: on 720 x 1280, nx = 0 and ny = 0.5 give (360, 320).
    return {(nx + 1) / 2 * vp.width, (1 - ny) / 2 * vp.height, nz};
}

Vec3 Camera::unproject(Vec3 view) const {
    // All in double: with a far plane 2000 times the near one, float loses the plane hit by a hundredth.
    double world[16], viewM[16], proj[16], vpM[16], inv[16];
    Mat4 w = getNodeToWorldTransform();
    for (int i = 0; i < 16; ++i) {
        world[i] = w.m[i];
        proj[i] = projection_.m[i];
    }
    if (!invertMatrix4(world, viewM)) return {};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += proj[k * 4 + r] * viewM[c * 4 + k];
            // Matrices are stored by columns, so element (r, c) is at c * 4 + r. This is
            // projection times view; swapping the factors breaks the match with project().
            vpM[c * 4 + r] = sum;
        }
    if (!invertMatrix4(vpM, inv)) return {};
    Size vp = getViewport();
    // Undoes project(): (360, 320) on 720 x 1280 becomes (0, 0.5) again.
    double ndc[4] = {view.x / vp.width * 2.0 - 1, 1 - view.y / vp.height * 2.0, view.z, 1};
    double out[4];
    for (int r = 0; r < 4; ++r) {
        out[r] = 0;
        for (int k = 0; k < 4; ++k) out[r] += inv[k * 4 + r] * ndc[k];
    }
    if (out[3] == 0) return {};
    return {static_cast<float>(out[0] / out[3]), static_cast<float>(out[1] / out[3]), static_cast<float>(out[2] / out[3])};
}

std::optional<Vec3> Camera::viewPointToPlane(Vec2 view, float planeZ) const {
    Vec3 nearP = unproject({view.x, view.y, -1});
    Vec3 farP = unproject({view.x, view.y, 1});
    Vec3 d = farP - nearP;
    // Also catches a failed unproject(): two default points have no distance between them.
    if (std::fabs(d.z) < 1e-9f) return std::nullopt;
    // With the near point at z = 90, the far one at -110 and the plane at 0, t is -90 / -200 =
    // 0.45.
    float t = (planeZ - nearP.z) / d.z;
    return nearP + d * t;
}

NodePtr Camera::createClone() const {
    auto c = std::make_shared<Camera>();
    copyNodeProperties(*c);
    c->projection_ = projection_;
    c->viewport_ = viewport_;
    c->flag_ = flag_;
    c->depth_ = depth_;
    return c;
}

}  // namespace eng
