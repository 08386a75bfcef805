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
    if (viewport_.width > 0 && viewport_.height > 0) return viewport_;
    if (Director* d = getDirector()) return d->getWinSize();
    return {720, 1280};
}

Vec3 Camera::project(Vec3 world) const {
    Vec4 clip = getViewProjectionMatrix() * Vec4{world.x, world.y, world.z, 1};
    if (clip.w == 0) return {};
    Size vp = getViewport();
    float nx = clip.x / clip.w, ny = clip.y / clip.w, nz = clip.z / clip.w;
    return {(nx + 1) / 2 * vp.width, (1 - ny) / 2 * vp.height, nz};
}

Vec3 Camera::unproject(Vec3 view) const {
    Size vp = getViewport();
    Vec4 ndc{view.x / vp.width * 2 - 1, 1 - view.y / vp.height * 2, view.z, 1};
    Vec4 w = getViewProjectionMatrix().inverse() * ndc;
    if (w.w == 0) return {};
    return {w.x / w.w, w.y / w.w, w.z / w.w};
}

std::optional<Vec3> Camera::viewPointToPlane(Vec2 view, float planeZ) const {
    Vec3 nearP = unproject({view.x, view.y, -1});
    Vec3 farP = unproject({view.x, view.y, 1});
    Vec3 d = farP - nearP;
    if (std::fabs(d.z) < 1e-9f) return std::nullopt;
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
