/*
 * Helpers that build, time and take apart nodes for the screens. The countdown and the gradual
 * removal go on after their call has returned: the first lives in a repeating action on the item,
 * the second in a loop that holds itself. Whatever they hold by plain pointer or reference, such
 * as the label, the bar or the scheduler, must last as long as they run. The others finish within
 * the call.
 */
#include "game/ui/WidgetUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/ui/Controls.h"
#include "game/core/Formats.h"
#include "game/core/UtilityClasses.h"
#include "game/ui/TextureGuards.h"

namespace zq {

namespace {

// The state of one countdown, shared by its ticks; the parameters are a copy, but lab and per in
// it stay plain pointers.
struct CountDown {
    double time = 0;
    CountDownParams p;

    void show() const {
        if (p.lab) p.lab->setString(p.extShowStr + getLeftTime(time, p.leftParam) + p.extShowStr1);
        if (!p.per) return;
        // Rounded up, so the bar empties only at 0: 1 second of 300 gives 1 percent, not 0. With
        // 59 of 60 left it shows 99, or 1 in reverse; 90 of 60 gives 150, clamped to 100.
        double percent = p.total > 0 ? std::ceil(time * 100 / p.total) : 100;
        if (p.reverse) percent = 100 - percent;
        setBar(std::clamp(percent, 0.0, 100.0));
    }
    void setBar(double percent) const {
        // A null per fails both casts, so the early end of startCountDown can call this without a
        // check.
        if (auto* bar = dynamic_cast<eng::LoadingBar*>(p.per))
            bar->setPercent(static_cast<float>(percent));
        else if (auto* target = dynamic_cast<eng::ProgressTarget*>(p.per))
            target->setPercentage(static_cast<float>(percent));
    }
};

}  // namespace

void startCountDown(eng::Node& item, double time, const CountDownParams& params) {
    auto cd = std::make_shared<CountDown>(CountDown{std::max(0.0, time), params});
    // Written before the early return below, so a countdown started at 0 still gets its text.
    if (params.lab)
        params.lab->setString(params.extShowStr + getLeftTime(time, params.leftParam) + params.extShowStr1);
    item.stopAllActions();
    if (cd->time <= 0) {
        cd->setBar(100);
        return;
    }
    cd->show();
    if (params.onTimer) params.onTimer(cd->time);
    eng::Node* target = &item;
    item.runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::Delay::create(1), eng::CallFunc::create([cd, target] {
                                  // Whole seconds come off, so a fractional start ends below 0:
                                  // 2.5 runs through 1.5 and 0.5 to -0.5, and onTimer receives
                                  // that last value before onEnd runs.
                                  cd->time -= 1;
                                  cd->show();
                                  if (cd->p.onTimer) cd->p.onTimer(cd->time);
                                  if (cd->time <= 0) {
                                      // Keeps the countdown alive past the stop, which drops the action
                                      // holding it.
                                      auto keep = cd;
                                      target->stopAllActions();
                                      // Comes after the stop, so onEnd can start a new countdown
                                      // on the same item without having it stopped here.
                                      if (keep->p.onEnd) keep->p.onEnd();
                                  }
                              }))));
}

void limitTextWidth(eng::Node& lab, float maxWidth) {
    // A label 200 wide with a limit of 150 gets scale 0.75. The test for a positive width prevents
    // a division by 0 when maxWidth is negative.
    const float width = lab.getContentSize().width;
    if (width > maxWidth && width > 0) lab.setScale(maxWidth / width);
}

void delayRemove(const eng::NodePtr& ctrl, OnceScheduler& scheduler, const eng::Clock& clock) {
    if (!ctrl) return;
    ctrl->removeFromParent(false);
    // A copy of the list, because each step removes a child from the control's own one.
    auto children = std::make_shared<std::vector<eng::NodePtr>>(ctrl->getChildren());
    if (children->empty()) return;
    // The loop owns itself (and so the control) until its last step.
    auto holder = std::make_shared<std::unique_ptr<DelayIter>>();
    *holder = DelayIter::create(
        scheduler, clock, static_cast<int64_t>(children->size()),
        [ctrl, children](int64_t i) {
            // Steps count from 1, so step 1 removes the child at index 0.
            ctrl->removeChild((*children)[static_cast<size_t>(i - 1)].get(), true);
            return false;
        },
        [holder, &scheduler]() mutable {
            // Let go after the step that called this has returned.
            scheduler.scheduleOnce(0, [holder] { holder->reset(); });
        });
}

std::shared_ptr<eng::Widget> replaceNodeWithWidget(eng::Node& node) {
    auto widget = std::make_shared<eng::Widget>();
    widget->setAnchorPoint(node.getAnchorPoint());
    widget->setName(node.getName());
    widget->setPosition(node.getPosition());
    widget->setContentSize(node.getContentSize());
    widget->setScaleX(node.getScaleX());
    widget->setScaleY(node.getScaleY());
    widget->setRotation(node.getRotation());
    // Copied, because the loop takes children out of the node while it walks the list.
    const std::vector<eng::NodePtr> children = node.getChildren();
    for (const eng::NodePtr& child : children) {
        const int z = child->getLocalZOrder();
        node.removeChild(child.get(), false);
        widget->addChild(child, z);
    }
    if (eng::Node* parent = node.getParent()) {
        parent->addChild(widget, node.getLocalZOrder());
        // Must stay the last use of node: the parent may have held the last reference to it.
        node.removeFromParent(true);
    }
    return widget;
}

double getPercentValue(double per, double startPer, double endPer) {
    if (endPer > startPer) return startPer + (endPer - startPer) * per / 100;
    // The bar runs past 100 and on from 0. From 75 to 25 the path is 100 - 50 = 50 long: 25
    // percent gives 87.5, and 80 percent gives 115, shown as 15. Equal points make a full round of
    // 100.
    double v = startPer + (100 - std::fabs(endPer - startPer)) * per / 100;
    if (v > 100) v -= 100;
    return v;
}

eng::SpritePtr createSprite(std::string_view filename, int loadType, const eng::UiContextPtr& ui) {
    // Existence is checked before loading, so a missing picture or a null context ends in the
    // empty sprite below.
    if (ui && (loadType == kLoadFile || loadType == kLoadFrame) && isExistTexture(*ui, filename, loadType))
        return loadType == kLoadFile ? eng::Sprite::createWithFile(filename, ui)
                                     : eng::Sprite::createWithSpriteFrameName(filename, ui);
    return eng::Sprite::create(ui);
}

std::shared_ptr<eng::ProgressTimer> getProgress(eng::SpritePtr spr, const ProgressParams& params) {
    auto timer = eng::ProgressTimer::create(std::move(spr));
    timer->setType(params.type);
    if (params.type == eng::ProgressTimerType::Radial) {
        timer->setReverseDirection(params.counterClockwise);
    } else {
        timer->setMidpoint(params.midpoint);
        timer->setBarChangeRate(params.changeRate);
    }
    return timer;
}

}  // namespace zq
