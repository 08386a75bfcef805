/*
 * Plays a configured story as a chain of rows on one layer node. execStory builds the layer,
 * showDialogTips makes a row node, prepare binds a record to it, buildRow fills it, and slideIn
 * and fadeIn bring it on. A tap or the back key goes to advance, which pages through long text,
 * then closes the box and reuses the node of a speaker who keeps the place or makes a new one.
 * Node event handlers own Layer and Row, whose pointers back to the nodes are weak. finish ends a
 * story, played or not.
 */
#include "game/tutorial/StoryDialog.h"

#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/config/StoryCfg.h"
#include "game/core/AppUserDefault.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/data/handleMgr.h"
#include "game/rules/HeroSort.h"
#include "game/tutorial/StoryRules.h"
#include "game/ui/CellEnv.h"
#include "game/ui/KeyMgr.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/RichTextRuns.h"
#include "game/ui/widget/RichTextEx.h"

namespace zq {
namespace {

constexpr const char* kLayerName = "dialogBg";
constexpr const char* kBackKey = "dialogTips";
constexpr float kRowSlide = 750;
constexpr float kRowSlideSeconds = 11.0f / 30;
constexpr float kRowFadeSeconds = 13.0f / 30;
constexpr float kRowCloseSeconds = 4.0f / 30;
constexpr float kTextWidth = 390;
constexpr float kLineSpace = 10;
constexpr eng::Color3B kArgColor{255, 236, 107};

// 12 and 22 are the right-hand places; any other value from the config falls back to the left
// layout.
bool leftPlace(int64_t place) {
    return place != 12 && place != 22;
}
bool topPlace(int64_t place) {
    return place == 21 || place == 22;
}

}  // namespace

// One row node and the record it shows now. When the node is reused, prepare rewrites the index,
// record, place, speaker and text, while children, listener and handle stay those of the node.
struct StoryDialog::Row {
    std::weak_ptr<Layer> layer;
    eng::WeakNode node;
    BoundChildren children;
    std::shared_ptr<eng::TouchListener> listener;
    int64_t index = 0;
    int64_t rowId = 0;
    const conf::t_kd_cfg_story_line_row* record = nullptr;
    int64_t place = 0;
    std::string speaker;
    std::vector<RichRun> runs;
    bool wantsSlide = true;
    bool sliding = false, fading = false, closing = false;
    int handle = 0;
    // Pairs Enter with Exit, so that a repeated Enter does not push the panel or build the row
    // twice.
    bool registered = false;
};

struct StoryDialog::Layer {
    int64_t storyId = 0;
    std::function<void()> end;
    eng::WeakNode node;
    eng::WeakNode shadow;
    const std::map<int64_t, int64_t>* rows = nullptr;  // Order -> row id
    // Highest Order of the story, 0 without rows; going on from this row counts as having played
    // the story.
    int64_t last = 0;
    // What stands at a place. speaker and rowId are copies, because prepare overwrites those of a
    // reused Row before it looks at what the place held.
    struct Place {
        std::string speaker;
        int64_t rowId = 0;
        std::shared_ptr<Row> row;
    };
    std::map<int64_t, Place> places;
    std::weak_ptr<Row> current;
    bool done = false;
};

StoryDialog::StoryDialog(Env env) : env_(std::move(env)), alive_(std::make_shared<bool>(true)) {}

// Pending actions, listeners and key handlers share this flag and test it before they touch the
// player, which may be gone by then.
StoryDialog::~StoryDialog() {
    *alive_ = false;
}

// A missing scene or layout ends the story at once: the callback then runs before execStory
// returns and the story stays unplayed, so a caller must be ready for that.
void StoryDialog::execStory(int64_t storyId, std::function<void()> dialogEndCallback) {
    PanelContext& ctx = env_.ctx;
    auto layer = std::make_shared<Layer>();
    layer->storyId = storyId;
    layer->end = std::move(dialogEndCallback);
    eng::Node* scene = env_.scene.runningScene();
    layer->rows = ctx.cfg ? ctx.cfg->indexes().getDialogIdTableByStoryId(storyId) : nullptr;
    // The map is sorted by Order, so its last key is the highest. Without rows prepare fails on
    // row 1, which ends the story unplayed.
    if (layer->rows && !layer->rows->empty()) layer->last = layer->rows->rbegin()->first;
    eng::LayoutLoad load =
        scene ? createWidget(ctx.layouts, kLayerName, 1, ctx.director.getVisibleSize()) : eng::LayoutLoad{};
    if (!load) {
        ctx.log.warn(fmt::format("story {}: no scene or no layout ({}), not played", storyId, load.error));
        finish(layer, false);
        return;
    }
    BoundChildren children;
    iterChild(children, *load.root, ctx.bindEnv());
    auto* shadow = dynamic_cast<eng::Layout*>(children.get("pnlShadow"));
    const DefineSize usable = ctx.define.adaptSize;
    const eng::Size size{static_cast<float>(usable.width), static_cast<float>(usable.height)};
    load.root->setAnchorPoint({0, 0});
    load.root->setPosition(0, 0);
    load.root->setContentSize(size);
    if (shadow) {
        shadow->setTouchEnabled(true);
        shadow->setBackGroundColorOpacity(static_cast<uint8_t>(255 * 0.1));
        shadow->setContentSize(size);
    }
    layer->node = load.root;
    layer->shadow = shadow ? shadow->weak_from_this() : load.root->weak_from_this();
    // Nothing under the dialogue takes a touch while it is up.
    auto swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](const eng::Touch&) { return true; };
    load.root->addEventListener(swallow);
    // The layer's state lives as long as its node.
    load.root->setNodeEventHandler([layer](eng::Node&, eng::NodeEvent) {});
    // The layer joins the scene before the first row is made, because a row is filled only when it
    // enters the scene.
    scene->addChild(load.root, kStoryLayerZOrder, kLayerName);
    showDialogTips(layer, 1);
}

