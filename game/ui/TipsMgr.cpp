/*
 * Shows toasts one at a time for each of two kinds, centre and top, which share one path. queue
 * stores the texts, showNext puts the head text into the scene on a freshly loaded layout, and
 * finish drops that text and calls showNext again. A kind counts as busy while its weak node is
 * alive, so whatever ends a toast must free that node before the next can show.
 */
#include "game/ui/TipsMgr.h"

#include <fmt/format.h>

#include "engine/assets/Timeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PopInfo.h"
#include "game/ui/ResLoaders.h"

namespace zq {

tipsMgr::tipsMgr(eng::Director& director, const eng::LayoutReader& layouts, const Define& define, Hooks hooks,
                 LogHook log)
    : director_(director),
      layouts_(layouts),
      define_(define),
      hooks_(std::move(hooks)),
      log_(std::move(log)) {}

tipsMgr::~tipsMgr() {
    director_.getScheduler().unscheduleAllForTarget(this);
    for (Kind* kind : {&center_, &top_}) {
        if (eng::NodePtr node = kind->node.lock()) {
            // The handler captures this and the kind, so it comes off before the removal can set
            // off an Exit event.
            node->setNodeEventHandler({});
            node->removeFromParent(true);
        }
    }
}

void tipsMgr::open(std::string_view text, int mType) {
    queue({std::string(text)}, mType);
}

void tipsMgr::open(const std::vector<std::string>& strTable, int mType) {
    queue(strTable, mType);
}

void tipsMgr::queue(const std::vector<std::string>& texts, int mType) {
    if (mType == 1) {
        if (eng::NodePtr shown = center_.node.lock()) {
            shown->setNodeEventHandler({});
            shown->removeFromParent(true);
        }
        // Reset by hand, because showNext goes by expired() and something else may still hold the
        // removed node. With no texts given, the centre kind simply ends up empty.
        center_.node.reset();
        center_.queue.clear();
        for (const std::string& t : texts) center_.queue.push_back(t);
        showNext(center_);
        return;
    }
    if (mType == TipsTypeTop)
        for (const std::string& t : texts) top_.queue.push_back(t);
    showNext(top_);
}

void tipsMgr::checkTopTips() {
    showNext(top_);
}

void tipsMgr::clear() {
    for (Kind* kind : {&center_, &top_}) {
        if (eng::NodePtr node = kind->node.lock()) {
            node->setNodeEventHandler({});
            node->removeFromParent(true);
        }
        kind->node.reset();
        kind->queue.clear();
    }
}

void tipsMgr::showNext(Kind& kind) {
    // The returns before the layout is loaded leave the queue untouched, so a text held back by a
    // battle or a missing scene waits for a later call.
    if (!kind.node.expired() || kind.queue.empty()) return;
    if (kind.type == TipsTypeTop && hooks_.isInBattle && hooks_.isInBattle()) return;
    eng::Node* scene = hooks_.scene ? hooks_.scene() : nullptr;
    if (!scene) return;
    const std::string_view layout = kind.type == 1 ? kCenterLayout : kTopLayout;
    eng::LayoutLoad load = createWidget(layouts_, layout);
    if (load) {
        // The toast's layout covers the screen, its parts placed by percentages.
        load.root->setAnchorPoint({0, 0});
        load.root->setPosition(0, 0);
        load.root->setContentSize(director_.getVisibleSize());
        load.root->doLayout();
    }
    if (!load) {
        // Nothing can show this kind; the text goes so the queue does not stall behind it.
        log_.error(fmt::format("tipsMgr: layout {} cannot be loaded ({}); toast dropped: {}", layout,
                               load.error, kind.queue.front()));
        // Only this text is dropped; the ones behind it wait for the next call.
        kind.queue.pop_front();
        return;
    }
    eng::NodePtr root = load.root;
    root->doLayout();
    scene->addChild(root, ORDER::TIPS);
    kind.node = root;
    layOut(kind, *root, kind.queue.front());

    // However the toast leaves the scene, its kind is free again.
    const eng::Node* id = root.get();
    root->setNodeEventHandler([this, &kind, id](eng::Node&, eng::NodeEvent e) {
        if (e != eng::NodeEvent::Exit) return;
        // An Exit from an older toast must not free the kind while a newer one stands, hence the
        // comparison with id.
        if (kind.node.lock().get() == id) kind.node.reset();
    });

    std::shared_ptr<eng::Timeline> timeline = layouts_.createTimeline(layout);
    if (timeline && timeline->play(kAnimation, false)) {
        timeline->setLastFrameCallFunc([this, &kind, id] { finish(kind, id); });
        root->addAnimator(timeline);
        return;
    }
    log_(LogHook::Level::Warn, fmt::format("tipsMgr: layout {} has no timeline {}; the toast stays {} s",
                                           layout, kAnimation, kFallbackSeconds));
    root->scheduleOnce([this, &kind, id](float) { finish(kind, id); }, kFallbackSeconds);
}

void tipsMgr::finish(Kind& kind, const eng::Node* shown) {
    eng::NodePtr node = kind.node.lock();
    // A late callback from a toast already replaced finds another node here, or none, and must not
    // pop the new head.
    if (!node || node.get() != shown) return;
    if (!kind.queue.empty()) kind.queue.pop_front();
    node->setNodeEventHandler({});
    // showNext below needs the kind free, while the node itself lives on in the scheduled removal.
    kind.node.reset();
    // The timeline calls from inside the node's own step: the node leaves once that step is over.
    director_.getScheduler().scheduleOnce([node](float) { node->removeFromParent(true); }, 0, this);
    // Hidden at once, as the removal comes later and the next toast may be added right below.
    node->setVisible(false);
    showNext(kind);
}

// A top toast with a label 30 high gets a background of 30 + 20 = 50; on a screen 720 high its
// root goes to y = 720 - 25 = 695 and imgSigh to y = 30 - 17 = 13. Missing parts are skipped.
void tipsMgr::layOut(Kind& kind, eng::Node& root, std::string_view text) {
    BoundChildren fields;
    iterChild(fields, root);
    auto* label = dynamic_cast<eng::Text*>(fields.get("lab_tips"));
    eng::Node* bg = fields.get("imgTipsBg");
    const DefineSize adapt = define_.adaptSize.width > 0 ? define_.adaptSize : define_.visibleSize;
    float labelHeight = 0;
    if (label) {
        label->setString(std::string(text));
        label->setTextAreaSize({kTextWidth, 0});
        labelHeight = label->getContentSize().height;
    }
    const float margin = kind.type == 1 ? 50.0f : 20.0f;
    const float bgHeight = labelHeight + margin;
    if (bg) bg->setContentSize({kBackgroundWidth, bgHeight});
    if (kind.type == 1) {
        root.setPosition(static_cast<float>(adapt.width / 2), static_cast<float>(adapt.height / 2));
        return;
    }
    if (label) label->setPositionY(0);
    if (eng::Node* sigh = fields.get("imgSigh")) sigh->setPosition(-14, labelHeight - 17);
    root.setPosition(static_cast<float>(adapt.width / 2), static_cast<float>(adapt.height - bgHeight / 2));
}

}  // namespace zq
