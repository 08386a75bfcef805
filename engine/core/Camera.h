#pragma once
// Camera: a node that looks down its local -z axis. The tilted city map and the labyrinth board draw
// through a perspective camera and turn touch points back into rays through it.
//
// - The camera's place and orientation are its node transform (position3D, rotation3D); the view matrix
//   is the inverse of its world transform.
// - View points have their origin at the top-left of the viewport, y down, in design units; the viewport
//   is the window size unless set.
// - unproject takes a view point with a depth in normalised device units (-1 near plane, 1 far plane).
// - Nodes whose camera mask holds this camera's flag are drawn by it (Node::setCameraMask).

#include <memory>
#include <optional>

#include "engine/core/Node.h"

namespace eng {

class Camera : public Node {
public:
    static std::shared_ptr<Camera> createPerspective(float fovYDeg, float aspect, float zNear, float zFar);
    static std::shared_ptr<Camera> createOrthographic(float width, float height, float zNear, float zFar);
    std::string_view kind() const override { return "Camera"; }

    CameraFlag getCameraFlag() const { return flag_; }
    void setCameraFlag(CameraFlag f) { flag_ = f; }
    // Cameras with a higher depth draw later (on top).
    int getDepth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }

    const Mat4& getProjectionMatrix() const { return projection_; }
    Mat4 getViewMatrix() const { return getNodeToWorldTransform().inverse(); }
    Mat4 getViewProjectionMatrix() const { return projection_ * getViewMatrix(); }

    void setViewport(Size s) { viewport_ = s; }
    // The viewport in use: the one set, else the director's window size, else 720 x 1280.
    Size getViewport() const;

    // World point to view point; z of the result is the depth (-1 near, 1 far).
    Vec3 project(Vec3 world) const;
    Vec3 unproject(Vec3 viewPointWithDepth) const;
    // Where the ray through a view point meets the plane z = planeZ, or nullopt when it runs parallel.
    std::optional<Vec3> viewPointToPlane(Vec2 viewPoint, float planeZ = 0) const;

protected:
    NodePtr createClone() const override;

private:
    Mat4 projection_;
    Size viewport_;
    CameraFlag flag_ = CameraFlag::Default;
    int depth_ = 0;
};

}  // namespace eng
