// The still pictures behind panels, headless on a manual clock: the sprite each capture makes, the node
// hidden for one frame or taken out, the blur's settings, and a node freed before the next frame.

#include <gtest/gtest.h>

#include "WidgetWorld.h"
#include "engine/assets/ShaderCache.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "game/ui/RenderCapture.h"

namespace zq {
namespace {

struct Capture : ::testing::Test {
    void SetUp() override {
        w.ui->shaders = std::make_shared<eng::ShaderCache>();
        w.scene->addChild(parent);
        w.scene->addChild(source);
        source->setContentSize({180, 320});
    }
    // An ASSERT here ends only this helper, not the test that called it. The one on resolution
    // keeps the two reads below it off a null pointer.
    void expectBlurOn(const eng::Node& node, eng::Size resolution) {
        eng::ProgramStatePtr state = w.ui->shaders->programStateOf(node);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->programName(), "blur");
        ASSERT_NE(state->uniformAs<eng::Vec2>("resolution"), nullptr);
        EXPECT_FLOAT_EQ(state->uniformAs<eng::Vec2>("resolution")->x, resolution.width);
        EXPECT_FLOAT_EQ(state->uniformAs<eng::Vec2>("resolution")->y, resolution.height);
        EXPECT_FLOAT_EQ(*state->uniformAs<float>("blurRadius"), 6);
        EXPECT_FLOAT_EQ(*state->uniformAs<float>("sampleNum"), 6);
    }
    static void expectPicture(const eng::Sprite& s, eng::Size size, float scale) {
        EXPECT_EQ(s.getName(), kBlurSpriteName);
        EXPECT_EQ(s.getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(s.getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(s.getAnchorPoint().y, 0);
        EXPECT_FLOAT_EQ(s.getContentSize().width, size.width);
        EXPECT_FLOAT_EQ(s.getContentSize().height, size.height);
        EXPECT_FLOAT_EQ(s.getScaleX(), scale);
        EXPECT_FLOAT_EQ(s.getScaleY(), scale);
        EXPECT_TRUE(s.isVisible());
    }

    test::WidgetWorld w;
    eng::NodePtr parent = std::make_shared<eng::Node>();
    eng::NodePtr source = std::make_shared<eng::Node>();
};

TEST_F(Capture, DrawingAtAScaleLeavesTheNodeAtOneHiddenForOneFrameWhateverHidItMeanwhile) {
    // A starting scale other than 1 tells a reset to 1 apart from a scale left alone or restored.
    source->setScale(3);
    eng::SpritePtr pic = nodeRendering(w.director, w.ui, *source, *parent, 0.25f, {180, 320});
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getParent(), parent.get());
    expectPicture(*pic, {180, 320}, 4);
    EXPECT_FLOAT_EQ(source->getScale(), 1) << "back to 1, not to the scale it had";
    EXPECT_FALSE(source->isVisible());
    source->setVisible(false);  // another part hides it meanwhile
    w.step(1.0 / 60);
    EXPECT_TRUE(source->isVisible()) << "shown again on the next frame";
    EXPECT_EQ(source->getParent(), w.scene.get());

    // A capture scale of 0 counts as full size: the picture gets scale 1, where 0.25 above gave 1
    // / 0.25 = 4.
    eng::SpritePtr plain = nodeRendering(w.director, w.ui, *source, *parent, 0, {100, 50});
    expectPicture(*plain, {100, 50}, 1);
}

TEST_F(Capture, WithTheRemoveFlagTheNodeLeavesOnTheNextFrameAndAFreedNodeIsLeftAlone) {
    nodeRendering(w.director, w.ui, *source, *parent, 0, {10, 10}, true);
    EXPECT_EQ(source->getParent(), w.scene.get());
    w.step(1.0 / 60);
    EXPECT_EQ(source->getParent(), nullptr);

    auto brief = std::make_shared<eng::Node>();
    w.scene->addChild(brief);
    std::weak_ptr<eng::Node> gone = brief;
    nodeRendering(w.director, w.ui, *brief, *parent, 0, {10, 10});
    brief->removeFromParent(true);
    // The scene let go a line earlier, so this drops the last strong reference. A pending callback
    // that owned the node would fail the check below.
    brief.reset();
    ASSERT_TRUE(gone.expired());
    w.step(1.0 / 60);  // the pending timer finds nothing to show
    // Both returned sprites were dropped, so the parent alone keeps the two pictures counted here.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(Capture, TheTargetLivesAsLongAsItsPictureSoALaterFirstDrawStillFindsItsPasses) {
    eng::SpritePtr pic = nodeRendering(w.director, w.ui, *source, *parent, 0, {10, 10});
    w.step(1.0 / 60);
    w.step(1.0 / 60);
    auto targets = w.ui->render->renderTargets();
    ASSERT_EQ(targets.size(), 1u) << "no frame was drawn yet: the target waits for one";
    EXPECT_FALSE(targets[0]->getPasses().empty());
    std::weak_ptr<eng::RenderTexture> target = targets[0];
    // The list holds strong references, which would keep the target alive after its picture.
    targets.clear();
    pic->removeFromParent(true);
    pic.reset();
    EXPECT_TRUE(target.expired()) << "and goes with its picture";
}

TEST_F(Capture, TheScreenCaptureIsAQuarterSizeBlurredPictureAtScaleFour) {
    const eng::Size visible{720, 1280};
    eng::SpritePtr pic = captureWithBlur(w.director, w.ui, *parent, visible);
    ASSERT_NE(pic, nullptr);
    // A quarter of 720 x 1280 is 180 x 320, and scale 4 brings that back to the full screen.
    expectPicture(*pic, {180, 320}, 4);
    ASSERT_EQ(parent->getChildrenCount(), 2u) << "the snapshot sprite and the picture";
    // The snapshot is added before the picture, hence index 0. This pointer owns nothing, so it is
    // not read after the step that takes the sprite out.
    eng::Node* snapshot = parent->getChildren()[0].get();
    ASSERT_NE(snapshot, pic.get());
    EXPECT_FALSE(snapshot->isVisible());
    expectBlurOn(*snapshot, {180, 320});
    EXPECT_EQ(w.ui->shaders->programStateOf(*pic), nullptr) << "the picture itself is drawn plainly";
    w.step(1.0 / 60);
    EXPECT_EQ(parent->getChildrenCount(), 1u) << "the snapshot sprite left";
    EXPECT_EQ(parent->getChildren()[0].get(), pic.get());
}

TEST_F(Capture, BlurNodeRedrawsASharpPictureFourTimesLargerAtScaleOne) {
    eng::SpritePtr sharp = nodeRendering(w.director, w.ui, *source, *parent, 0.25f, {180, 320});
    // Lets the first capture's pending change to source run, so the next step shows only the
    // blur's effects.
    w.step(1.0 / 60);
    eng::SpritePtr blurred = BlurNode(w.director, w.ui, *sharp, *parent);
    ASSERT_NE(blurred, nullptr);
    // The sharp picture was 180 x 320 at scale 4; this one holds 720 x 1280 itself and covers the
    // same area at scale 1.
    expectPicture(*blurred, {720, 1280}, 1);
    expectBlurOn(*sharp, {180, 320});
    EXPECT_FLOAT_EQ(sharp->getScale(), 1);
    w.step(1.0 / 60);
    EXPECT_EQ(sharp->getParent(), nullptr) << "the sharp copy left";
    EXPECT_EQ(blurred->getParent(), parent.get());
}

}  // namespace
}  // namespace zq
