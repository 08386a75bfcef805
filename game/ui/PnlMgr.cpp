/*
 * Drives panels by name through build, open and close. open takes the panel from built_ or has
 * getWidget make it, merges the parameters, dresses the bars and background, pushes the stacks and
 * only then attaches the node, which can re-enter this code. close undoes this through
 * finishClose, which keeps the panel in built_ for the next open or drops it. built_ holds shown
 * and cached panels alike; being attached is what tells them apart, and popList_ keeps the shown
 * order. Rows are shared with the registry, so values written to them here last beyond one call.
 */
#include "game/ui/PnlMgr.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>

#include "engine/ui/Text.h"
#include "game/ui/AdaptCommon.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/NodeExt.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/RenderCapture.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"

namespace zq {

namespace {

eng::Node* partOf(const Panel& panel, const std::string& part) {
    return part.empty() ? nullptr : panel.fields().get(part);
}

// The panel's own keys of an open, copied into the panel's table.
void mergeParams(PanelParams& into, const PanelParams& from) {
    // Keys already in the table stay unless the new open names them: {a=1, b=2} merged with {b=3}
    // gives {a=1, b=3}. Callbacks merge the same way, but nodeParent is replaced even by an empty
    // one, so a parent from an earlier open is not carried over.
    if (from.values.isTable()) {
        for (auto entry : *from.values.table()) into.values.set(entry.key, entry.value);
    }
    for (const auto& [key, fn] : from.callbacks) into.callbacks[key] = fn;
    into.nodeParent = from.nodeParent;
}

}  // namespace

pnlMgr::pnlMgr(PanelContext& ctx, popInfo& rows, const PanelFactory& factories, allPanelMgr& all,
               fullPanelMgr& full, popPanelMgr& pop, keyMgr& keys, PanelBars& bars, Hooks hooks)
    : ctx_(ctx),
      rows_(rows),
      factories_(factories),
      all_(all),
      full_(full),
      pop_(pop),
      keys_(keys),
      bars_(bars),
      hooks_(std::move(hooks)) {
    ctx_.panels = this;
    ctx_.keys = &keys;
}

pnlMgr::~pnlMgr() {
    // The blur callback that open schedules captures this and is registered under it as target, so
    // it has to be cancelled before the manager goes.
    ctx_.director.getScheduler().unscheduleAllForTarget(this);
    // Newest shown first, then the cached ones; none of their hooks runs any more (see ~Panel).
    built_.clear();
    // The context is cleared only while it still points here; another manager may have entered
    // itself since.
    if (ctx_.panels == this) ctx_.panels = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Build
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<Panel> pnlMgr::getWidget(std::string_view nameView) {
    // Works in steps that each give up with null, and stores nothing in built_ itself: open does
    // that once init has passed. A panel that fails midway is therefore freed on return.
    const std::string name(nameView);
    PanelRow* row = rows_.find(name);
    if (!row || row->path.empty()) {
        ctx_.log.debug(
            fmt::format("pnlMgr: panel {} {}", name, row ? "has no path in its row" : "has no row"));
        return nullptr;
    }
    // Must come before the optional fields are read: order is dereferenced below without a check.
    // The defaults go into the registry's row, so later readers see them too.
    row->writeBuildDefaults();
    const PanelFactory::Make* make = factories_.find(name);
    std::shared_ptr<Panel> panel = make ? (*make)(ctx_) : nullptr;
    if (!panel) {
        ctx_.error(
            fmt::format("panel \"{}\": no panel class is registered for its module {}", name, row->path));
        return nullptr;
    }
    panel->name_ = name;
    eng::Widget& node = panel->node();
    node.setAnchorPoint({0, 0});
    node.setPosition(0, 0);
    // The screen's size, so a layout root sized in percent keeps the screen when it is added below.
    node.setContentSize(ctx_.director.getVisibleSize());
    node.setName(name);
    node.setLocalZOrder(*row->order);

    const std::string& file = row->layoutName(name);
    eng::LayoutLoad layout =
        createWidget(ctx_.layouts, file, row->loadType(), ctx_.director.getVisibleSize());
    if (!layout) {
        ctx_.error(fmt::format("panel \"{}\": its layout cannot be loaded ({})", name, layout.error));
        return nullptr;
    }
    for (const std::string& warning : layout.warnings)
        ctx_.log(LogHook::Level::Warn, fmt::format("panel {}: layout {}: {}", name, file, warning));
    panel->layoutFile_ = "layouts/" + file + ".json";
    panel->root_ = layout.root;
    // Attached before binding, and the local shared pointer keeps the panel alive throughout,
    // since nothing else owns it yet.
    node.addChild(layout.root, 5);
    const BindEnv bind = ctx_.bindEnv();
    iterChild(panel->fields_, *layout.root, bind);

    // The bar parts are tagged to stop the walk above; their children are bound on the part itself.
    for (const std::string* part : {&row->top, &row->bottom, &row->leftTop, &row->rightTop}) {
        if (part->empty()) continue;
        eng::Node* partNode = panel->fields_.get(*part);
        if (!partNode) {
            panel->reportMissing(*part, "(a bar part its row names) is missing from its layout");
            continue;
        }
        iterChild(panel->parts_[*part], *partNode, bind);
    }
    // The part's children were bound into their own table, so nodeBack and nodeTitle are looked up
    // there and not in the panel's fields. A child that is absent or of another type is passed
    // over.
    if (const BoundChildren* top = panel->partFields(row->top)) {
        if (auto* back = dynamic_cast<eng::Widget*>(top->get("nodeBack"))) {
            // The handler lives on a widget inside the panel's own tree. A strong pointer here
            // would make the panel own itself and never be freed.
            std::weak_ptr<Panel> weak = panel;
            touch(
                back,
                [weak](eng::Widget&, eng::TouchEventType, bool doaction) {
                    if (auto p = weak.lock(); p && doaction) p->close();
                },
                {}, ctx_.touchEnv());
        }
        if (!row->name.empty())
            if (auto* title = dynamic_cast<eng::Text*>(top->get("nodeTitle")))
                title->setString(ctx_.lan(row->name));
    }

    if (row->swallowTouches) {
        // Claims every touch that begins while the panel is on screen and visible; the panel's own widgets,
        // drawn in front of it, are visited first.
        panel->barrier_ = eng::TouchListener::create();
        panel->barrier_->setSwallowTouches(true);
        panel->barrier_->onTouchBegan = [](const eng::Touch&) { return true; };
        node.addEventListener(panel->barrier_);
    }

    // The hook is optional and is tested before it is called. A layout that brings its own bands
    // is not wrapped again, but adaptLayer runs in both cases.
    if (row->fullScreen() && ctx_.isNeedAdaptTop && ctx_.isNeedAdaptTop()) {
        if (!hasAdaptBands(panel->fields_)) wrapInAdaptBands(*panel);
        adaptLayer(panel->fields_, ctx_.define, true, ctx_.log);
    }
    return panel;
}

// Moves the layout's content under the centre band: a root holding [a, b] ends as [centre [a, b],
// top, bottom]. If the notch layout cannot be loaded, the content stays where it is.
void pnlMgr::wrapInAdaptBands(Panel& panel) {
    eng::LayoutLoad adapt = createWidget(ctx_.layouts, kAdaptLayout);
    if (!adapt) {
        ctx_.error(
            fmt::format("panel \"{}\": the notch layout cannot be loaded ({})", panel.name(), adapt.error));
        return;
    }
    BoundChildren bands;
    iterChild(bands, *adapt.root);
    eng::Node* root = panel.root();
    // A copy taken before the bands are added, so the bands are not moved into the centre
    // themselves. It also holds a reference to each child while that child has no parent, and
    // keeps the loop below valid as the root's list changes.
    const std::vector<eng::NodePtr> content = root->getChildren();
    eng::NodePtr center;
    for (std::string_view band : {kAdaptCenter, kAdaptTop, kAdaptBottom}) {
        eng::Node* n = bands.get(band);
        if (!n) {
            ctx_.error(fmt::format("layout {}: band {} is missing", kAdaptLayout, band));
            return;
        }
        // Keeps the band alive between leaving the notch layout and joining the root.
        eng::NodePtr keep = n->getParent()->sharedChild(n);
        n->removeFromParent(false);
        root->addChild(keep);
        if (band == kAdaptCenter) center = keep;
    }
    for (const eng::NodePtr& child : content) {
        child->removeFromParent(false);
        center->addChild(child);
    }
    // Binds from the root again because the bands joined it after the first walk; adaptLayer then
    // finds them in fields_.
    iterChild(panel.fields_, *root, ctx_.bindEnv());
}

// ---------------------------------------------------------------------------------------------------------
// Open
// ---------------------------------------------------------------------------------------------------------

eng::Node* pnlMgr::parentFor(const PanelRow& row, const Panel& panel) const {
    // A parent named by the row wins. If that panel is not shown, the scene is used and the
    // caller's nodeParent is not consulted; nodeParent counts only for rows that name no parent.
    if (!row.parent.empty()) {
        if (Panel* p = get(row.parent)) return &p->node();
    } else if (eng::NodePtr n = panel.params_.nodeParent.lock()) {
        return n.get();
    }
    return hooks_.scene ? hooks_.scene() : nullptr;
}

void pnlMgr::backgroundPicture(PanelRow& row, Panel& panel) {
    // open calls this before adding the new name to popList_, so the top name is still the panel
    // underneath. The flag is set on the registry's row: it stays on for later opens, and the blur
    // step at the end of open reads it.
    if (getTopName() == "city_main" && !row.hide) row.hide = true;
    if (panel.node().getChildByName(kBlurSpriteName)) return;
    const eng::Size visible = ctx_.director.getVisibleSize();
    eng::Node* cityBg = row.hide && hooks_.cityBg ? hooks_.cityBg() : nullptr;
    // Without a city background (another scene) a hide panel takes the screen as every other one does.
    if (cityBg) {
        // The picture is taken at a quarter of the screen in each direction: a visible size of
        // 1280 by 720 gives 320 by 180, matching the 0.25 scale.
        nodeRendering(ctx_.director, ctx_.ui, *cityBg, panel.node(), 0.25f,
                      {visible.width * 0.25f, visible.height * 0.25f});
    } else {
        captureWithBlur(ctx_.director, ctx_.ui, panel.node(), visible);
    }
}

bool pnlMgr::open(std::string_view nameView, PanelParams params) {
    const std::string name(nameView);
    // Opening a shown panel counts as success, but the new parameters are dropped and no hook
    // runs.
    if (isShow(name)) return true;
    PanelRow* row = rows_.find(name);
    if (!row || row->path.empty()) {
        ctx_.log.info(fmt::format("pnlMgr: {} cannot be opened: {}", name,
                                  row ? "its row has no path" : "it has no row"));
        return false;
    }
    std::shared_ptr<Panel> panel = built(name);
    if (!panel) {
        panel = getWidget(name);
        if (!panel) return false;
        // init runs once per build, not once per open. Anything left in refusals_ afterwards stops
        // the open, and since built_ is filled only after this check, the panel is freed on
        // return.
        panel->binding_ = true;
        panel->init();
        panel->binding_ = false;
        if (!panel->refusals_.empty()) {
            // Nothing of it is kept: the next open builds it anew and says the same.
            ctx_.error(fmt::format("panel \"{}\" ({}) does not open: {}", name, panel->layoutFile_,
                                   fmt::join(panel->refusals_, "; ")));
            return false;
        }
        built_[name] = panel;
    }

    // Settles the option in the row so it can be dereferenced. With false each open starts from an
    // empty table; with true the old values stay, and the table is made only if there is none to
    // merge into.
    if (!row->isUseOldParams) row->isUseOldParams = false;
    if (!*row->isUseOldParams) {
        panel->params_ = PanelParams(Value::newTable());
    } else if (!panel->params_.values.isTable()) {
        panel->params_.values = Value::newTable();
    }
    mergeParams(panel->params_, params);

    // Resolved after the merge, because nodeParent arrives with the parameters, and before any bar
    // or stack is touched, so giving up here leaves nothing to undo. The panel stays cached.
    eng::Node* parent = parentFor(*row, *panel);
    if (!parent) {
        ctx_.log.error(fmt::format("pnlMgr: {} cannot be opened: there is no scene to show it on", name));
        return false;
    }

    if (eng::Node* part = partOf(*panel, row->leftTop)) bars_.initLeftTop(*part, name);
    if (eng::Node* part = partOf(*panel, row->rightTop)) bars_.initRightTop(*part, name);
    if (row->blur) backgroundPicture(*row, *panel);
    if (eng::Node* part = partOf(*panel, row->top)) bars_.initTop(*part, name);
    if (eng::Node* part = partOf(*panel, row->bottom)) bars_.initBottom(*part, name, *panel);

    const eng::NodePtr node = panel->nodePtr();
    node->setVisible(true);
    if (row->fullScreen()) full_.push(name, node);
    if (row->popupType() != 0) pop_.push(name, node);
    // The stacks, the key manager and the animation receive callbacks that may outlive the panel,
    // so they hold it weakly and do nothing once it is gone.
    std::weak_ptr<Panel> weak = panel;
    std::function<void()> onReturn;
    if (panel->hasOnReturn()) {
        onReturn = [weak] {
            if (auto p = weak.lock()) p->onReturn();
        };
    }
    all_.push(name, node, onReturn, row->canClose());
    // An empty onReturn means no back-key entry. close tests the same hasOnReturn before deleting,
    // so the two must stay paired.
    if (onReturn) keys_.reg(onReturn, name);
    popList_.push_back(name);
    parent->addChild(node, row->zOrder());
    // Its onEnter may have closed it again.
    if (!panel->isShown()) return false;

    if (row->popupType() != 0) {
        playOpenAnim(
            panel->child(row->animNodeName()), row->popupType(),
            [weak] {
                if (auto p = weak.lock()) p->playOpenAnimEnd();
            },
            node.get(), ctx_.returnKey);
    }
    panel->onStart();

    // hide is read only now because backgroundPicture may have just set it. If the panel closes
    // before the callback runs, finishClose has removed the sprite and the callback finds nothing
    // to blur.
    if (row->blur && row->hide) {
        ctx_.director.getScheduler().scheduleOnce(
            [this, weak](float) {
                auto p = weak.lock();
                if (!p) return;
                eng::Node* sharp = p->node().getChildByName(kBlurSpriteName);
                if (!sharp) return;
                eng::SpritePtr blurred = BlurNode(ctx_.director, ctx_.ui, *sharp, p->node());
                blurred->setName(std::string(kBlurSpriteName));
                // The sharp copy leaves on the next frame; until then the blurred one must win the lookups.
                sharp->setName("");
            },
            0, this);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Close
// ---------------------------------------------------------------------------------------------------------

void pnlMgr::close(std::string_view nameView, bool noEff, bool forceRelease) {
    const std::string name(nameView);
    std::shared_ptr<Panel> panel = built(name);
    if (!panel) return;
    // A cached panel is left alone unless the caller forces its release. A forced one goes through
    // all the steps below, so its onEnd runs again although it is not on screen.
    if (!panel->isShown() && !forceRelease) return;
    static const PanelRow kNoRow;
    const PanelRow* found = rows_.find(name);
    // A copy, because the hooks below can run code that changes or reloads the registry, which
    // would leave a pointer dangling. A panel without a row closes with the defaults of an empty
    // one.
    const PanelRow row = found ? *found : kNoRow;

    panel->onEnd();
    if (eng::Node* part = partOf(*panel, row.top)) bars_.clearTop(*part, name);
    if (eng::Node* part = partOf(*panel, row.bottom)) bars_.clearBottom(*part, name);
    if (eng::Node* part = partOf(*panel, row.leftTop)) bars_.clearLeftTop(*part, name);
    if (eng::Node* part = partOf(*panel, row.rightTop)) bars_.clearRightTop(*part, name);
    if (panel->hasOnReturn()) keys_.del(name);

    const bool release = row.free || forceRelease;
    if (!noEff && row.popupType() != 0) {
        eng::Node* anim = panel->child(row.animNodeName());
        // The callback borrows panel, row and release from this frame by reference, so it has to
        // run before close returns.
        if (!playCloseAnim(
                anim, [&] { finishClose(panel, row, release); }, row.popupType())) {
            // The close must not hang on a layout fault: the popup goes all the same.
            ctx_.log.error(fmt::format("pnlMgr: popup {} has no animation child {}; closed without it", name,
                                       row.animNodeName()));
            finishClose(panel, row, release);
        }
    } else {
        finishClose(panel, row, release);
    }
    if (hooks_.removeUnusedTextures) hooks_.removeUnusedTextures();
}

void pnlMgr::finishClose(const std::shared_ptr<Panel>& panel, const PanelRow& row, bool release) {
    const std::string& name = panel->name();
    const eng::NodePtr node = panel->nodePtr();
    node->setVisible(false);
    if (row.fullScreen()) full_.pop(name, node.get());
    if (row.popupType() != 0) pop_.pop(name, node.get());
    all_.pop(name, node.get());
    // Kept panels keep their listeners (a cached panel works again when shown again), so the detach does
    // without the engine's clean-up and stops the actions itself.
    stopAllActionsInTree(*node);
    node->removeFromParent(false);
    // backgroundPicture does nothing when it finds this sprite, so leaving it would show an old
    // picture on the next open of a cached panel.
    node->removeChildByName(kBlurSpriteName, true);
    if (release) {
        releaseChild(*node);
        auto it = built_.find(name);
        // The detach can run hooks that release and rebuild this name. Comparing the pointers
        // makes sure only this panel's entry is erased. The caller's shared pointer keeps the
        // panel, and the name used below, alive.
        if (it != built_.end() && it->second == panel) built_.erase(it);
        // Depends on the row's free, not on release: a forced release alone keeps the sprite
        // sheet. For a panel named shop the sheet is ui/plist/shop.plist.
        if (row.free && hooks_.removeSpriteFrames) hooks_.removeSpriteFrames("ui/plist/" + name + ".plist");
    }
    // Searches from the newest entry and removes one. With three names the index runs 2, 1, 0; the
    // test before the decrement keeps the unsigned index from wrapping, also on an empty list.
    for (size_t i = popList_.size(); i-- > 0;) {
        if (popList_[i] == name) {
            popList_.erase(popList_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void pnlMgr::closeAll(bool forceRelease, std::span<const std::string> ignoreList) {
    // Iterates over a copy of the names, since closing erases from built_ and hooks may open or
    // close others. Panels first built during the loop are not visited.
    for (const std::string& name : builtNames()) {
        if (std::find(ignoreList.begin(), ignoreList.end(), name) != ignoreList.end()) continue;
        std::shared_ptr<Panel> panel = built(name);
        if (!panel) continue;  // released by an earlier close meanwhile
        if (name == "street2") panel->onRelease();
        const PanelRow* row = rows_.find(name);
        // A row that asks for release here also clears out its cached panel. If neither the row
        // nor the caller asks, a cached panel stays as it is, and a shown one is released only if
        // its row says free.
        close(name, true, (row && row->releaseAtCloseAll()) || forceRelease);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<Panel> pnlMgr::built(std::string_view name) const {
    auto it = built_.find(name);
    return it == built_.end() ? nullptr : it->second;
}

// The raw pointer is borrowed from built_ and is good only until the panel is released; code that
// runs hooks in between should hold built's shared pointer instead.
Panel* pnlMgr::get(std::string_view name) const {
    auto it = built_.find(name);
    return it != built_.end() && it->second->isShown() ? it->second.get() : nullptr;
}

bool pnlMgr::isShow(std::string_view name) const {
    return get(name) != nullptr;
}

Panel* pnlMgr::isExist(std::string_view name) const {
    auto it = built_.find(name);
    return it == built_.end() ? nullptr : it->second.get();
}

Panel* pnlMgr::getTop() const {
    // Null also while the newest name is being closed: finishClose detaches the node first and
    // takes the name off the list last.
    return popList_.empty() ? nullptr : get(popList_.back());
}

std::vector<std::string> pnlMgr::builtNames() const {
    std::vector<std::string> out;
    out.reserve(built_.size());
    for (const auto& [name, panel] : built_) out.push_back(name);
    return out;
}

}  // namespace zq
