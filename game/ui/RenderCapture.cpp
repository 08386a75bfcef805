#include "game/ui/RenderCapture.h"

#include "engine/ui/SpecialNodes.h"
#include "game/ui/ResLoaders.h"

namespace zq {

namespace {

// The blur's settings belong to its program's one uniform state, shared by every node drawn with it.
void applyBlur(const eng::UiContextPtr& ui, eng::Node& node) {
    if (!ui || !ui->shaders) return;
    eng::ProgramStatePtr state = getGLState(*ui->shaders, "blur", &node);
    if (!state) return;
    const eng::Size size = node.getContentSize();
    state->setUniformVec2("resolution", {size.width, size.height});
    state->setUniformFloat("blurRadius", 6);
    state->setUniformFloat("sampleNum", 6);
}

}  // namespace

eng::SpritePtr nodeRendering(eng::Director& director, const eng::UiContextPtr& ui, eng::Node& node,
                             eng::Node& parent, float scale, eng::Size size, bool remove) {
    if (scale > 0) node.setScale(scale);
    auto target = eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height), ui);
    target->beginWithClear({0, 0, 0, 0});
    target->visit(node);
    target->end();
    eng::SpritePtr picture = eng::Sprite::createWithTexture(target->getTexture(), ui);
    picture->setFlippedY(true);
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    picture->setName(std::string(kBlurSpriteName));
    if (scale > 0) node.setScale(1);
    node.setVisible(false);
    parent.addChild(picture, 0);
    if (scale > 0) picture->setScale(1 / scale);
    // The target lives as long as its picture: a run that draws no frame until later (a headless
    // screenshot) still finds the passes to draw, where a freed target left the picture's placeholder.
    target->setVisible(false);
    picture->addChild(target);
    director.getScheduler().scheduleOnce(
        [weak = node.weak_from_this(), remove](float) {
            eng::NodePtr n = weak.lock();
            if (!n) return;
            if (remove)
                n->removeFromParent(true);
            else
                n->setVisible(true);
        },
        0);
    return picture;
}

eng::SpritePtr captureWithBlur(eng::Director& director, const eng::UiContextPtr& ui, eng::Node& parent,
                               eng::Size visible) {
    const eng::Size quarter{visible.width * 0.25f, visible.height * 0.25f};
    eng::Snapshot shot = ui && ui->render ? ui->render->snapshot(0.25f) : eng::Snapshot{};
    eng::SpritePtr picture =
        shot.texture ? eng::Sprite::createWithTexture(shot.texture, ui) : eng::Sprite::create(ui);
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    picture->setContentSize(quarter);
    parent.addChild(picture, 0);
    applyBlur(ui, *picture);
    // Drawn once through the blur into a quarter-size target; the snapshot sprite leaves on the next frame.
    eng::SpritePtr blurred = nodeRendering(director, ui, *picture, parent, 0, quarter, true);
    blurred->setScale(4);
    return blurred;
}

eng::SpritePtr BlurNode(eng::Director& director, const eng::UiContextPtr& ui, eng::Node& node,
                        eng::Node& parent) {
    const eng::Size size = node.getContentSize();
    applyBlur(ui, node);
    eng::SpritePtr picture =
        nodeRendering(director, ui, node, parent, 4, {size.width * 4, size.height * 4}, true);
    picture->setScale(1);
    return picture;
}

}  // namespace zq