// Ends the story once; later calls return at done. The callback runs last, after the back key is
// released, the layer is removed and the played flag is written, so it can start another story. An
// unplayed end runs it too, but sets no flag.
void StoryDialog::finish(const std::shared_ptr<Layer>& layer, bool played) {
    if (layer->done) return;
    layer->done = true;
    PanelContext& ctx = env_.ctx;
    if (!played) ctx.log.warn(fmt::format("story {}: a row is missing, the story ends here", layer->storyId));
    if (ctx.keys) ctx.keys->del(kBackKey);
    if (eng::NodePtr node = layer->node.lock()) node->removeFromParent();
    layer->places.clear();
    if (played && ctx.userDefault) {
        ctx.userDefault->setBoolForKey(storyPlayedKey(layer->storyId), true);
        ctx.userDefault->flush();
    }
    if (auto end = std::move(layer->end)) end();
}

// Binds row, new or reused, to the record at index, takes the back key, clears the places the
// record names, then claims its own place and becomes current. Returns false before changing
// anything when the record is missing.
bool StoryDialog::prepare(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Row>& row,
                          int64_t index) {
    PanelContext& ctx = env_.ctx;
    const auto it = layer->rows ? layer->rows->find(index) : decltype(layer->rows->end()){};
    const conf::t_kd_cfg_story_line_row* record = layer->rows && it != layer->rows->end() && ctx.cfg
                                                      ? ctx.cfg->get_t_kd_cfg_story_line_by(it->second)
                                                      : nullptr;
    if (!record) return false;
    row->layer = layer;
    row->index = index;
    row->rowId = record->Id;
    row->record = record;
    row->place = record->LinePos;
    row->speaker = record->Name == PlayerNameLanCode
                       ? getUserName(ctx.data, [&ctx](std::string_view s) { return ctx.lan(s); })
                       : ctx.text.lan(record->Name);
    row->runs.clear();
    if (const std::optional<StoryText> text = storyText(*record)) {
        RichTextFormatParams p{
            .strContent = ctx.text.lan(text->text), .defaultColor = eng::Color3B::white(), .defaultSize = 23};
        for (int64_t arg : text->args)
            p.replaceData.push_back(RichReplace{.text = ctx.text.lan(arg), .color = kArgColor});
        row->runs = getRichTextFormatDataByParams(p, ctx.log);
    }
    // A reused row arrives with closing still set by closeBox; from here its next animation
    // decides when taps count again.
    row->sliding = row->fading = row->closing = false;
    row->wantsSlide = true;
    std::weak_ptr<Row> weak = row;
    std::shared_ptr<bool> alive = alive_;
    if (ctx.keys)
        ctx.keys->reg(
            [this, weak, alive] {
                if (!*alive) return;
                if (auto r = weak.lock()) advance(r);
            },
            kBackKey);
    // Remove lists row ids, not places. A match takes the figure off the screen and frees its
    // place; an id no longer standing is passed over. The break is needed because erase
    // invalidates p.
    for (int64_t removed : record->Remove)
        for (auto p = layer->places.begin(); p != layer->places.end(); ++p) {
            if (p->second.rowId != removed) continue;
            if (p->second.row)
                if (eng::NodePtr n = p->second.row->node.lock()) n->removeFromParent();
            layer->places.erase(p);
            break;
        }
    // The same speaker at the place needs no slide. Another speaker's node is removed, so two
    // figures do not share a place; the test against row spares a node being reused.
    if (auto held = layer->places.find(row->place); held != layer->places.end()) {
        if (held->second.speaker == row->speaker)
            row->wantsSlide = false;
        else if (held->second.row && held->second.row != row)
            if (eng::NodePtr n = held->second.row->node.lock()) n->removeFromParent();
    }
    layer->current = row;
    layer->places[row->place] = Layer::Place{row->speaker, row->rowId, row};
    return true;
}

