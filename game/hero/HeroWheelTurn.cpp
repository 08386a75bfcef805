/*
 * Turns a wheel while its icons counter-turn, and lays out wrapped text in a scroll view. attach
 * comes before the other WheelTurner calls. setAt and turn both begin with release, and a turn
 * ends in finish, whether its action sequence completes or release cuts it short.
 */
#include "game/hero/HeroWheelTurn.h"

#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "game/hero/HeroWheel.h"
#include "game/ui/ShieldLayer.h"

namespace zq {

void WheelTurner::attach(eng::Node* wheel, std::array<eng::Node*, 4> icons, eng::Node* shieldHolder,
                         ReturnKeyGuard& guard) {
    wheel_ = wheel;
    icons_ = icons;
    holder_ = shieldHolder;
    guard_ = &guard;
}

void WheelTurner::setAt(float degrees) {
    release();
    if (wheel_) wheel_->setRotation(degrees);
    for (eng::Node* icon : icons_)
        if (icon) icon->setRotation(-degrees);
}

void WheelTurner::turn(int quarters) {
    if (!wheel_) return;
    // Must come before the flag, shield and hold are set, since it ends in finish, which clears
    // all three.
    release();
    turning_ = true;
    if (holder_) openShieldLayer(*holder_, kWheelShield);
    if (guard_) hold_ = guard_->addAndroidReturnKeyCount("heroWheel");
    const float degrees = static_cast<float>(quarters) * 90.0f;
    for (eng::Node* icon : icons_)
        if (icon) icon->runAction(eng::RotateBy::create(kWheelTurnSeconds, -degrees));
    // The callback holds this, so a running turn has to be released before the turner is
    // destroyed.
    wheel_->runAction(eng::Sequence::create(eng::RotateBy::create(kWheelTurnSeconds, degrees),
                                            eng::CallFunc::create([this] { finish(); })));
}

void WheelTurner::finish() {
    turning_ = false;
    if (holder_) closeShieldLayer(*holder_, kWheelShield);
    hold_.reset();
}

void WheelTurner::release() {
    if (wheel_) wheel_->stopAllActions();
    for (eng::Node* icon : icons_)
        if (icon) icon->stopAllActions();
    // Stopping the wheel's actions also drops the callback that would have called finish.
    finish();
}

void fillScrollText(eng::ScrollView* view, eng::Text* label, std::string_view text, float width) {
    if (!label) return;
    label->setTextAreaSize({width, 0});
    label->setString(std::string(text));
    if (!view) return;
    const float h = label->getAutoRenderSize().height;
    view->setScrollBarEnabled(false);
    view->setInnerContainerSize({width, std::max(h, view->getContentSize().height)});
    label->setAnchorPoint({0, 1});
    // The top-left anchor sits at the container's full height: a text 80 high in a view of 300 has
    // its top at 300, not at 80.
    label->setPosition(0, std::max(h, view->getContentSize().height));
    view->jumpToTop();
}

}  // namespace zq
