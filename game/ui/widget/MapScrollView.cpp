/*
 * Moves and zooms a map inside a scroll view, at once or by actions on its container. The public
 * move functions first stop whatever is running, then work out a target offset and zoom, and hand
 * both to one shared routine that carries them out. An animated move is guarded by two pieces of
 * state: a flag saying that this view holds the input mask, and a counter that tells a finished
 * move whether it is still the current one. Stopping raises the counter and gives the mask back,
 * so a move that was cut short cannot touch its successor.
 */
#include "game/ui/widget/MapScrollView.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

namespace {

constexpr int kScrollMoveTag =
    0x7109;  // the actions of an animated move, on the container and on a second view

// An unknown easing name is no error: the action runs unchanged.
eng::FiniteTimeActionPtr eased(eng::FiniteTimeActionPtr action, const std::string& easingName) {
    if (easingName.empty()) return action;
    if (auto type = eng::easeTypeByName(easingName)) return eng::easeAction(*type, std::move(action));
    return action;
}

}  // namespace

std::shared_ptr<MapScrollView> MapScrollView::create(const WidgetEnv& env, eng::Size viewSize,
                                                     eng::Size contentSize, eng::NodePtr node,
                                                     float maxScale) {
    auto v = std::make_shared<MapScrollView>();
    v->env_ = env;
    if (contentSize.width > 0 && contentSize.height > 0) {
        // The larger ratio wins, so neither side leaves a gap. A 720 x 1280 view on a 2000 x 1600
        // map gives max(0.36, 0.8) = 0.8; with maxScale 2 the usable range is 0.9 to 1.8 and the
        // default 1.35.
        v->minScale_ = std::max(viewSize.width / contentSize.width, viewSize.height / contentSize.height);
    } else {
        env.log.warn("MapScrollView: a map side of 0; smallest zoom 1");
        v->minScale_ = 1;
    }
    v->maxScale_ = maxScale;
    v->useMinScale_ = v->minScale_ + 0.1f;
    v->useMaxScale_ = v->maxScale_ - 0.2f;
    v->defaultScale_ = v->useMinScale_ + (v->useMaxScale_ - v->useMinScale_) / 2;

    v->setDirection(eng::ScrollDirection::Both);
    v->setTouchEnabled(true);
    v->setBounceable(false);
    v->setViewSize(viewSize);
    // The limits and the container must be in place before setZoomScale, which works within the
    // first and on the second.
    v->setMinScale(v->minScale_);
    v->setMaxScale(v->maxScale_);
    if (!node) node = eng::Node::create();
    node->setAnchorPoint({0, 0});
    v->setContainer(std::move(node));
    v->setZoomScale(v->defaultScale_);
    v->setDidScrollCallback([](eng::ScrollView2D& self) {
        auto& me = static_cast<MapScrollView&>(self);
        // Called through a copy, so the callback may replace itself with setViewDidScroll while it
        // runs.
        if (auto cb = me.m_callDidScroll) cb();
    });
    v->setDidZoomCallback([](eng::ScrollView2D& self) {
        auto& me = static_cast<MapScrollView&>(self);
        if (auto cb = me.m_callDidZoom) cb();
    });
    return v;
}

eng::Vec2 MapScrollView::screenCentre() const {
    const eng::Size s = env_.director ? env_.director->getWinSize() : eng::Size{720, 1280};
    return {s.width / 2, s.height / 2};
}

eng::Vec2 MapScrollView::clampToMap(eng::Vec2 o, std::optional<float> scale) const {
    const eng::Vec2 hi = maxContainerOffset();
    eng::Vec2 lo = minContainerOffset();
    if (scale) {
        const eng::Size map = getContainer()->getContentSize();
        const eng::Size view = getViewSize();
        // The engine's smallest offset belongs to the present zoom, so a new zoom needs its own. A
        // 720 wide view on a 2000 wide map at 0.5 gives 720 - 1000 = -280, and an offset of -400
        // is raised to that.
        lo = {view.width - map.width * *scale, view.height - map.height * *scale};
    }
    // A map smaller than the view rests at the smallest offset, as the engine keeps it.
    o.x = std::max(lo.x, std::min(hi.x, o.x));
    o.y = std::max(lo.y, std::min(hi.y, o.y));
    return o;
}

void MapScrollView::MapScrollToPointWithScale(eng::Vec2 point, std::optional<float> scale, float time,
                                              Callback callBack, const std::string& easingName,
                                              MapScrollView* scroll2) {
    // Holds the view to the end of the call, as the callbacks run here may drop its last outside
    // reference.
    auto keep = shared_from_this();
    stopCurActions();
    Target t;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; minScale_ then wins.
    if (scale) t.scale = std::clamp(*scale, minScale_, std::max(minScale_, maxScale_));
    const float s = t.scale.value_or(getZoomScale());
    // On a 720 x 1280 screen, point (1000, 800) at zoom 0.5 gives (360 - 500, 640 - 400) = (-140,
    // 240) before the clamp.
    t.offset = clampToMap(screenCentre() - point * s, t.scale);
    // The second view's move is never eased, so it would fall out of step with an eased one and is
    // left out.
    carryOut(t, time, std::move(callBack), easingName, easingName.empty() ? scroll2 : nullptr);
    if (auto cb = m_callDidZoom) cb();
}

void MapScrollView::MapScrollToPointWithScaleEx(eng::Vec2 point, std::optional<float> scale, float time,
                                                Callback callBack, const std::string& easingName) {
    auto keep = shared_from_this();
    stopCurActions();
    // Without a scale the present zoom only serves to work out the offset; the target's scale
    // stays empty and the zoom is not touched.
    Target t{.offset = screenCentre() - point * scale.value_or(getZoomScale()), .scale = scale};
    carryOut(t, time, std::move(callBack), easingName, nullptr);
    if (auto cb = m_callDidZoom) cb();
}