void StoryDialog::showDialogTips(const std::shared_ptr<Layer>& layer, int64_t curIndex) {
    PanelContext& ctx = env_.ctx;
    eng::NodePtr shadow = layer->shadow.lock();
    if (!shadow) return;
    auto row = std::make_shared<Row>();
    if (!prepare(layer, row, curIndex)) {
        finish(layer, false);
        return;
    }
    row->handle = env_.handles ? env_.handles->get() : 0;
    eng::LayoutLoad load = createWidget(ctx.layouts, leftPlace(row->place) ? "dialogLeft" : "dialogRight", 1,
                                        ctx.director.getVisibleSize());
    if (!load) {
        ctx.error(fmt::format("story {}: its row layout cannot be loaded ({})", layer->storyId, load.error));
        finish(layer, false);
        return;
    }
    const DefineSize usable = ctx.define.adaptSize;
    load.root->setAnchorPoint({0, 0});
    load.root->setPosition(0, 0);
    load.root->setContentSize({static_cast<float>(usable.width), static_cast<float>(usable.height)});
    iterChild(row->children, *load.root, ctx.bindEnv());
    // Set before addChild, since buildRow runs on the row's Enter event and gives up when node is
    // empty.
    row->node = load.root;

    std::weak_ptr<Row> weak = row;
    std::shared_ptr<bool> alive = alive_;
    row->listener = eng::TouchListener::create();
    row->listener->setSwallowTouches(true);
    row->listener->onTouchBegan = [](const eng::Touch&) { return true; };
    // The tap goes to the layer's current row, not to the owner of this listener: earlier rows
    // stay on the layer at full-screen size, and a reused node may be older than its neighbours.
    row->listener->onTouchEnded = [this, weak, alive](const eng::Touch&) {
        if (!*alive) return;
        auto r = weak.lock();
        auto l = r ? r->layer.lock() : nullptr;
        if (l)
            if (auto current = l->current.lock()) advance(current);
    };
    load.root->addEventListener(row->listener);
    allPanelMgr* all = env_.all;
    handleMgr* handles = env_.handles;
    // The node owns its Row through this capture, while Row::node is weak, so there is no cycle.
    // Enter lists the panel and fills the row; Exit takes back the listing, the listener and the
    // handle.
    load.root->setNodeEventHandler([this, row, all, handles, alive](eng::Node& n, eng::NodeEvent e) {
        if (e == eng::NodeEvent::Enter && !row->registered) {
            row->registered = true;
            if (all) all->push(fmt::format("showDialogTips{}", row->handle), n.shared_from_this(), {}, false);
            buildRow(row);
        } else if (e == eng::NodeEvent::Exit && row->registered) {
            row->registered = false;
            if (row->listener) n.removeEventListener(row->listener.get());
            if (all) all->pop(fmt::format("showDialogTips{}", row->handle), &n);
            if (handles && *alive) handles->del(row->handle);
        }
    });
    shadow->addChild(load.root);
}

