/*
 * Turns a tutorial step into the nodes the overlay should highlight, with their picture and size.
 * A fixed table maps line and step to a panel and a way to reach the control inside it;
 * getTargetNode looks up the row, takes the open panel, reaches the node, scrolls it into view and
 * accepts it only if a player could tap it. Grid items and some scales come from the panel itself
 * through GuideTargetSource. The small queries about a step's panel and control read the same
 * table without needing an open panel.
 */
#include "game/tutorial/GuideTargets.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollView2D.h"
#include "engine/ui/Widget.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/guideLayer.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResPaths.h"

namespace zq {
namespace {

// How a row reaches its node: a path of named children, or a published grid item.
enum class Reach { Path, Grid1, Grid2, Card };

// A row without a HoleSize leaves the target's size at its default, so the size is given only
// where the row has to set it.
struct HoleSize {
    float w = 0, h = 0;
    std::string_view scale = {};  // the published scale both sides are multiplied by; empty: none
};

// The text fields are views of string literals, so the copies that findRow returns stay valid. The
// rows below are filled by position, so a new field belongs at the end with a default value.
struct TargetRow {
    int64_t line;
    int64_t step;
    std::string_view panel;
    Reach reach;
    std::array<std::string_view, 4> path;  // Path: the named children in order; Grid2: path[0] the item
    std::string_view image;
    std::optional<HoleSize> size = std::nullopt;
    std::string_view second = {};  // the second target's child (same image and size)
    // Controls that stand in for the target when it cannot be tapped (one of several shown in turn).
    std::array<std::string_view, 2> alternates = {};
};

// The empty names after the first end the walk, so the path has a single child to find.
constexpr std::array<std::string_view, 4> one(std::string_view a) {
    return {a, {}, {}, {}};
}
// A page's own copy of the bottom bar: every page carrying one names it the same way.
constexpr std::array<std::string_view, 4> tab(std::string_view t) {
    return {"nodeBottom", "pnlSpecialBotton_b", t, {}};
}

constexpr int64_t kFirst = GUIDE_LINE_FIRST_BATTLE_1, kSecond = GUIDE_LINE_SECOND_BATTLE_1,
                  kThird = GUIDE_LINE_THIRD_BATTLE_1, kHero = GUIDE_LINE_HERO_1;
// The base size is 116.9 by 116.2; if the panel reports 0.5 for "s2", the hole becomes 58.45 by
// 58.1.
constexpr HoleSize kTeamGrid{167 * 0.7f, 166 * 0.7f, "s2"};
constexpr HoleSize kTeamSlot{140, 195, "s1"};

// A line and step should appear once, since findRow takes the first match. A Grid2 row must name
// an item ending in a single digit, because that digit becomes the item's number. An empty path is
// for Grid1 rows, whose item the panel supplies.
const TargetRow kRows[] = {
    {kFirst, 2, "street2", Reach::Path, one("attack"), "Btn01Green"},
    {kFirst, 4, "battleTeamSet", Reach::Grid2, one("item1"), "BlackBlock", kTeamGrid},
    {kFirst, 5, "battleTeamSet", Reach::Grid2, one("item2"), "BlackBlock", kTeamGrid},
    {kFirst, 6, "battleTeamSet", Reach::Path, one("btnBattle"), "Btn01Red"},
    {kSecond, 2, "street2", Reach::Path, one("attack"), "Btn01Green"},
    {kSecond, 3, "battleTeamSet", Reach::Grid2, one("item1"), "BlackBlock", kTeamGrid},
    {kSecond, 5, "battleTeamSet", Reach::Path, one("team3"), "BlackBlock", kTeamSlot, "team4"},
    {kSecond, 6, "battleTeamSet", Reach::Path, one("btnBattle"), "Btn01Red"},
    {kThird, 1, "street2", Reach::Path, one("attack"), "Btn01Green"},
    {kThird, 2, "blockBattleRpg", Reach::Path, one("btnBattle"), "Btn01Red"},
    {kThird, 3, "battleTeamSet", Reach::Path, one("btnBattle"), "Btn01Red"},
    {kHero, 2, "street2", Reach::Path, tab("ckMenu5_b"), "MenuHero"},
    {kHero, 3, "heroList", Reach::Grid1, {}, "BlackBlock", HoleSize{185 * 0.95f, 242 * 0.95f}},
    {kHero, 5, "heroInfo", Reach::Path, one("btnLevelUp"), "Btn01Yellow"},
    {kHero, 6, "heroInfo", Reach::Path, one("btnEquipAction02"), "Btn02Purple"},
    {kHero, 8, "heroInfo", Reach::Path, one("btnClose"), "Back"},
    {kHero, 9, "heroList", Reach::Path, tab("ckMenu3_b"), "MenuCheckPoint"},
    {GUIDE_LINE_SOFT_BATTLE,
     1,
     "city_main",
     Reach::Path,
     {"nodeBottom", "nodeBtmBg", "nodeMenuManor", {}},
     "MenuManor"},
    {GUIDE_LINE_SOFT_BATTLE, 2, "street2", Reach::Path, one("attack"), "Btn01Red"},
    {GUIDE_LINE_TRIGGER_SUMMON, 2, "street2", Reach::Path, tab("ckMenu1_b"), "MenuCity"},
    {GUIDE_LINE_TRIGGER_SUMMON, 5, "summon2", Reach::Path, one("btnOne"), "Btn01Green"},
    {GUIDE_LINE_TRIGGER_SUMMON,
     6,
     "summonResult2",
     Reach::Card,
     {"pnlCard", "item1", {}, {}},
     "CardBack2",
     HoleSize{278, 418, "guide_s1"}},
    {GUIDE_LINE_TRIGGER_PILLAGE, 4, "menuLayer2", Reach::Path, one("imgContent1"), "ArenaHd05"},
    {GUIDE_LINE_TRIGGER_TOWER, 4, "menuLayer2", Reach::Path, one("imgContent2"), "ArenaHd03"},
    {GUIDE_LINE_TRIGGER_TOWER, 6, "tower", Reach::Path, one("btnBattle"), "Btn01Red"},
    {GUIDE_LINE_TRIGGER_ARENA, 4, "menuLayer1", Reach::Path, one("imgContent1"), "ArenaHd01"},
    {GUIDE_LINE_TRIGGER_ARENA, 6, "arena", Reach::Path, one("btnAttack"), "Btn01Red"},
    {GUIDE_LINE_TRIGGER_DISPATCH, 4, "menuLayer2", Reach::Path, one("imgContent3"), "ArenaHd04"},
    {GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL, 4, "menuLayer3", Reach::Path, one("imgContent1"), "ArenaHd06"},
    {GUIDE_LINE_TRIGGER_TURNTABLE_HARD, 4, "menuLayer3", Reach::Path, one("imgContent2"), "ArenaHd07"},
    {GUIDE_LINE_TRIGGER_HERO_DECOMPOSE, 2, "decompose", Reach::Path, one("btmM2"), "btmM2"},
    // The battle shows one speed button, the current speed's: a player already at x2 sees "speed2".
    {GUIDE_LINE_TRIGGER_BATTLE_SEED,
     2,
     "battle",
     Reach::Path,
     one("speed"),
     "speed1",
     std::nullopt,
     {},
     {"speed2", "speed4"}},
    {GUIDE_LINE_TRIGGER_HERO_JIYINBUZU, 2, "heroInfo", Reach::Path, one("btnClose"), "Back"},
    {GUIDE_LINE_TRIGGER_HERO_JIYINBUZU, 3, "heroList", Reach::Path, tab("ckMenu1_b"), "MenuCity"},
    {GUIDE_LINE_TRIGGER_HERO_JIYINBUZU, 5, "menuLayer2", Reach::Path, one("imgContent2"), "ArenaHd03"},
    {GUIDE_LINE_TRIGGER_HERO_JIYINBUZU, 6, "tower", Reach::Path, one("btnBattle"), "Btn01Red"},
    {GUIDE_LINE_TRIGGER_HERO_MEIJINBUZU, 2, "heroInfo", Reach::Path, one("btnClose"), "Back"},
    {GUIDE_LINE_TRIGGER_HERO_MEIJINBUZU, 3, "heroList", Reach::Path, tab("ckMenu4_b"), "MenuPackage"},
    {GUIDE_LINE_TRIGGER_HERO_MEIJINBUZU,
     4,
     "package",
     Reach::Grid1,
     {},
     "BlackBlock",
     HoleSize{kBagGoldHighlightWidth, kBagGoldHighlightHeight}},
    {GUIDE_LINE_TRIGGER_HERO_TRY_TEST, 2, "heroInfo", Reach::Path, one("btnTest"), "btnTest"},
    {GUIDE_LINE_TRIGGER_BATTLE_FAIL_VIDEO, 2, "blockBattleRpg", Reach::Path, one("btnVideo"), "btnVideo"},
    {GUIDE_LINE_TRIGGER_SLG_BATTLE_DEFEAT,
     3,
     "street2",
     Reach::Path,
     {"nodeTop", "nodeTopBg", "nodeBack", {}},
     "Back"},
};

// The eleven trigger lines that begin by sending the player from the campaign map to the city.
constexpr int64_t kCityLeads[] = {
    GUIDE_LINE_TRIGGER_PILLAGE,         GUIDE_LINE_TRIGGER_TOWER, GUIDE_LINE_TRIGGER_UINON,
    GUIDE_LINE_TRIGGER_ARENA,           GUIDE_LINE_TRIGGER_CAMP,  GUIDE_LINE_TRIGGER_DISPATCH,
    GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL, GUIDE_LINE_TRIGGER_RANK,  GUIDE_LINE_TRIGGER_TRAIN,
    GUIDE_LINE_TRIGGER_TURNTABLE_HARD};

// The table wins over the shared city lead, so a line in kCityLeads can still get its own step 1
// by adding a row for it.
std::optional<TargetRow> findRow(int64_t line, int64_t step) {
    for (const TargetRow& r : kRows)
        if (r.line == line && r.step == step) return r;
    if (step == 1)
        for (int64_t lead : kCityLeads)
            if (lead == line) return TargetRow{line, 1, "street2", Reach::Path, tab("ckMenu1_b"), "MenuCity"};
    return std::nullopt;
}

// Follows the names one level at a time and stops at the first empty one. findChildByName is asked
// only when getChildByName finds nothing, so a direct child wins over any other node of the same
// name. A name found by neither makes the result null.
eng::Node* walk(eng::Node* from, std::span<const std::string_view> path) {
    eng::Node* node = from;
    for (std::string_view name : path) {
        if (name.empty() || !node) break;
        eng::Node* next = node->getChildByName(name);
        node = next ? next : node->findChildByName(name);
    }
    return node;
}

// The centre is taken as a point in the parent's space, so the parent does the conversion. A node
// without a parent is its own root and its centre is used as it is.
eng::Vec2 worldCentre(const eng::Node& node) {
    const eng::Node* parent = node.getParent();
    return parent ? parent->convertToWorldSpace(getCentrePos(node)) : getCentrePos(node);
}

// The node's centre in world space lies inside the tree's root (the scene), when the root has a size.
bool onScreen(const eng::Node& node) {
    const eng::Node* top = &node;
    while (top->getParent()) top = top->getParent();
    // A root without a size gives nothing to compare with, so the node counts as on screen rather
    // than being refused.
    const eng::Size area = top->getContentSize();
    if (area.width <= 0 || area.height <= 0) return true;
    return eng::Rect(0, 0, area.width, area.height).containsPoint(worldCentre(node));
}

// bringGuideTargetIntoView relies on a list being one of these two classes: what is not a
// ScrollView is used there as a ScrollView2D without a further test. A third class added here
// needs its own branch there, or that pointer would be null.
bool isList(const eng::Node& node) {
    return dynamic_cast<const eng::ScrollView*>(&node) || dynamic_cast<const eng::ScrollView2D*>(&node);
}

bool inView(const eng::Node& list, eng::Vec2 world) {
    // The point is moved into the list's own space so that it can be compared with the list's
    // size; a point exactly on the edge counts as visible.
    const eng::Vec2 local = list.convertToNodeSpace(world);
    const eng::Size view = list.getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= view.width && local.y <= view.height;
}

// A list shows, and takes touches for, only what lies in its view: the centre must lie in the view of
// every list that holds the node.
bool inEveryListView(const eng::Node& node) {
    const eng::Vec2 centre = worldCentre(node);
    for (const eng::Node* p = node.getParent(); p; p = p->getParent())
        if (isList(*p) && !inView(*p, centre)) return false;
    return true;
}

}  // namespace

// Walks outward from the innermost list, because scrolling an inner list moves the node and so
// changes what the outer ones must do. The centre is therefore computed anew for each list. A list
// that already shows the centre is left where it is, and null is accepted.
void bringGuideTargetIntoView(eng::Node* node) {
    if (!node) return;
    for (eng::Node* p = node->getParent(); p; p = p->getParent()) {
        if (!isList(*p) || inView(*p, worldCentre(*node))) continue;
        auto* flat = dynamic_cast<eng::ScrollView*>(p);
        auto* table = dynamic_cast<eng::ScrollView2D*>(p);
        const eng::ScrollDirection dir = flat ? flat->getDirection() : table->getDirection();
        const bool across = dir == eng::ScrollDirection::Horizontal || dir == eng::ScrollDirection::Both;
        const bool down = dir == eng::ScrollDirection::Vertical || dir == eng::ScrollDirection::Both;
        // Scrolled so the centre stands in the middle of the view, as far as the content reaches.
        const eng::Vec2 local = p->convertToNodeSpace(worldCentre(*node));
        const eng::Size view = p->getContentSize();
        // An axis the list does not scroll on gets no shift. With a view 400 wide and the centre
        // at 700, the shift is 200 - 700 = -500.
        const eng::Vec2 by{across ? view.width / 2 - local.x : 0, down ? view.height / 2 - local.y : 0};
        if (flat) {
            const eng::Size inner = flat->getInnerContainerSize();
            eng::Vec2 at = flat->getInnerContainerPosition() + by;
            // The inner container may sit between view minus content and 0. For a view of 400 and
            // content of 800 the limit is -400, so a wanted -500 stops there. Content smaller than
            // the view would make the limit positive; the min turns it into 0, which also keeps
            // the bounds in the order std::clamp requires.
            at.x = std::clamp(at.x, std::min(0.f, view.width - inner.width), 0.f);
            at.y = std::clamp(at.y, std::min(0.f, view.height - inner.height), 0.f);
            flat->setInnerContainerPosition(at);
        } else {
            const eng::Vec2 lo = table->minContainerOffset(), hi = table->maxContainerOffset();
            eng::Vec2 at = table->getContentOffset() + by;
            // The two offsets are sorted for each axis because std::clamp is undefined when its
            // lower bound exceeds the upper one.
            at.x = std::clamp(at.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
            at.y = std::clamp(at.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
            table->setContentOffset(at);
        }
    }
}

// The test for whether a player could tap the node now: visible with its parents, centre on screen
// and inside the lists around it. A widget must also be enabled and bright; a node that is not a
// widget has no such state and passes. Call it after scrolling, since a target outside its list's
// view is refused.
bool guideTargetUsable(const eng::Node* node) {
    if (!node || !node->isVisibleInTree() || !onScreen(*node) || !inEveryListView(*node)) return false;
    const auto* widget = dynamic_cast<const eng::Widget*>(node);
    return !widget || (widget->isEnabled() && widget->isBright());
}

bool hasGuideTargetRow(int64_t guideLineId, int64_t lineOrder) {
    return findRow(guideLineId, lineOrder).has_value();
}

std::string guideTargetPanel(int64_t guideLineId, int64_t lineOrder) {
    const std::optional<TargetRow> row = findRow(guideLineId, lineOrder);
    return row ? std::string(row->panel) : std::string();
}

// The last name on the path is the control itself: the ckMenu5_b tab for step 2 of the hero line,
// "item1" for a Grid2 row. Grid1 rows have no path and answer "item". A step without a row gives
// an empty string.
std::string guideTargetControl(int64_t guideLineId, int64_t lineOrder) {
    const std::optional<TargetRow> row = findRow(guideLineId, lineOrder);
    if (!row) return {};
    if (row->reach == Reach::Grid1) return "item";
    std::string_view last;
    for (std::string_view name : row->path)
        if (!name.empty()) last = name;
    return std::string(last);
}

// Answers nothing when the step has no row, its panel is not open or no usable node is found;
// otherwise the list holds one or two targets. Although the panels come in as const, the call can
// scroll lists inside them.
std::optional<std::vector<GuideTarget>> getTargetNode(const pnlMgr& panels, int64_t guideLineId,
                                                      int64_t lineOrder, const LogHook& log) {
    const std::optional<TargetRow> row = findRow(guideLineId, lineOrder);
    if (!row) {
        // Logged only at debug level, unlike the failures below, where a row exists but its target
        // cannot be reached.
        log(LogHook::Level::Debug,
            fmt::format("guide: no target for step {} of line {}", lineOrder, guideLineId));
        return std::nullopt;
    }
    Panel* panel = panels.get(row->panel);
    eng::Node* root = panel ? panel->root() : nullptr;
    if (!root) {
        log(LogHook::Level::Warn, fmt::format("guide: step {} of line {} points into {}, which is not open",
                                              lineOrder, guideLineId, row->panel));
        return std::nullopt;
    }
    // Null when the panel does not publish grid items or scales. Grid rows then find no node,
    // while path rows still work with a scale of 1.
    const auto* source = dynamic_cast<const GuideTargetSource*>(panel);
    eng::Node* node = nullptr;
    switch (row->reach) {
        case Reach::Path:
        case Reach::Card:
            node = walk(root, row->path);
            break;
        case Reach::Grid1:
            node = source ? source->guideGridItem(1, 0) : nullptr;
            break;
        case Reach::Grid2:
            // The item number is the last character of the name: "item2" asks the panel for item 2
            // of grid 2.
            node = source ? source->guideGridItem(2, row->path[0].back() - '0') : nullptr;
            break;
    }
    // Scrolling has to come before the usability tests, which would refuse a control that merely
    // lies outside its list's view.
    bringGuideTargetIntoView(node);
    if (node && !guideTargetUsable(node) && row->reach == Reach::Path)
        for (std::string_view alternate : row->alternates) {
            if (alternate.empty()) break;
            eng::Node* other = walk(root, std::array{alternate});
            bringGuideTargetIntoView(other);
            if (guideTargetUsable(other)) {
                node = other;
                break;
            }
        }
    // A forced step waiting on a control nobody can tap would hold the game: no target at all is better.
    if (!guideTargetUsable(node)) {
        log(LogHook::Level::Warn, fmt::format("guide: step {} of line {} finds no usable target in {}",
                                              lineOrder, guideLineId, row->panel));
        return std::nullopt;
    }
    const std::optional<PicPath> pic = getResPathInfo(row->image);
    // Used for the first and the second target alike, so both get the same picture and hole size.
    // An image without path information leaves the file name empty and the load type 0.
    auto entry = [&](eng::Node* target) {
        GuideTarget t{.targetNode = target,
                      .filename = pic ? pic->path : std::string(),
                      .loadType = pic ? pic->loadType : 0};
        if (row->size) {
            const float scale =
                row->size->scale.empty() || !source ? 1 : source->guideScale(row->size->scale);
            t.size = eng::Size{row->size->w * scale, row->size->h * scale};
        }
        return t;
    };
    std::vector<GuideTarget> out{entry(node)};
    // Step 5 of the second battle line highlights team3 and team4 together. If the second child is
    // not found, the first target is still returned alone.
    if (!row->second.empty())
        if (eng::Node* second = walk(root, std::array{row->second})) out.push_back(entry(second));
    return out;
}

// Row 2 and column 3 give the child "item3" of the node stored under 2. The result is null when
// the row is absent, its node is null or it has no such child.
eng::Node* bagGoldCellTarget(const std::map<int64_t, eng::Node*>& rows, int64_t row, int64_t column) {
    const auto it = rows.find(row);
    if (it == rows.end() || !it->second) return nullptr;
    return it->second->getChildByName("item" + std::to_string(column));
}

}  // namespace zq
