/*
 * Draws a picture and answers a press on its solid pixels, with one claim object deciding which
 * shade may take a touch. A press passes the visibility, claim and picture tests before it takes
 * the claim and runs the callback; touch end and cancel give it back. Changing the path releases
 * the old picture in the reference manager before the sprite takes the new one.
 */
#include "game/campaign/ShadeBase.h"

#include "game/ui/NodeExt.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"

namespace zq {

std::shared_ptr<ShadeBase> ShadeBase::create(ShadeEnv env, Callback callback) {
    return std::make_shared<ShadeBase>(std::move(env), std::move(callback));
}

ShadeBase::ShadeBase(ShadeEnv env, Callback callback) : env_(std::move(env)), callback_(std::move(callback)) {
    // A shade given no claim gets one of its own, so the handlers can use the pointer untested.
    if (!env_.claim) env_.claim = std::make_shared<ShadeClaim>();
    env_.claim->holder = nullptr;
    onBegan = [this](TouchBase&, const eng::Touch& touch) {
        if (!isVisibleInTree() || env_.claim->held()) return false;
        if (!isTouchInFrame(touch.getLocation())) return false;
        // Taken before the callback, so a callback that hides the shade leaves the claim free.
        env_.claim->holder = this;
        if (callback_) callback_(*this);
        return true;
    };
    onMoved = [](TouchBase&, const eng::Touch&) {};
    onEnded = [this](TouchBase&, const eng::Touch&) { giveBack(); };
    onCancelled = [this](TouchBase&, const eng::Touch&) { giveBack(); };
}

ShadeBase::~ShadeBase() {
    if (env_.claim && env_.claim->holder == this) env_.claim->holder = nullptr;
    if (env_.refs && !path_.empty()) env_.refs->release(path_);
}

void ShadeBase::giveBack() {
    env_.claim->holder = nullptr;
}

void ShadeBase::setVisible(bool visible) {
    TouchBase::setVisible(visible);
    if (!visible) giveBack();
}

void ShadeBase::setShadeFrame(std::string_view path) {
    if (path == path_) return;
    if (env_.refs && !path_.empty()) env_.refs->release(path_);
    giveBack();
    path_ = std::string(path);
    if (!sprite_) {
        sprite_ = eng::Sprite::create(env_.ui);
        sprite_->setScale(kPictureScale);
        sprite_->setAnchorPoint({0.5f, 0.5f});
        sprite_->setPosition(0, 0);
        addChild(sprite_, 2);
    }
    sprite_->setTexture(path_ == "0" ? getAlpha() : path_);
}

bool ShadeBase::isTouchInFrame(eng::Vec2 point) const {
    if (!sprite_ || !sprite_->isVisible()) return false;
    // Node space undoes the tenfold scale, so the bounds and the pixel test work in the stored
    // picture's own units.
    const eng::Vec2 local = sprite_->convertToNodeSpace(point);
    const eng::Size size = sprite_->getContentSize();
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    if (path_.empty() || path_ == "0" || !env_.refs || !env_.files) return true;
    return !isNonePos(*env_.refs, *env_.files, path_, local, kAlphaHole, env_.log);
}

}  // namespace zq