// Fills the node from the current record, on Enter and again when advance reuses it. It must
// therefore replace, not add: the old _richText is removed, while a nodeSpine already there is
// kept.
void StoryDialog::buildRow(const std::shared_ptr<Row>& row) {
    PanelContext& ctx = env_.ctx;
    eng::NodePtr node = row->node.lock();
    auto layer = row->layer.lock();
    if (!node || !layer || !row->record) return;
    const BoundChildren& c = row->children;
    const auto& rec = *row->record;
    if (eng::Node* frame = c.get("pnl100")) {
        const bool top = topPlace(row->place);
        frame->setAnchorPoint({0, top ? 1.0f : 0.0f});
        frame->setPosition(0, top ? static_cast<float>(ctx.define.adaptSize.height) : 0);
    }
    if (auto* name = dynamic_cast<eng::Text*>(c.get("lblHeroName"))) name->setString(row->speaker);
    auto* content = dynamic_cast<eng::Text*>(c.get("lblContent"));
    if (content) content->setString("");
    eng::Node* bg1 = c.get("imgBg1");
    eng::Node* bg2 = c.get("imgBg2");
    if (bg1) {
        // LineColor 1 shows the first background, 3 shows it greyed and 2 shows the second; any
        // other value shows neither.
        bg1->setVisible(rec.LineColor == 1 || rec.LineColor == 3);
        if (ctx.cells)
            ctx.cells->colors().turnGray(*bg1, rec.LineColor == 3);
        else
            bg1->setGreyTree(rec.LineColor == 3);
    }
    if (bg2) bg2->setVisible(rec.LineColor == 2);
    node->setLocalZOrder(static_cast<int>(row->index));
    node->setName(std::to_string(row->rowId));

    eng::Node* holder = c.get("nodeSpineParent");
    if (holder && !holder->getChildByName("nodeSpine") && ctx.skeletons) {
        int64_t figure = storyFigure(rec);
        // The player's figure is found from avatar to hero, to the hero's active skill, to its
        // Comic. A missing link or a Comic of 0 leaves the default figure.
        if (rec.Name == PlayerNameLanCode) {
            figure = kStoryDefaultFigure;
            const int64_t avatar = getUserAvatar(ctx.data);
            const int64_t hero = ctx.rules && avatar ? getRandomHeroGidByCode(*ctx.rules, avatar) : 0;
            const auto* heroRow = hero && ctx.cfg ? ctx.cfg->get_t_kd_cfg_hero_by(hero) : nullptr;
            const auto* skill = heroRow ? ctx.cfg->get_t_kd_cfg_skill_by(heroRow->SkillActive) : nullptr;
            if (skill && skill->Comic) figure = skill->Comic;
        }
        auto spine = createSpineByFormat(*ctx.skeletons,
                                         fmt::format("spine:fight.{}:{}:1", figure, rec.Animation), ctx.log);
        if (spine) {
            spine->setPosition(holder->getContentSize().width / 2, -100);
            // Face 0 gives scale 1 on the left and is mirrored on the right; any other Face does
            // the reverse, so Face 1 at place 12 gives 1.
            const float x = rec.Face == 0 ? 1.0f : -1.0f;
            spine->setScaleX(leftPlace(row->place) ? x : -x);
            holder->addChild(spine, 0, "nodeSpine");
        }
    }
    // Darkens each figure but this row's to about half. Node names are row ids, so the name has to
    // be set before this loop.
    if (eng::NodePtr shadow = layer->shadow.lock())
        for (const eng::NodePtr& other : shadow->getChildren())
            if (eng::Node* h = other->findChildByName("nodeSpineParent"))
                h->setColor(other->getName() == std::to_string(row->rowId) ? eng::Color3B{255, 255, 255}
                                                                           : eng::Color3B{127, 127, 127});

    if (content) {
        content->setVisible(false);
        if (eng::Node* parent = content->getParent()) {
            if (eng::Node* old = parent->getChildByName("_richText")) old->removeFromParent();
            auto rich =
                RichTextEx::create(ctx.ui, RichTextEx::Record{.size = {kTextWidth, 0}, .space = kLineSpace});
            rich->setAnchorPoint({0, 1});
            rich->addMany(row->runs, true);
            rich->setPosition(content->getPosition());
            parent->addChild(rich, 0, "_richText");
            if (auto* scroll = dynamic_cast<eng::ScrollView*>(c.get("pnlScrollView"))) {
                const eng::Size text = rich->getVirtualRendererSize();
                const float boxH = scroll->getContentSize().height;
                scroll->setInnerContainerSize({scroll->getContentSize().width, std::max(text.height, boxH)});
                scroll->setScrollBarEnabled(false);
                // The view takes no touches: a tap has to reach the row's listener, and advance
                // does the scrolling.
                scroll->setTouchEnabled(false);
                if (parent == scroll->getInnerContainer() || parent == scroll)
                    rich->setPosition(content->getPositionX(), std::max(text.height, boxH));
                // Starts at the first lines: text 250 high in a box of 100 gives -150, while text
                // of 60 gives 40, held to 0. advance takes a negative offset to mean text still
                // unread.
                const float y = boxH - text.height;
                scroll->setInnerContainerPosition({0, y > 0 ? 0 : y});
            }
        }
    }
    if (row->wantsSlide)
        slideIn(row);
    else
        fadeIn(row);
}

