/*
 * Checks that the camera's mapping between world and view points agrees in both directions, using
 * the tilted city camera. A world point is projected to the view, and the view point is sent back
 * as a ray onto a plane or to a chosen depth. A last test covers how camera masks spread through a
 * node tree.
 */
#include "engine/core/Camera.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// The street map's camera: tilted 19 degrees about x over a 720 x 1280 window.
std::shared_ptr<Camera> cityCamera(float w, float h) {
    // For 720 x 1280 the eye stands at (360, 192, 1152), centred across the street.
    auto cam = Camera::createPerspective(60, w / h, 1, 2000);
    cam->setViewport({w, h});
    cam->setPosition3D({w / 2, 0.15f * h, 0.9f * h});
    cam->setRotation3D({19, 0, 0});
    return cam;
}

TEST(Camera, UnprojectingAProjectedPointOntoThePlaneReturnsIt) {
    auto cam = cityCamera(720, 1280);
    const Vec3 points[] = {{360, 640, 0}, {0, 300, 0}, {720, 1200, 0}, {123.5f, 901.25f, 0}, {500, 150, 0}};
    for (Vec3 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        Vec3 view = cam->project(p);
        auto back = cam->viewPointToPlane({view.x, view.y}, 0);
        // The result is optional, so the test stops here before reading an empty one.
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->x, p.x, 1e-3);
        EXPECT_NEAR(back->y, p.y, 1e-3);
        EXPECT_NEAR(back->z, 0, 1e-3);
    }
}

TEST(Camera, TiltShowsTheFarStreetAtTheTop) {
    auto cam = cityCamera(720, 1280);
    Vec3 nearStreet = cam->project({360, 200, 0});
    Vec3 farStreet = cam->project({360, 1200, 0});
    EXPECT_LT(farStreet.y, nearStreet.y) << "view y grows downwards: the far end is higher on screen";
    EXPECT_GT(nearStreet.z, -1);
    EXPECT_LT(farStreet.z, 1);
    // A centred point stays centred horizontally.
    EXPECT_NEAR(nearStreet.x, 360, 1e-3);
}

TEST(Camera, UnprojectDepthsLieOnOneRay) {
    auto cam = cityCamera(720, 1280);
    Vec3 a = cam->unproject({100, 100, -1});
    Vec3 b = cam->unproject({100, 100, 1});
    Vec3 mid = cam->unproject({100, 100, 0.5f});
    Vec3 ab = (b - a).normalized(), am = (mid - a).normalized();
    // Unit vectors along one ray have a dot product of 1.
    EXPECT_NEAR(ab.dot(am), 1, 1e-4);
    // Half of the 60 degree field is 30, so a near point at the edge's middle lies 1 / cos 30,
    // about 1.155, from the eye.
    EXPECT_NEAR((a - cam->getPosition3D()).length(), 1.0f / std::cos(degToRad(30)), 0.5f)
        << "the near point lies about the near-plane distance from the eye";
}

TEST(Camera, CameraMaskCoversASubtree) {
    auto map = Node::create();
    auto building = Node::create();
    map->addChild(building);
    // The mask reaches children already attached; a child's own later mask leaves the parent's
    // unchanged.
    map->setCameraMask(cameraMask(CameraFlag::User1));
    EXPECT_EQ(building->getCameraMask(), cameraMask(CameraFlag::User1));
    building->setCameraMask(cameraMask(CameraFlag::Default), false);
    EXPECT_EQ(map->getCameraMask(), cameraMask(CameraFlag::User1));
}

}  // namespace
}  // namespace eng
