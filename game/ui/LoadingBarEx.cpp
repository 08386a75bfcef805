/*
 * Moves an effect along the fill edge of a progress bar, in two ways. The single bar is polled by
 * a timer that compares its percent with the last one handled and repositions the effect on a
 * difference. The segmented bar has no timer: init measures the segments, and each setPer call
 * turns a percent into a length and spreads it over them. Both hold state on the component, while
 * the nodes stay in the scene tree.
 */
#include "game/ui/LoadingBarEx.h"

#include <algorithm>

#include "engine/ui/Widget.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// LoadingBarEx
// ---------------------------------------------------------------------------------------------------------

eng::LoadingBar& LoadingBarEx::extend(eng::LoadingBar& bar) {
    attachComponent<LoadingBarEx>(bar);
    return bar;
}

// Zero means no timer is held, so repeated calls are harmless.
void LoadingBarEx::stopWatch() {
    if (watch_ != 0) unschedule(watch_);
    watch_ = 0;
}

void LoadingBarEx::autoEffect() {
    // No percent in 0..100 equals -1, so the first tick places the effect even if the bar has not
    // moved.
    last_ = -1;
    stopWatch();
    // A node timer: it runs while the bar is on the stage and is dropped when the bar leaves it.
    watch_ = schedule(
        [this](float) {
            eng::LoadingBar* b = bar();
            if (!b || b->getPercent() == last_) return;
            onChange();
            last_ = b->getPercent();
        },
        {.interval = kWatchInterval, .delay = kWatchInterval});
}

void LoadingBarEx::onChange() {
    eng::LoadingBar* b = bar();
    if (!b) return;
    eng::Node* effect = b->getChildByTag(kEffectTag);
    if (!effect) return;
    const float p = b->getPercent();
    const eng::Size s = b->getContentSize();
    // On a bar 200 wide at 25 %, the edge is at 50 filling from the left and at 150 from the
    // right.
    const float x =
        b->getDirection() == eng::LoadingBarDirection::Left ? p * s.width / 100 : (100 - p) * s.width / 100;
    effect->setPosition(x, s.height / 2);
    effect->setScale(p < 20 ? p / 20 : 1);
    effect->setVisible(p < 100);
}

// ---------------------------------------------------------------------------------------------------------
// MoreLB
// ---------------------------------------------------------------------------------------------------------

MoreLB& MoreLB::extend(eng::Node& target, std::string_view eff, std::string_view actName,
                       const EffectMaker& makeEffect) {
    MoreLB& bar = attachComponent<MoreLB>(target);
    // The order matters: init must read the full widths before setPer narrows the segments.
    bar.init(eff, actName, makeEffect);
    bar.setPer(0);
    return bar;
}

void MoreLB::init(std::string_view eff, std::string_view actName, const EffectMaker& makeEffect) {
    eng::Node* node = host();
    if (!node) return;
    barList_.clear();
    lenList_.clear();
    allLen_ = 0;
    for (int tag = 1;; ++tag) {
        eng::Node* segment = node->getChildByTag(tag);
        if (!segment) break;
        // Widths set by the fill must hold, not give way to a picture's own size.
        if (auto* w = dynamic_cast<eng::Widget*>(segment)) w->ignoreContentAdaptWithSize(false);
        barList_.push_back(segment->shared_from_this());
        lenList_.push_back(segment->getContentSize().width);
        allLen_ += lenList_.back();
    }
    if (!eff.empty() && makeEffect) {
        if (eng::NodePtr effect = makeEffect(eff, actName)) {
            // The node keeps the effect alive; eff_ is only a weak reference.
            node->addChild(effect);
            eff_ = effect;
        }
    }
}

void MoreLB::setPer(float per) {
    eng::Node* node = host();
    if (!node || barList_.empty()) return;
    per = std::clamp(per, 0.0f, 100.0f);
    const float filled = allLen_ * per / 100;
    float sum = 0;
    size_t i = 0;
    for (; i < barList_.size(); ++i) {
        eng::NodePtr segment = barList_[i].lock();
        if (!segment) continue;
        const eng::Size s = segment->getContentSize();
        // With widths 100, 50, 50 at 60 %, filled is 120: the first segment stays full, the second
        // gets 20, the third 0. An exact fit falls through, so the effect sits at that segment's
        // end.
        if (filled > sum + lenList_[i]) {
            segment->setContentSize({lenList_[i], s.height});
            sum += lenList_[i];
            continue;
        }
        segment->setContentSize({filled - sum, s.height});
        // The effect is the node's child, not the segment's, so the edge point is converted
        // through world space.
        if (eng::NodePtr effect = eff_.lock())
            effect->setPosition(
                node->convertToNodeSpace(segment->convertToWorldSpace({filled - sum, s.height / 2})));
        ++i;
        break;
    }
    for (; i < barList_.size(); ++i)
        if (eng::NodePtr segment = barList_[i].lock())
            segment->setContentSize({0, segment->getContentSize().height});
}

}  // namespace zq