// Hides the box, waits for Sleep, moves the figure in, then starts fadeIn. sliding covers the wait
// too, so a tap cannot cut it short. Without a hero panel the fade starts at once.
void StoryDialog::slideIn(const std::shared_ptr<Row>& row) {
    row->sliding = true;
    eng::Node* dialog = row->children.get("pnlDialog");
    eng::Node* hero = row->children.get("pnlHero");
    if (dialog) dialog->setVisible(false);
    std::weak_ptr<Row> weak = row;
    auto done = [this, weak, alive = alive_] {
        if (!*alive) return;
        if (auto r = weak.lock()) {
            r->sliding = false;
            fadeIn(r);
        }
    };
    if (!hero) {
        done();
        return;
    }
    const bool left = leftPlace(row->place);
    // Both sides travel 750: the left from -750 to 0, the right from 1470 back to 720.
    hero->setPositionX(left ? -kRowSlide : 720 + kRowSlide);
    const float sleep = static_cast<float>(row->record ? row->record->Sleep : 0);
    hero->runAction(
        eng::Sequence::create({eng::Delay::create(std::max(0.0f, sleep)),
                               eng::MoveBy::create(kRowSlideSeconds, {left ? kRowSlide : -kRowSlide, 0}),
                               eng::CallFunc::create(done)}));
}