void MapScrollView::scrollToPointWithScale(eng::Vec2 point, std::optional<float> scale, float time,
                                           Callback callBack, const std::string& easingName,
                                           std::optional<eng::Size> viewSizeEx, float scaleEx) {
    // Tested before anything is stopped, so a refused call leaves a running move and its mask as
    // they were.
    if (!scale) {
        env_.log.error("MapScrollView scrollToPointWithScale: no scale given; nothing moves");
        return;
    }
    auto keep = shared_from_this();
    stopCurActions();
    const float s = *scale;
    const eng::Size v = viewSizeEx.value_or(getViewSize());
    const eng::Size map = getContainer()->getContentSize();
    eng::Vec2 o = screenCentre() - point * s;
    const float m = (v.width / 2 - map.width / 2) * s;
    if (o.x < -2 * m) o.x = -2 * m;
    if (o.x > m / 3) o.x = m / 3;
    // With a view height of 1280, a map height of 2000 and scale 1, the lower limit is -720; a
    // scaleEx of 1.1 extends it to -920. The outer max lets the lower limit win when the two
    // cross.
    o.y = std::max(v.height - map.height * s * scaleEx, std::min(maxContainerOffset().y, o.y));
    carryOut(Target{.offset = o, .scale = s}, time, std::move(callBack), easingName, nullptr);
    if (auto cb = m_callDidScroll) cb();
}

void MapScrollView::carryOut(const Target& t, float time, Callback callBack, const std::string& easingName,
                             MapScrollView* scroll2) {
    if (time <= 0) {
        if (t.scale) setZoomScale(*t.scale);
        // Set after the zoom, so the target offset stands whatever the zoom change did to it.
        setContentOffset(t.offset);
        return;
    }
    if (env_.setMask) env_.setMask(true);
    // Set even when the environment has no mask function, since isMoving reads it.
    holdsMask_ = true;
    const int gen = ++moveGen_;
    eng::Node* c = getContainer();
    auto move = eased(eng::MoveTo::create(time, t.offset), easingName);
    move->setTag(kScrollMoveTag);
    c->runAction(move);
    // Without a zoom, a delay of the same length takes its place, so the end step still waits for
    // the move.
    eng::FiniteTimeActionPtr zoom = t.scale ? eased(eng::ScaleTo::create(time, *t.scale), easingName)
                                            : eng::FiniteTimeActionPtr(eng::Delay::create(time));
    std::weak_ptr<eng::Node> weak = weak_from_this();
    auto end = eng::Sequence::create(zoom, eng::CallFunc::create([this, weak, gen, callBack] {
                                         auto self = weak.lock();
                                         // The container can outlive the view, so members are read
                                         // only once the lock has succeeded. An outdated number
                                         // means another move has taken over, and its mask must
                                         // stay.
                                         if (!self || gen != moveGen_) return;
                                         // Released before the callback: if the callback starts a
                                         // new move, that move takes the mask afresh and keeps it.
                                         releaseMask();
                                         if (callBack) callBack();
                                     }));
    end->setTag(kScrollMoveTag);
    c->runAction(end);
    if (scroll2 && scroll2 != this) {
        // The second view travels the same distance, not to the same place: from -100 to -300 here
        // is a shift of -200 there. Its zoom is left alone and its offset is not clamped.
        auto along = eng::MoveBy::create(time, t.offset - getContentOffset());
        along->setTag(kScrollMoveTag);
        scroll2->getContainer()->runAction(along);
    }
}

void MapScrollView::releaseMask() {
    // Gives back only a mask this view took, and clears the flag first, so a repeated call does
    // nothing.
    if (!holdsMask_) return;
    holdsMask_ = false;
    if (env_.setMask) env_.setMask(false);
}

void MapScrollView::stopCurActions() {
    // Raised first, so the end step of the old move counts as outdated from here on. The stops
    // below go by node, not by tag, and so end other actions on the container and the view too.
    ++moveGen_;
    getContainer()->stopAllActions();
    stopAllActions();
    stopScrolling();
    releaseMask();
}

void MapScrollView::onExit() {
    // A move cannot finish off the stage: the mask it holds would block every touch of the scene.
    if (holdsMask_) stopCurActions();
    eng::ScrollView2D::onExit();
}

// ---- Zoom snap-back --------------------------------------------------------------------------------------

void MapScrollView::addTouchEffect() {
    eng::Node* parent = getParent();
    // Call this after the view has been added to its parent. The name check allows one touch node
    // per parent, so repeated calls add nothing.
    if (!parent || parent->getChildByName(kTouchNode)) return;
    auto node = TouchBase::create();
    node->setName(std::string(kTouchNode));
    // The touch node belongs to the parent and may outlive the view, hence the weak reference.
    std::weak_ptr<eng::Node> weak = weak_from_this();
    auto check = [weak](TouchBase&, const eng::Touch&) {
        if (auto self = std::dynamic_pointer_cast<MapScrollView>(weak.lock())) self->checkZoomEffect();
    };
    node->onEnded = check;
    node->onCancelled = check;
    parent->addChild(node, getLocalZOrder() + 1);
}

void MapScrollView::checkZoomEffect() {
    if (!isUseEff_) return;
    const float z = getZoomScale();
    // With a usable range of 0.9 to 1.8, a zoom of 1.9 returns to 1.8 and 0.85 rises to 0.9;
    // anything between stays. Nothing happens until setEffectUse(true).
    if (z > useMaxScale_)
        setZoomScaleInDuration(useMaxScale_, kSnapBackSeconds);
    else if (z < useMinScale_)
        setZoomScaleInDuration(useMinScale_, kSnapBackSeconds);
}

}  // namespace zq
