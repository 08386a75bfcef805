/*
 * Both tips hand a layout name, a frame range and a fill function to showFloater, which builds the
 * node, binds its named children and puts it on the parent. From then on the node's event handler
 * drives everything: an entry makes a new timeline, starts it and fills the fields, and an exit
 * drops it. The last frame ends the floater in two stages, hidden at once and removed by a
 * scheduled call. The caller may ignore the returned pointer, since the parent keeps the node.
 */
#include "game/ui/AttributeFloaters.h"

#include <fmt/format.h>

#include "engine/assets/Timeline.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/ui/Icons.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TextureGuards.h"

namespace zq {

namespace {

// What showFloater needs for one kind of floater. `fill` runs on each entry into the scene, so it
// must give the same result when repeated and may not use up what it captured; `atEnd` runs when
// the timeline reaches `end`.
struct FloaterPlay {
    std::string layout;
    int start = 0;
    int end = 0;
    std::function<void(BoundChildren&)> fill = {};
    std::function<void()> atEnd = {};
};

// Builds `layout`, attaches it and plays its frames on every entry into the scene; the floater leaves at the
// last frame. The node event handler holds the timeline, so leaving the scene drops it.
eng::NodePtr showFloater(const FloaterEnv& env, eng::Node* parent, FloaterPlay play) {
    eng::Node* target = parent ? parent : env.director.getRunningScene();
    if (!target) return nullptr;
    eng::LayoutLoad load = createWidget(env.layouts, play.layout);
    if (!load) {
        env.log.warn(fmt::format("floater: {}", load.error));
        return nullptr;
    }
    eng::NodePtr root = load.root;
    // The children are looked up once, here, and the handler shares the result, so a second entry
    // fills the same fields without another search.
    auto fields = std::make_shared<BoundChildren>();
    iterChild(*fields, *root, env.bind);
    std::shared_ptr<eng::Timeline> held;
    eng::Scheduler& scheduler = env.director.getScheduler();
    const LogHook log = env.log;
    // `layouts` and `scheduler` are captured by reference and must outlive the node; the
    // FloaterEnv itself is not captured and may be a temporary.
    root->setNodeEventHandler([&layouts = env.layouts, &scheduler, log, play = std::move(play), fields, held](
                                  eng::Node& node, eng::NodeEvent e) mutable {
        if (e == eng::NodeEvent::Exit) {
            if (held) node.removeAnimator(held.get());
            held.reset();
            return;
        }
        if (e != eng::NodeEvent::Enter) return;
        // A timeline still held at a new entry is taken off first, so that two never move the same
        // node.
        if (held) node.removeAnimator(held.get());
        held = createTimeline(layouts, play.layout);
        if (held) {
            held->gotoFrameAndPlay(play.start, play.end, false);
            // The timeline calls from inside the node's own step: the node leaves once that step is over.
            held->setLastFrameCallFunc([&node, &scheduler, atEnd = play.atEnd] {
                if (atEnd) atEnd();
                // The node stays attached until the scheduled call runs; hiding it keeps it from
                // being drawn in between.
                node.setVisible(false);
                // The weak pointer covers a node that is gone before the call comes: lock() then
                // gives null and nothing is removed.
                scheduler.scheduleOnce(
                    [weak = node.weak_from_this()](float) {
                        if (eng::NodePtr n = weak.lock()) n->removeFromParent(true);
                    },
                    0);
            });
            node.addAnimator(held);
        } else {
            log.warn(fmt::format("floater: layout {} has no timeline", play.layout));
        }
        if (play.fill) play.fill(*fields);
    });
    // The handler has to be set before this line, because adding to a parent that is already in
    // the scene makes the node enter, and that entry starts the timeline.
    target->addChild(root, kFloaterZOrder);
    return root;
}

// A missing child, or one that is not a Text, is passed over.
void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Text*>(node)) label->setString(text);
}

}  // namespace

// With 14 rows the log gets one warning and the last two rows are dropped; the fill function can
// then count on a label name for each row.
eng::NodePtr showAttributeChangeTips(const FloaterEnv& env, AttributeChangeTipsOptions options) {
    if (options.pnlInfo.size() > kAttributeRowsMax) {
        env.log.warn(fmt::format("showAttributeChangeTips: {} rows, the first {} shown",
                                 options.pnlInfo.size(), kAttributeRowsMax));
        options.pnlInfo.resize(kAttributeRowsMax);
    }
    eng::Node* parent = options.parent;
    FloaterPlay play{.layout = "upText1", .start = 35, .end = 70};
    play.fill = [rows = std::move(options.pnlInfo), icons = options.mType == 1](BoundChildren& f) {
        // All row labels are hidden first, then the used ones are shown again: with 3 rows lbl1 to
        // lbl3 appear and lbl4 to lbl12 stay hidden, whatever the layout had visible.
        for (size_t n = 1; n <= kAttributeRowsMax; ++n)
            if (eng::Node* label = f.get(fmt::format("lbl{}", n))) label->setVisible(false);
        for (size_t i = 0; i < rows.size(); ++i) {
            eng::Node* label = f.get(fmt::format("lbl{}", i + 1));
            if (!label) continue;
            label->setVisible(true);
            setText(label, rows[i].str1);
            if (icons)
                setAttriIconByKey(dynamic_cast<eng::Widget*>(f.get(fmt::format("imgIcon{}", i + 1))),
                                  rows[i].key);
        }
    };
    return showFloater(env, parent, std::move(play));
}

eng::NodePtr showAttributeChangeTipsForStreet(const FloaterEnv& env, StreetGainTipsOptions options) {
    eng::Node* parent = options.parent;
    // Both ends move together, so the length stays 56 frames: count 1 plays 25 to 81, count 3
    // plays 23 to 79.
    FloaterPlay play{.layout = "upIconText", .start = 26 - options.count, .end = 82 - options.count};
    play.atEnd = std::move(options.callback);
    play.fill = [key = options.key, text = std::move(options.str1)](BoundChildren& f) {
        setText(f.get("nodeUpText02"), text);
        loadTexture(dynamic_cast<eng::Widget*>(f.get("nodeIcon01")), streetGainIcon(key));
    };
    return showFloater(env, parent, std::move(play));
}

std::optional<PicPath> resTypePic(int64_t resType) {
    // A number outside the enum's named values is allowed here and ends in the default case.
    switch (static_cast<ResItemType>(resType)) {
        case ResItemType::ResItemType_11:
            return getResPathInfo("ResType_11");
        case ResItemType::ResItemType_12:
            return getResPathInfo("ResType_12");
        case ResItemType::ResItemType_14:
            return getResPathInfo("ResType_14");
        default:
            return std::nullopt;
    }
}

// Keys 1 to 3 go through resTypePic, so the picture names of the resource types stand in one
// place: key 2 becomes ResItemType_12 and then "ResType_12".
std::optional<PicPath> streetGainIcon(int64_t key) {
    switch (key) {
        case 1:
            return resTypePic(num(ResItemType::ResItemType_11));
        case 2:
            return resTypePic(num(ResItemType::ResItemType_12));
        case 3:
            return resTypePic(num(ResItemType::ResItemType_14));
        case 4:
            return getResPathInfo("PlayerExpIcon");
        case 5:
            return getResPathInfo("GloryPointIcon");
        case 6:
            return getResPathInfo("HeroExpIcon");
        default:
            return std::nullopt;
    }
}

}  // namespace zq
