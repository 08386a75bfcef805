#include "game/ui/RenderCapture.h"

#include "engine/ui/SpecialNodes.h"

namespace zq {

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
    // The target lives until the frame that draws it is over; the node may be gone by then.
    director.getScheduler().scheduleOnce(
        [weak = node.weak_from_this(), target, remove](float) {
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

eng::SpritePtr captureWithBlur(const eng::UiContextPtr& ui, eng::Node& parent, eng::Size visible) {
    const eng::Size quarter{visible.width * 0.25f, visible.height * 0.25f};
    eng::Snapshot shot = ui && ui->render ? ui->render->snapshot(0.25f) : eng::Snapshot{};
    eng::SpritePtr picture =
        shot.texture ? eng::Sprite::createWithTexture(shot.texture, ui) : eng::Sprite::create(ui);
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    picture->setContentSize(quarter);
    picture->setScale(4);
    picture->setName(std::string(kBlurSpriteName));
    parent.addChild(picture, 0);
    return picture;
}

eng::SpritePtr BlurNode(eng::Director& director, const eng::UiContextPtr& ui, eng::Node& node,
                        eng::Node& parent) {
    const eng::Size size = node.getContentSize();
    eng::SpritePtr picture =
        nodeRendering(director, ui, node, parent, 4, {size.width * 4, size.height * 4}, true);
    picture->setScale(1);
    return picture;
}

}  // namespace zq