void StoryDialog::fadeIn(const std::shared_ptr<Row>& row) {
    row->fading = true;
    eng::Node* dialog = row->children.get("pnlDialog");
    std::weak_ptr<Row> weak = row;
    auto done = [weak] {
        if (auto r = weak.lock()) r->fading = false;
    };
    if (!dialog) {
        done();
        return;
    }
    dialog->setVisible(true);
    dialog->setCascadeOpacityEnabled(true);
    dialog->setOpacity(0);
    // closeBox leaves a reused box at vertical scale 0; without this reset it would fade in flat
    // and unseen.
    dialog->setScale(1);
    dialog->runAction(
        eng::Sequence::create({eng::FadeIn::create(kRowFadeSeconds), eng::CallFunc::create(done)}));
}

// Folds the box to zero height, then runs the given step; the figure stays. closing is set first,
// so a second tap during the fold cannot start another close and skip a row.
void StoryDialog::closeBox(const std::shared_ptr<Row>& row, std::function<void()> then) {
    row->closing = true;
    eng::Node* dialog = row->children.get("pnlDialog");
    std::weak_ptr<Row> weak = row;
    PanelContext& ctx = env_.ctx;
    auto done = [weak, then = std::move(then), &ctx, alive = alive_] {
        if (!*alive) return;
        auto keep = weak.lock();
        // Dropped before then(), because then() may register the next row's handler under the same
        // key.
        if (ctx.keys) ctx.keys->del(kBackKey);
        then();
        if (keep) keep->closing = false;
    };
    if (!dialog) {
        done();
        return;
    }
    dialog->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kRowCloseSeconds, 1, 0), eng::CallFunc::create(done)}));
}

// One tap does one thing: nothing during an animation, one page of scrolling while text is left,
// or the close that leads to the next row or the end.
void StoryDialog::advance(const std::shared_ptr<Row>& row) {
    if (row->sliding || row->fading || row->closing) return;
    auto layer = row->layer.lock();
    if (!layer || layer->done) return;
    if (auto* scroll = dynamic_cast<eng::ScrollView*>(row->children.get("pnlScrollView"))) {
        const eng::Vec2 inner = scroll->getInnerContainerPosition();
        if (inner.y < 0) {
            const float boxH = scroll->getContentSize().height;
            // Moves on by one box height and stops at 0: with a box of 100, -150 becomes -50, then
            // 0, and the tap after that closes the box.
            scroll->setInnerContainerPosition({inner.x, std::min(0.0f, inner.y + boxH)});
            return;
        }
    }
    // Only this branch marks the story played. With rows 1, 2 and 4, last is 4, so going on from 2
    // finds no row 3 and ends the story unplayed.
    if (row->index >= layer->last) {
        closeBox(row, [this, layer] { finish(layer, true); });
        return;
    }
    closeBox(row, [this, layer, row] {
        const int64_t next = row->index + 1;
        const auto it = layer->rows->find(next);
        const auto* rec = it != layer->rows->end() && env_.ctx.cfg
                              ? env_.ctx.cfg->get_t_kd_cfg_story_line_by(it->second)
                              : nullptr;
        if (!rec) {
            finish(layer, false);
            return;
        }
        const std::string speaker =
            rec->Name == PlayerNameLanCode
                ? getUserName(env_.ctx.data, [this](std::string_view s) { return env_.ctx.lan(s); })
                : env_.ctx.text.lan(rec->Name);
        // Reuse needs the same speaker text at the same place. The node then stays in the scene
        // and gets no new Enter event, so buildRow is called directly.
        const auto held = layer->places.find(rec->LinePos);
        if (held != layer->places.end() && held->second.speaker == speaker && held->second.row) {
            std::shared_ptr<Row> reused = held->second.row;
            if (!prepare(layer, reused, next)) {
                finish(layer, false);
                return;
            }
            buildRow(reused);
            return;
        }
        showDialogTips(layer, next);
    });
}

}  // namespace zq
