/*
 * Shows one tutorial step as a layer on the running scene. showGuideTips loads the layout, hangs
 * the touch rules on it and adds it; the layer's Enter event then runs build, which picks a
 * dialogue, a pointing hand or an immediate end by the row's type. A hand step may also get a dark
 * floor with holes cut at its targets, and a per-frame follower that scales the holes with the
 * first target. The Step record ties these parts together and lives as long as the layer's event
 * handler, while the driver decides when a step is over.
 */
#include "game/tutorial/guideLayer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/tutorial/GuideTargets.h"
#include "game/tutorial/StoryDialog.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PanelContext.h"
#include "game/ui/ResLoaders.h"

namespace zq {
namespace {

constexpr const char* kGuideLayerName = "guideLayer";
constexpr float kTwoHandsWidth = 140;

// A name the layout lacks is passed over, so callers may list optional parts.
void setVisible(const BoundChildren& c, std::string_view name, bool on) {
    if (eng::Node* n = c.get(name)) n->setVisible(on);
}

// The watched scale of a target for the follower: a button's press zoom, a check box's or an image's own
// scale; none for any other kind.
std::function<eng::Vec2()> watchedScale(eng::Node* target) {
    // The returned function can outlive the target, so it holds the node weakly and reports scale
    // 1 once the node is gone.
    eng::WeakNode weak = target ? target->weak_from_this() : eng::WeakNode();
    if (dynamic_cast<eng::Button*>(target))
        return [weak]() -> eng::Vec2 {
            auto n = weak.lock();
            const auto* b = dynamic_cast<eng::Button*>(n.get());
            const float z = b ? b->getRendererZoom() : 1;
            return {z, z};
        };
    if (dynamic_cast<eng::CheckBox*>(target) || dynamic_cast<eng::ImageView*>(target))
        return [weak]() -> eng::Vec2 {
            auto n = weak.lock();
            return n ? eng::Vec2{n->getScaleX(), n->getScaleY()} : eng::Vec2{1, 1};
        };
    // The empty function tells follow that there is nothing to watch, so no follower is scheduled.
    return {};
}

// The test runs in the node's own space, so a moved or scaled target is still hit correctly;
// points on the edges count as inside.
bool inside(const eng::Node& node, eng::Vec2 world) {
    const eng::Vec2 p = node.convertToNodeSpace(world);
    const eng::Size s = node.getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

}  // namespace

// Shifts the position by the anchor's distance from the middle. A node at (100, 50) with anchor
// (0, 0) and size 40 by 20 gives (120, 60); with anchor (0.5, 0.5) the position itself comes back.
eng::Vec2 getCentrePos(const eng::Node& node) {
    const eng::Vec2 p = node.getPosition();
    const eng::Vec2 a = node.getAnchorPoint();
    const eng::Size s = node.getContentSize();
    return {p.x + (0.5f - a.x) * s.width, p.y + (0.5f - a.y) * s.height};
}

void refreshGuideLblContent(eng::Node* widget, const Value& guideCfgData, const PanelContext& ctx) {
    if (!widget || !guideCfgData.isTable()) return;
    BoundChildren c;
    iterChild(c, *widget, ctx.bindEnv());
    // Both bubbles are hidden before Tips is read, so a step without a tip also clears the one
    // left by an earlier step.
    setVisible(c, "pnlLeftTips_g", false);
    setVisible(c, "pnlRightTips_g", false);
    const int64_t tips = guideCfgData.getInt("Tips", 0);
    if (tips == 0) return;
    const std::string text = ctx.text.lan(tips);
    eng::Vec2 world = widget->getPosition();
    // The position is in the parent's space, while the choice of side and the bubble layout below
    // work with the world x.
    if (eng::Node* parent = widget->getParent()) world = parent->convertToWorldSpace(world);
    auto* test = dynamic_cast<eng::Text*>(c.get("lblTestTips_g"));
    // The bubble opens towards the free side: a hand at x 360 gets the right bubble, one at 361
    // the left.
    const bool right = world.x <= 360;
    eng::Node* bubble = c.get(right ? "pnlRightTips_g" : "pnlLeftTips_g");
    auto* label = dynamic_cast<eng::Text*>(c.get(right ? "lblRightTips_g" : "lblLeftTips_g"));
    // The chosen bubble and its label are both required, whereas the measuring label is optional
    // and has a fallback below.
    if (!bubble || !label) return;
    label->setString(text);
    if (test) test->setString(text);
    // Height 0 leaves the height open, so the text wraps at the fixed width and grows downwards as
    // far as it needs.
    label->setTextAreaSize({kGuideTipsWrapWidth, 0});
    // The test label gets no wrap width here, so it measures the text on its own terms, while the
    // visible label gives the wrapped size. The layout needs both, to tell a short tip from one
    // that fills the wrap width.
    const float natural = test ? test->getAutoRenderSize().width : label->getAutoRenderSize().width;
    const eng::Size wrapped = label->getAutoRenderSize();
    const TipBubbleLayout b =
        tipBubbleLayout(world.x, guideCfgData.getInt("TipsOffsetX", 0), guideCfgData.getInt("TipsOffsetY", 0),
                        natural, wrapped.width, wrapped.height);
    bubble->setVisible(true);
    bubble->setPosition(b.x, b.y);
    bubble->setContentSize({b.width, b.height});
    // The label sits in the bubble's padding: 30 on the pointed side, 18 below.
    label->setAnchorPoint({0, 0});
    label->setPosition(30, 18);
}

void refreshGuideLblContent(eng::Node* widget, const conf::t_kd_cfg_guide_row* row, const PanelContext& ctx) {
    // A null row leaves the bubble as it is, unlike Tips 0, which hides it.
    if (!row) return;
    refreshGuideLblContent(widget,
                           Value::record({{"Tips", Value(row->Tips)},
                                          {"TipsOffsetX", Value(row->TipsOffsetX)},
                                          {"TipsOffsetY", Value(row->TipsOffsetY)}}),
                           ctx);
}

// State of one shown step, shared between showGuideTips, the layer's event handler and the touch
// listener.
struct GuideOverlay::Step {
    GuideStepParams params;
    const conf::t_kd_cfg_guide_row* row = nullptr;
    bool soft = false;
    // Stays false until buildHand has found a target, so dialogue and empty steps do not claim
    // touches through it.
    bool swallow = false;
    eng::WeakNode first;  // the first target, which the touch rules test
    BoundChildren children;
    std::shared_ptr<eng::TouchListener> listener;
};

GuideOverlay::GuideOverlay(Env env) : env_(std::move(env)) {}

GuideOverlay::~GuideOverlay() {
    // The scheduled follower keeps a reference to the driver and would go on running after the
    // overlay is gone.
    stopFollower();
}

void GuideOverlay::stopFollower() {
    if (follower_) env_.ctx.director.getScheduler().unschedule(follower_);
    // 0 marks that no follower runs, which makes a second stop do nothing.
    follower_ = 0;
}

void GuideOverlay::remove() {
    // Comes before the scene check, so the follower ends even when no scene is running.
    stopFollower();
    eng::Node* scene = env_.scene.runningScene();
    if (!scene) return;
    if (eng::Node* layer = scene->getChildByName(kGuideLayerName)) layer->removeFromParent();
}

void GuideOverlay::showGuideTips(const GuideStepParams& params) {
    GuideLines& lines = env_.lines;
    lines.setPlaying();
    const RuleContext* rules = env_.ctx.rules;
    auto step = std::make_shared<Step>();
    step->params = params;
    step->row = rules ? guideStepRow(*rules, params.guideLineId, params.lineOrder) : nullptr;
    step->soft = isSoftGuideLine(params.guideLineId);
    if (step->soft) {
        // Only the first step of a soft line raises the flag; later soft steps leave it as it
        // stands, and a step of any other line clears it.
        if (params.lineOrder == 1) lines.setSoftLineFlag(true);
    } else {
        lines.setSoftLineFlag(false);
    }
    eng::Node* scene = env_.scene.runningScene();
    if (!scene) {
        env_.ctx.log.warn(fmt::format("guide: no running scene for step {} of line {}", params.lineOrder,
                                      params.guideLineId));
        return;
    }
    eng::LayoutLoad load =
        createWidget(env_.ctx.layouts, kGuideLayerName, 1, env_.ctx.director.getVisibleSize());
    if (!load) {
        env_.ctx.error(fmt::format("guideLayer: its layout cannot be loaded ({})", load.error));
        return;
    }
    eng::NodePtr layer = load.root;
    layer->setAnchorPoint({0, 0});
    layer->setPosition(0, 0);
    const DefineSize usable = env_.ctx.define.adaptSize;
    layer->setContentSize({static_cast<float>(usable.width), static_cast<float>(usable.height)});
    iterChild(step->children, *layer, env_.ctx.bindEnv());

    // The listener gets a weak pointer because the step owns the listener; a strong one would form
    // a cycle and neither would be freed.
    std::weak_ptr<Step> weakStep = step;
    // The handler's strong pointer is what keeps the step alive after showGuideTips returns.
    // Building waits for Enter, when the layer has its place in the scene.
    layer->setNodeEventHandler([this, step](eng::Node& n, eng::NodeEvent e) {
        if (e == eng::NodeEvent::Enter) {
            build(step, n);
        } else if (e == eng::NodeEvent::Exit) {
            if (step->listener) n.removeEventListener(step->listener.get());
            step->listener.reset();
        }
    });
    step->listener = eng::TouchListener::create();
    step->listener->setSwallowTouches(true);
    step->listener->onTouchBegan = [this, weakStep](const eng::Touch& touch) {
        auto s = weakStep.lock();
        if (!s) return false;
        eng::NodePtr first = s->first.lock();
        const bool onTarget = first && inside(*first, touch.getLocation());
        // Returning true claims the touch, and the listener swallows what it claims. A forced step
        // therefore blocks taps beside the target and lets a tap on it through to the real
        // control.
        if (s->swallow) return !onTarget;
        // A step without a row counts as forced here, so a tap does not close it unless its line
        // is soft.
        const int64_t force = s->row ? s->row->Force : 1;
        // An optional step ends when the player taps elsewhere. The result is still false, so that
        // same tap also reaches the screen below.
        if (!onTarget && (s->soft || force == 0)) {
            env_.lines.closeGuideTips();
            env_.lines.setSoftLineFlag(false);
        }
        return false;
    };
    layer->addEventListener(step->listener);
    scene->addChild(layer, kGuideLayerZOrder, kGuideLayerName);
}

// Hides the optional parts first, so each type shows only what it turns on, then branches on the
// row's type. Dialogue steps leave early and hand steps go on to buildHand.
void GuideOverlay::build(const std::shared_ptr<Step>& step, eng::Node& layer) {
    for (const char* name :
         {"pnlShadow_g", "pnlHand_g", "spHand1_g", "spHand2_g", "pnlLeftTips_g", "pnlRightTips_g"})
        setVisible(step->children, name, false);
    const conf::t_kd_cfg_guide_row* row = step->row;
    if (!row) return;
    if (row->Type == kGuideTypeDialog) {
        std::function<void()> end = step->params.guideEndCallback;
        GuideLines& lines = env_.lines;
        // Closes the step before calling back, because the callback may ask for the next step and
        // none can start while another shows. The callback is copied, so it survives the removal
        // of the layer and its Step.
        auto finish = [&lines, end] {
            lines.closeGuideTips();
            if (end) end();
        };
        env_.stories.execStory(row->StroyId, finish);
        return;
    }
    if (row->Type == kGuideTypeHand || row->Type == kGuideTypeTwoHands) buildHand(step, layer);
    // A step that shows nothing and asks nothing of its screen (no special type) has nothing to wait for:
    // held, it would keep the back key and every later step shut while the player could not tell why.
    // It ends as soon as it shows and hands on to what follows it.
    if (row->Type == kGuideTypeNothing && row->StreetId == 0 && row->SpecialType == 0) {
        GuideLines& lines = env_.lines;
        // Remembers which step is meant, since another one may be on screen by the time the
        // scheduled call runs.
        const auto current = std::make_pair(step->params.guideLineId, step->params.lineOrder);
        std::function<void()> end = step->params.guideEndCallback;
        // Not from inside the layer's own enter: ending the step removes the layer.
        env_.ctx.director.getScheduler().scheduleOnce(
            [&lines, current, end](float) {
                // If the step has changed meanwhile, neither the close nor the callback may
                // happen, or the newer step would be ended in its place.
                if (lines.getCurPlayingGuidelineIdAndOrder() != current) return;
                lines.closeGuideTips();
                if (end) end();
            },
            0);
    }
}

// Finds the targets, places the hand at the first one with its tip, then, if the row asks for a
// mask, builds the floor with its holes and starts the follower.
void GuideOverlay::buildHand(const std::shared_ptr<Step>& step, eng::Node& layer) {
    const conf::t_kd_cfg_guide_row& row = *step->row;
    const GuideStepParams& params = step->params;
    std::vector<GuideTarget> targets;
    // A node handed in with the parameters takes precedence. The panel lookup runs only when there
    // is no such node, not when the node proves unusable; that case leaves the list empty and ends
    // the step below.
    if (eng::NodePtr ready = params.targetNode1.lock()) {
        // Comes before the usable test, so the node is judged where it ends up after being brought
        // into view.
        bringGuideTargetIntoView(ready.get());
        if (guideTargetUsable(ready.get())) targets.push_back(GuideTarget{.targetNode = ready.get()});
    } else if (env_.ctx.panels) {
        if (auto found = getTargetNode(*env_.ctx.panels, params.guideLineId, params.lineOrder, env_.ctx.log))
            targets = std::move(*found);
    }
    if (targets.empty() || !targets[0].targetNode) {
        // Nothing to point at: a forced step here would swallow every touch with nothing to tap. The step
        // ends as if done, so the line goes on and play is never held.
        env_.ctx.log.warn(fmt::format("guide: step {} of line {} has no target on screen, ended",
                                      params.lineOrder, params.guideLineId));
        // Not from inside the layer's own enter: ending the step removes the layer.
        GuideLines& lines = env_.lines;
        const auto current = std::make_pair(params.guideLineId, params.lineOrder);
        env_.ctx.director.getScheduler().scheduleOnce(
            [&lines, current](float) {
                if (lines.getCurPlayingGuidelineIdAndOrder() == current) lines.closeGuideTips();
            },
            0);
        return;
    }
    step->swallow = row.Force == 1;
    // Held weakly, because the target belongs to its own screen and may go away while the step is
    // up.
    step->first = targets[0].targetNode->weak_from_this();
    eng::Node* hand = step->children.get("pnlHand_g");
    if (!hand) return;
    hand->setVisible(true);
    // Arrow picks the hand picture: 0 shows the first, 100 the second, and any other value leaves
    // both hidden.
    if (row.Arrow == 0) setVisible(step->children, "spHand1_g", true);
    if (row.Arrow == 100) setVisible(step->children, "spHand2_g", true);
    // The centre is in the parent's space, so the parent converts it; a node without a parent is
    // taken to be in world space already.
    auto centreWorld = [](const eng::Node& n) {
        const eng::Node* parent = n.getParent();
        const eng::Vec2 c = getCentrePos(n);
        return parent ? parent->convertToWorldSpace(c) : c;
    };
    if (row.Type == kGuideTypeTwoHands) {
        const float width =
            targets[0].size ? targets[0].size->width : targets[0].targetNode->getContentSize().width;
        // The two-hands panel is stretched to span the target: a width of 280 gives scale 2, and
        // 70 gives 0.5. A size stored with the target wins over the node's own.
        hand->setScale(width / kTwoHandsWidth);
    }
    const eng::Vec2 firstWorld = centreWorld(*targets[0].targetNode);
    eng::Node* handParent = hand->getParent();
    hand->setPosition(handParent ? handParent->convertToNodeSpace(firstWorld) : firstWorld);
    // Must follow the positioning above, because the tip reads the hand's place to choose its
    // side.
    refreshGuideLblContent(hand, step->row, env_.ctx);
    // Without the mask the hand and tip still show, but there is no dark floor and no follower.
    if (row.Mask != 1) return;

    eng::Node* shadow = step->children.get("pnlShadow_g");
    if (!shadow) return;
    shadow->setVisible(true);
    // Parent of all the hole pictures, with its origin at the first target's centre. Moving or
    // scaling this one node therefore moves or scales every hole.
    auto stencil = std::make_shared<eng::Node>();
    for (size_t i = 0; i < targets.size(); ++i) {
        const GuideTarget& t = targets[i];
        if (!t.targetNode) continue;
        eng::NodePtr sprite;
        if (t.filename.empty()) {
            // A ready target names no picture: the hole is its own rectangle.
            auto block = eng::Layout::create(env_.ctx.ui);
            block->setBackGroundColorType(eng::BackGroundColorType::Solid);
            // Full opacity lifts the block over the clip's 0.5 alpha threshold, so the whole
            // rectangle becomes a hole.
            block->setBackGroundColorOpacity(255);
            block->setContentSize(t.size ? *t.size : t.targetNode->getContentSize());
            sprite = block;
        } else if (t.loadType == 1) {
            sprite = eng::Sprite::createWithSpriteFrameName(t.filename, env_.ctx.ui);
        } else {
            sprite = eng::Sprite::createWithFile(t.filename, env_.ctx.ui);
        }
        // A picture that cannot be made costs only its own hole; the remaining targets still get
        // theirs.
        if (!sprite) continue;
        if (t.size) sprite->setContentSize(*t.size);
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(0, 0);
        // Only the second target of a two-hands step gets an offset. With centres at (200, 300)
        // and (500, 300) its picture sits at (300, 0) from the first; other pictures stay on the
        // first centre.
        if (i == 1 && row.Type == kGuideTypeTwoHands) {
            const eng::Vec2 second = centreWorld(*t.targetNode);
            sprite->setPosition(second.x - firstWorld.x, second.y - firstWorld.y);
        }
        stencil->addChild(sprite);
    }
    auto clip = eng::ClippingNode::create(stencil);
    // Inverted, the clip draws the floor everywhere except where the stencil's pictures are, which
    // leaves the targets bright.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(0, 0);
    auto floor = eng::ImageView::create(kGuideFloorImage, eng::TextureResType::Local, env_.ctx.ui);
    floor->setAnchorPoint({0, 0});
    floor->setPosition(0, 0);
    // Must come before the size is set, or the image would keep its picture's own size and not
    // cover the layer.
    floor->ignoreContentAdaptWithSize(false);
    floor->setContentSize(layer.getContentSize());
    clip->addChild(floor);
    shadow->addChild(clip);
    // The clip lies at the shadow's origin, so a point in the shadow's space also places the
    // stencil inside the clip.
    stencil->setPosition(shadow->convertToNodeSpace(firstWorld));
    // The follower finds the stencil through the driver, so this has to be stored before follow
    // starts.
    env_.lines.stencil = stencil;
    follow(step);
}

// Keeps the hole matched to a target that changes scale: when a pressed button zooms from 1 to
// 1.1, the stencil is scaled to 1.1 as well.
void GuideOverlay::follow(const std::shared_ptr<Step>& step) {
    // follower_ holds a single id, so the old schedule is stopped before a new id overwrites it.
    stopFollower();
    eng::NodePtr first = step->first.lock();
    std::function<eng::Vec2()> watched = watchedScale(first.get());
    if (!watched) return;
    // The starting scale is the baseline; the stencil is left alone until the watched value
    // differs from the last one seen.
    auto last = std::make_shared<eng::Vec2>(watched());
    GuideLines& lines = env_.lines;
    follower_ = env_.ctx.director.getScheduler().schedule(
        [&lines, watched, last](float) {
            // The stencil may already be gone with its layer, in which case the tick does nothing.
            eng::NodePtr stencil = lines.stencil.lock();
            if (!stencil) return;
            const eng::Vec2 now = watched();
            if (now.x == last->x && now.y == last->y) return;
            stencil->setScaleX(now.x);
            stencil->setScaleY(now.y);
            *last = now;
        },
        {.interval = 0});
}

}  // namespace zq
