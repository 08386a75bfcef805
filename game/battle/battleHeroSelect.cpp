// battleHeroSelect: puts one own hero into one position of a soldier-battle line-up, {selectedList
// (position -> {seqno}), selectedIndex, callback}. It shows the hero of the edited position with its soldier
// rows, a grid of the own heroes by camp, and under a tapped hero a details row comparing its soldier rows
// and offering to put it in. The line-up is changed in place and handed back through the callback when the
// picker closes by its own controls (close, shade, back key, take-off, replace); the key
// "battleHeroSelect_close" closes without it.

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/FormationRules.h"
#include "game/core/AppUserDefault.h"
#include "game/core/keys/BattleKeys.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroSort.h"
#include "game/ui/CellPrototype.h"
#include "game/ui/FactionTabs.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PicLoad.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/Tabs.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {
namespace {

// Both sortType() and chooseSort() use this key, so the stored choice is read back the next time
// reset() runs. It holds the number of a SortType.
constexpr std::string_view kSortKey = "redayWarShowSortType";
// Heights of the two row types: 127.5 for a row of heroes and 330 for the details row.
// refreshTableView1 adds them up for the scroll maths, so they must match what the rows really
// draw.
constexpr float kHeroRow = 510.0f / 4;
constexpr float kTipsRow = 310 + 20;
// Used both as the height of the view and as the lower limit of the scroll offset, so the two
// cannot drift apart.
constexpr float kListHeight = 437;
constexpr float kRowWidth = 645;
constexpr int kPerRow = 5;

// One hero of the grid. numEnough1 is 1 for a hero that may still be placed and 0 for one standing
// at another position. reset() sets it per opening; the sorted rows start with 1.
struct PickRow {
    int64_t seqno = 0, gid = 0, level = 0, force = 0, star = 0, order = 0, numEnough1 = 1, power = 0;
};

// Every own hero with a table row in the sort's order, every one counted as free to join. A stable
// partition by the free ones then gives what the sort with the placement key first gives.
std::vector<PickRow> sortedPickRows(const RuleContext& rules, SortType sort) {
    // The sort works on HeroListRow, which is filled here without a gid, so the full rows wait in
    // a map by seqno and are picked up again in sorted order.
    std::vector<HeroListRow> rows;
    std::map<int64_t, PickRow> bySeqno;
    forEachHero(rules.store, [&](const HeroView& h) {
        const auto* row = rules.cfg.get_t_kd_cfg_hero_by(h.gid());
        // A hero whose gid has no table row is left out of the picker, since force, star and order
        // come from that row.
        if (!row) return;
        const PickRow r{.seqno = h.seqno(),
                        .gid = h.gid(),
                        .level = h.level(),
                        .force = row->Force,
                        .star = row->Star,
                        .order = row->Order,
                        .numEnough1 = 1,
                        .power = h.hero_power()};
        bySeqno[r.seqno] = r;
        rows.push_back({.seqno = r.seqno,
                        .level = r.level,
                        .star = r.star,
                        .force = r.force,
                        .order = r.order,
                        .numEnough1 = r.numEnough1,
                        .power = r.power});
    });
    sortHeroList(rules, rows, {}, sort);
    std::vector<PickRow> out;
    out.reserve(rows.size());
    // The lookup always hits, because each sorted row was put into the map under the same seqno.
    for (const HeroListRow& r : rows) out.push_back(bySeqno[r.seqno]);
    return out;
}

// Control runs in two stages. reset() builds the sorted roster showHeroData_ for this opening, and
// refreshUI() filters it into list_ and redraws everything from there. Taps change only
// tipsIndex_, the camp, the sort or the line-up and then go through one of these stages or close
// the panel. Numbers of heroes and rows start at 1 throughout, so list_ is read at number - 1.
class battleHeroSelect final : public Panel {
public:
    using Panel::Panel;

    // Binds the nodes and builds the two fixed tables once. No line-up data is read here; that
    // happens in onEnter, when the parameters are taken.
    void init() override {
        if (auto* t = bind<eng::Text>("layerBg/title")) t->setString(ctx().lan("头目选择"));
        if (auto* b = dynamic_cast<eng::Button*>(child("btnHeroAction"))) b->setTitleText(ctx().lan("下阵"));
        if (auto* t = bind<eng::Text>("lblSort")) t->setString(ctx().lan("排序"));
        for (auto [path, text] : {std::pair{"dropRow1", "等级"}, std::pair{"dropRow2", "品阶"}})
            if (auto* b = dynamic_cast<eng::Button*>(child(path))) b->setTitleText(ctx().lan(text));
        lblHeroNum_ = bind<eng::Text>("lblHeroNum");
        btnHeroAction_ = bind<eng::Widget>("btnHeroAction");
        for (int i = 1; i <= 4; ++i)
            skills_[static_cast<size_t>(i - 1)] = bind(fmt::format("skillBag0{}", i));
        dropDown_ = bind<eng::CheckBox>("dropDown");
        dropBox_ = bind("dropBox");
        onTap("btnClose", [this] { closeWithResult(); });
        onTap("shadow", [this] { closeWithResult(); });
        onTap("btnHeroAction", [this] { takeOff(); });
        onTap("dropRow1", [this] { chooseSort(SortType::SortTypeLevel); });
        onTap("dropRow2", [this] { chooseSort(SortType::SortTypeGradation); });
        // Ticking the box only shows or hides the sort rows; the tick itself is the state that
        // refreshSortBtnShow reads.
        if (dropDown_)
            dropDown_->addEventListener([this](eng::CheckBox&, eng::CheckBoxEvent) { refreshSortBtnShow(); });
        if (eng::Node* area = child("menuArea")) {
            tabs_ = &Tabs::extend(*area);
            tabs_->init(Tabs::Settings{.onSelect = [this](int tag, const Value&) { onSelectTab(tag); },
                                       .isCanCancel = true,
                                       .sound = ctx().sound});
            nameFactionTabs(ctx(), *area);
        }
        eng::Node* head = child("nodeHead");
        headCell_ = head ? placeCell(ctx().layouts, head, "headBag01", "pnl01_headBag01") : nullptr;
        // No cell size is given because the rows differ in height; refreshTableView1 fills
        // CELL_DATA for each row. The config is kept as a member so that it can be changed before
        // a reload.
        config1_ = std::make_shared<TableViewConfig>(TableViewConfig{
            .TABLE_VIEW_WIDTH = kRowWidth, .TABLE_VIEW_HEIGHT = kListHeight, .SROLL_BAR_SIZE = 0});
        if (eng::Node* area = child("pnlTableView1"))
            tableView1_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                TableViewWithBar::Params{
                    .TableViewConfig = config1_,
                    .parent = area,
                    .refreshcell = [this](eng::TableViewCell& cell, int i) { fillRow(cell, i); },
                    .direction = eng::ScrollDirection::Vertical});
        // Soldier rows are all 40 high, so only the row count changes later. The view of 140 shows
        // three and a half of them, and the rest is reached by scrolling.
        config2_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = 490,
                                                                     .TABLE_VIEW_HEIGHT = 140,
                                                                     .CELL_WIDTH = 490,
                                                                     .CELL_HEIGHT = 40,
                                                                     .SROLL_BAR_SIZE = 0});
        if (eng::Node* area = child("pnlTableView2"))
            tableView2_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()), TableViewWithBar::Params{.TableViewConfig = config2_,
                                                               .parent = area,
                                                               .refreshcell =
                                                                   [this](eng::TableViewCell& cell, int i) {
                                                                       fillAttr(cell, i, showList2_, false);
                                                                   },
                                                               .direction = eng::ScrollDirection::Vertical});
    }

    // The line-up and the position must be read before reset(), which uses both to find the heroes
    // placed elsewhere.
    void onEnter() override {
        selectedList_ = params().getTable("selectedList");
        // Without a line-up an empty table takes its place, so every position reads as empty and
        // replace() still has something to write to.
        if (!selectedList_.isTable()) selectedList_ = Value::newTable();
        selectedIndex_ = params().getInt("selectedIndex");
        callback_ = callback("callback");
        reset();
        if (tabs_) tabs_->setTab(0, true);
        // Called directly as well, so the list is filled even when the layout has no "menuArea"
        // and there are no tabs.
        onSelectTab(0);
        // Redraws from the roster already held: showHeroData_ and its order stay as reset() left
        // them. A payload that is not a table counts as not first, which keeps the scroll
        // position.
        setHandler(keys::battleHeroSelect_refresh, [this](const Value& p) {
            refreshUI(p.isTable() && p.getBool("isFirst"));
            return Value();
        });
        setHandler(keys::battleHeroSelect_close, [this](const Value&) {
            // Emptied before closing, so the opener gets no result on this path.
            callback_ = {};
            close();
            return Value();
        });
    }

    void onReturn() override { closeWithResult(); }

    // Drops whatever the callback has captured once the panel is left.
    void onExit() override { callback_ = {}; }

private:
    const RuleContext& rules() const { return *ctx().rules; }
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }
    // Gives the seqno of the hero at a position, with 0 standing for an empty one. The callers
    // test for 0 before looking the hero up.
    int64_t seqnoAt(int64_t position) const { return selectedList_.getTable(position).getInt("seqno"); }
    // A stored number that is neither level nor gradation falls back to the default sort, and so
    // does a missing user default store.
    SortType sortType() const {
        const int64_t v = ctx().userDefault
                              ? ctx().userDefault->getIntegerForKey(kSortKey, num(SortType::SortTypeDefault))
                              : num(SortType::SortTypeDefault);
        return v == num(SortType::SortTypeLevel)       ? SortType::SortTypeLevel
               : v == num(SortType::SortTypeGradation) ? SortType::SortTypeGradation
                                                       : SortType::SortTypeDefault;
    }

    // Every own hero once per open, heroes placed at other positions last, in the stored sort's order. The
    // sorted roster is kept until the heroes are written to; the placements are this opening's own.
    void reset() {
        closeDropDown();
        // tipsIndex_ counts into list_, whose order is about to change, so an old number would
        // point at another hero.
        tipsIndex_.reset();
        showHeroData_.clear();
        if (!ctx().rules) return;
        const SortType sort = sortType();
        // The assignment copies the kept roster. The flags and the partition below therefore
        // change only this panel's copy, and the kept one stays sorted with every hero free. The
        // sort number is part of the key, so each order is kept separately.
        showHeroData_ = *rules().views.get<std::vector<PickRow>>(
            fmt::format("battle.heroSelect.{}", num(sort)), {"my_hero"},
            [&] { return sortedPickRows(rules(), sort); });
        // The other positions are read once, not once per hero.
        std::vector<int64_t> elsewhere;
        // The edited position is skipped, so its own hero keeps its place in the sort. With
        // position 2 edited and a line-up of 1 -> 11 and 2 -> 22, only seqno 11 is collected and
        // moves to the end.
        for (int64_t p = 1; p <= TeamPosMaxNum; ++p)
            if (p != selectedIndex_)
                if (const int64_t s = seqnoAt(p); s != 0) elsewhere.push_back(s);
        for (PickRow& r : showHeroData_)
            r.numEnough1 = std::find(elsewhere.begin(), elsewhere.end(), r.seqno) != elsewhere.end() ? 0 : 1;
        // Stable, so the free heroes and the placed ones each keep the sort's order among
        // themselves.
        std::stable_partition(showHeroData_.begin(), showHeroData_.end(),
                              [](const PickRow& r) { return r.numEnough1 == 1; });
    }

    // Another camp gives another list_, so the details row is closed before the refresh and the
    // list is reloaded as for a first showing.
    void onSelectTab(int tag) {
        forceType_ = factionOfTab(tag, num(ForceType::ForceTypeAll));
        tipsIndex_.reset();
        refreshUI(true);
    }

    // Rebuilds all shown data from the line-up, the roster, the camp and tipsIndex_. The lists are
    // filled before any table is reloaded, because the row callbacks read them. With isFirst false
    // the hero list keeps its scroll position.
    void refreshUI(bool isFirst) {
        if (!ctx().rules) return;
        const int64_t current = seqnoAt(selectedIndex_);
        const bool has = current != 0;
        if (btnHeroAction_) btnHeroAction_->setVisible(has);
        for (eng::Node* s : skills_)
            if (s) s->setVisible(has);
        if (headCell_ && ctx().cells)
            fillHeroHead(*ctx().cells, headCell_,
                         has ? HeadParams{.seqno = current, .isShowLevel = true, .isShowRedPoint = false}
                             : HeadParams{.gid = 0});
        // This must come before the hero list is refreshed: the details row compares the tapped
        // hero's values with showList2_.
        showList2_ = has ? soldierAttrsOf(rules(), current) : std::vector<SoldierAttr>{};
        list_.clear();
        for (const PickRow& r : showHeroData_)
            if (forceType_ == num(ForceType::ForceTypeAll) || r.force == forceType_) list_.push_back(r);
        if (lblHeroNum_) lblHeroNum_->setString(fmt::format("{}({})", ctx().lan("头目列表"), list_.size()));
        // A shorter list can leave the number past its end. Clearing it here is what keeps the
        // reads at *tipsIndex_ - 1 below, and in fillTips and replace(), within list_.
        if (tipsIndex_ && *tipsIndex_ > list_.size()) tipsIndex_.reset();
        showList3_ =
            tipsIndex_ ? soldierAttrsOf(rules(), list_[*tipsIndex_ - 1].seqno) : std::vector<SoldierAttr>{};
        refreshTableView1(isFirst);
        if (config2_ && tableView2_) {
            config2_->CELL_NUM = static_cast<int>(showList2_.size());
            tableView2_->tableView()->reloadData();
        }
        refreshSortBtnShow();
    }

    // Rows: one hero row per five heroes, the details row right after the row of the tapped hero.
    int heroRows() const { return static_cast<int>((list_.size() + kPerRow - 1) / kPerRow); }
    // The row number of the details row, or nothing when it is closed. Hero 7 stands in hero row 6
    // / 5 + 1 = 2, so its details come in row 3.
    std::optional<int> tipsRow() const {
        if (!tipsIndex_) return std::nullopt;
        return static_cast<int>((*tipsIndex_ - 1) / kPerRow) + 2;
    }

    void refreshTableView1(bool isFirst) {
        if (!config1_ || !tableView1_) return;
        AnimatedTableView* view = tableView1_->tableView();
        // With 11 heroes there are (11 + 4) / 5 = 3 hero rows, and a fourth row while the details
        // are open.
        const int rows = heroRows() + (tipsRow() ? 1 : 0);
        config1_->CELL_DATA.clear();
        float content = 0;
        for (int n = 1; n <= rows; ++n) {
            // An empty tipsRow() equals no number, so every row then gets the hero height.
            const float h = tipsRow() == n ? kTipsRow : kHeroRow;
            config1_->CELL_DATA.push_back({kRowWidth, h});
            content += h;
        }
        config1_->CELL_NUM = rows;
        config1_->ALL_CELL_HEIGHT = content;
        // There is no earlier position to keep, so only the content height is remembered for the
        // next refresh.
        if (isFirst) {
            view->reloadData();
            contentHeight_ = content;
            return;
        }
        // Keep the distance from the top; a details row that would end below the view ends at its bottom.
        float offset = view->getContentOffset().y - (content - contentHeight_);
        // Offset 0 shows the bottom of the content and negative values show what lies higher. Five
        // hero rows are 637.5 high, so their top is at 437 - 637.5 = -200.5. Opening details adds
        // 330 and moves this to -530.5, still the top. With the details in row 2, four rows or 510
        // lie below it, so the offset is raised to -510 and the details row ends at the bottom
        // edge.
        if (const auto row = tipsRow()) {
            float below = 0;
            for (int n = *row + 1; n <= rows; ++n)
                below += config1_->CELL_DATA[static_cast<size_t>(n - 1)].height;
            if (offset < -below) offset = -below;
        }
        // Capped at 0 for content shorter than the view: 255 high would give 182, and the clamp
        // needs a lower limit that is not above its upper one.
        const float low = std::min(0.0f, kListHeight - content);
        offset = std::clamp(offset, low, 0.0f);
        view->reloadData();
        // Set after the reload, from a value worked out before it, so the reload does not decide
        // the final position.
        view->setContentOffset({0, offset});
        contentHeight_ = content;
    }

    // A reused row keeps its own type: a row of the other type is emptied and rebuilt.
    void fillRow(eng::TableViewCell& cell, int index) {
        const bool tips = tipsRow() == index;
        // The holder's name marks which type of row a cell was built for; finding it means the
        // content can be refilled without building it again.
        const std::string kind = tips ? "rowTips" : "rowHeroes";
        if (!cell.getChildByName(kind)) {
            cell.removeAllChildren();
            auto holder = eng::Node::create();
            holder->setName(kind);
            cell.addChild(holder);
            if (tips) buildTips(*holder);
        }
        eng::Node* holder = cell.getChildByName(kind);
        // Hero rows below the details row are shifted by one. With the details in row 3, table row
        // 4 is hero row 3.
        if (tips)
            fillTips(*holder);
        else
            fillHeroes(*holder, tipsRow() && index > *tipsRow() ? index - 1 : index);
    }

    void fillHeroes(eng::Node& holder, int heroRow) {
        const CellEnv* env = ctx().cells;
        const int64_t current = seqnoAt(selectedIndex_);
        // Codes of all placed heroes, including the one at the edited position. Heroes that share
        // a code count as the same hero for the line-up, and tapHero refuses them by the same
        // test.
        std::set<int64_t> codes;
        for (int64_t p = 1; p <= TeamPosMaxNum; ++p)
            if (const int64_t s = seqnoAt(p); s != 0)
                if (const auto h = findHero(rules().store, s))
                    if (const auto code = getCodeByGid(rules(), h->gid())) codes.insert(*code);
        for (int k = 1; k <= kPerRow; ++k) {
            const std::string name = "item" + std::to_string(k);
            // The hero's number in list_: row 3, column 2 gives 2 * 5 + 2 = 12.
            const size_t number = static_cast<size_t>((heroRow - 1) * kPerRow + k);
            eng::Node* slot = holder.getChildByName(name);
            // Slots are built once per row and reused; the rest of the loop sets everything that
            // depends on the hero.
            if (!slot) {
                eng::LayoutLoad load = head_.make(ctx().layouts);
                if (!load) return;
                load.root->setName(name);
                load.root->setAnchorPoint({0.5f, 0.5f});
                load.root->setScale(0.7f);
                holder.addChild(load.root);
                slot = load.root.get();
                if (auto* head = dynamic_cast<eng::Widget*>(slot->findChildByName("pnlHeadBag02"))) {
                    head->setTouchEnabled(true);
                    // The slot's own child holds this callback, so a strong pointer to the slot
                    // would keep both alive in a circle.
                    cellTouch(
                        head,
                        [this, weak = std::weak_ptr<eng::Node>(load.root)](eng::Widget&) {
                            // The number is read from the tag at the time of the tap, because a
                            // reused row shows other heroes than when the callback was made.
                            if (auto s = weak.lock()) tapHero(static_cast<size_t>(s->getTag()));
                        },
                        {.originalScale = 1}, ctx().touchEnv());
                }
            }
            slot->setTag(static_cast<int>(number));
            // Centres the slot in its fifth of the width: 645 * 1 / 10 = 64.5 for the first column
            // and 645 * 3 / 10 = 193.5 for the second.
            slot->setPosition(kRowWidth * static_cast<float>(2 * k - 1) / (2 * kPerRow), kHeroRow / 2);
            // The last row may be only partly filled. Spare slots are hidden and not removed,
            // since the row may be reused for a full one.
            if (number > list_.size()) {
                slot->setVisible(false);
                continue;
            }
            slot->setVisible(true);
            const PickRow& r = list_[number - 1];
            // Marks heroes placed elsewhere and the hero of the edited position. The test must
            // stay the same as in tapHero, so that a marked hero is also one that cannot be tapped
            // open.
            const bool selected = r.numEnough1 == 0 || (current != 0 && r.seqno == current);
            const auto code = getCodeByGid(rules(), r.gid);
            // Grey means not placed itself but sharing a code with a placed hero. A hero without a
            // code is never greyed.
            const bool grey = !selected && code && codes.contains(*code);
            if (env)
                fillListHeroHead(*env, slot->findChildByName("pnlHeadBag02"),
                                 HeadParams{.seqno = r.seqno, .isGray = grey, .isSelected = selected});
        }
    }

    // Builds the details row once per cell. Nothing here depends on the tapped hero; the button
    // and the table callback read tipsIndex_ and showList3_ when they run.
    void buildTips(eng::Node& holder) {
        eng::LayoutLoad load = createWidget(ctx().layouts, "battleHeroSelectItem");
        if (!load) return;
        load.root->setName("tipsCell");
        holder.addChild(load.root);
        if (auto* b = dynamic_cast<eng::Button*>(load.root->findChildByName("btnReplace_u"))) {
            b->setTitleText(ctx().lan("替换"));
            onTap(b, [this] { replace(); });
        }
        if (eng::Node* area = load.root->findChildByName("pnlTableView3_u")) {
            config3_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = 505,
                                                                         .TABLE_VIEW_HEIGHT = 170,
                                                                         .CELL_WIDTH = 490,
                                                                         .CELL_HEIGHT = 40,
                                                                         .SROLL_BAR_SIZE = 0});
            tableView3_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()), TableViewWithBar::Params{.TableViewConfig = config3_,
                                                               .parent = area,
                                                               .refreshcell =
                                                                   [this](eng::TableViewCell& cell, int i) {
                                                                       fillAttr(cell, i, showList3_, true);
                                                                   },
                                                               .direction = eng::ScrollDirection::Vertical});
        }
    }

    // Fills the details row for the hero at tipsIndex_. showList3_ was already set by refreshUI,
    // so the table only needs its new row count and a reload.
    void fillTips(eng::Node& holder) {
        if (!tipsIndex_) return;
        const PickRow& r = list_[*tipsIndex_ - 1];
        eng::Node* root = holder.getChildByName("tipsCell");
        if (!root) return;
        if (auto* name = dynamic_cast<eng::Text*>(root->findChildByName("lblName_u")))
            if (const auto* row = rules().cfg.get_t_kd_cfg_hero_by(r.gid))
                name->setString(ctx().text.lan(row->Name));
        if (eng::Node* arrow = root->findChildByName("imgArrow_u")) {
            // Puts the arrow under the tapped hero by the same formula as the slots: hero 7 is in
            // column 6 % 5 + 1 = 2, so the arrow goes to 193.5.
            const int column = static_cast<int>((*tipsIndex_ - 1) % kPerRow) + 1;
            arrow->setPositionX(kRowWidth * static_cast<float>(2 * column - 1) / (2 * kPerRow));
        }
        if (config3_ && tableView3_) {
            config3_->CELL_NUM = static_cast<int>(showList3_.size());
            tableView3_->tableView()->reloadData();
        }
    }

    // Shared by the table of the current hero and the one in the details row. compare picks the
    // layout and adds the arrow. An index outside the list leaves the cell as it is.
    void fillAttr(eng::TableViewCell& cell, int index, const std::vector<SoldierAttr>& list, bool compare) {
        if (index < 1 || static_cast<size_t>(index) > list.size()) return;
        const SoldierAttr& a = list[static_cast<size_t>(index - 1)];
        eng::Node* row = cell.getChildByName("pnl01_t");
        if (!row) {
            eng::LayoutLoad load = createWidget(ctx().layouts, compare ? "heroAttriItem2" : "heroAttriItem");
            if (!load) return;
            eng::Node* found = load.root->findChildByName("pnl01_t");
            if (!found) return;
            // Held by its own pointer while it is added to the cell, as row points to a node
            // inside it.
            eng::NodePtr keep = load.root;
            cell.addChild(keep);
            row = found;
        }
        const auto [name, value] = soldierAttrText(ctx().text, a);
        if (auto* t = dynamic_cast<eng::Text*>(row->findChildByName("lblName"))) t->setString(name);
        if (auto* t = dynamic_cast<eng::Text*>(row->findChildByName("lblValue"))) t->setString(value);
        loadPic(dynamic_cast<eng::Widget*>(row->findChildByName("imgIcon")),
                getResPathInfo(soldierAttrIcon(a)));
        if (!compare) return;
        auto* arrow = dynamic_cast<eng::Widget*>(row->findChildByName("imgArrow_t"));
        if (!arrow) return;
        // The rows are matched by soldier type and not by place, since the two heroes may list
        // different types.
        std::optional<int64_t> mine;
        for (const SoldierAttr& m : showList2_)
            if (m.mType == a.mType) {
                mine = m.value;
                break;
            }
        // Shown only for a real difference: 120 against 100 gives the up arrow, 100 against 100
        // none. A type the current hero lacks, or an empty position, gives no arrow either. Hiding
        // is set each time because the row is reused.
        arrow->setVisible(mine && *mine != a.value);
        if (mine && *mine != a.value)
            loadPic(arrow, getResPathInfo(a.value > *mine ? "UpArrow" : "DownArrow"));
    }

    // Opens, moves or closes the details row. A hero that gets past the checks is the only kind
    // tipsIndex_ can point to, which is why replace() does not repeat them.
    void tapHero(size_t number) {
        if (number < 1 || number > list_.size()) return;
        const PickRow& r = list_[number - 1];
        const int64_t current = seqnoAt(selectedIndex_);
        const bool selected = r.numEnough1 == 0 || (current != 0 && r.seqno == current);
        if (selected) {
            toast("此头目已经上阵");
            return;
        }
        const auto code = getCodeByGid(rules(), r.gid);
        // The edited position is scanned too, so a hero with the same code as the one standing
        // there is refused as well.
        for (int64_t p = 1; p <= TeamPosMaxNum; ++p)
            if (const int64_t s = seqnoAt(p); s != 0 && code)
                if (const auto h = findHero(rules().store, s); h && getCodeByGid(rules(), h->gid()) == code) {
                    toast("队伍中已包含此头目");
                    return;
                }
        // A second tap on the same hero closes the details; a tap on another moves them there.
        if (tipsIndex_ == number)
            tipsIndex_.reset();
        else
            tipsIndex_ = number;
        refreshUI(false);
    }

    void replace() {
        if (!tipsIndex_) return;
        // Writes a new record holding only the seqno, replacing whatever the position held, then
        // hands the line-up back.
        selectedList_.set(selectedIndex_, Value::record({{"seqno", Value(list_[*tipsIndex_ - 1].seqno)}}));
        closeWithResult();
    }

    void takeOff() {
        // Nothing to take off: the panel stays open and no result is sent.
        if (seqnoAt(selectedIndex_) == 0) {
            toast("当前没有选择的头目");
            return;
        }
        // An empty value clears the position, while the other positions stay as they are.
        selectedList_.set(selectedIndex_, Value());
        tipsIndex_.reset();
        closeWithResult();
    }

    // The callback is moved out before it runs, so it can be called only once even if this is
    // entered again while it runs. The list is held locally for the same time, and the panel
    // closes last.
    void closeWithResult() {
        PanelCallback cb = std::move(callback_);
        callback_ = {};
        const Value list = selectedList_;
        if (cb) cb(list);
        close();
    }

    // The tick must be cleared first, because the visibility of the box is derived from it.
    void closeDropDown() {
        if (dropDown_) dropDown_->setSelected(false);
        refreshSortBtnShow();
    }

    // The row of the active sort cannot be tapped. With the default sort both rows can, so there
    // is a way out of the default but no row leading back to it.
    void refreshSortBtnShow() {
        if (dropBox_) dropBox_->setVisible(dropDown_ && dropDown_->isSelected());
        const SortType sort = sortType();
        if (auto* r1 = dynamic_cast<eng::Widget*>(child("dropRow1")))
            r1->setTouchEnabled(sort != SortType::SortTypeLevel);
        if (auto* r2 = dynamic_cast<eng::Widget*>(child("dropRow2")))
            r2->setTouchEnabled(sort != SortType::SortTypeGradation);
    }

    // The choice is stored and orders the list at once.
    void chooseSort(SortType sort) {
        if (sort == sortType() || !ctx().userDefault) return;
        // Stored before reset() runs, since reset() reads the order back through sortType() and
        // not from the argument.
        ctx().userDefault->setIntegerForKey(kSortKey, num(sort));
        ctx().userDefault->flush();
        closeDropDown();
        tipsIndex_.reset();
        reset();
        // reset() rebuilds only the roster; this filters it by the current camp again and redraws,
        // keeping the scroll position.
        refreshUI(false);
    }

    Value selectedList_;
    int64_t selectedIndex_ = 0;
    PanelCallback callback_;
    // The whole roster of this opening in display order, free heroes first. list_ is the part of
    // it in the chosen camp, and is what the grid shows and the hero numbers count into.
    std::vector<PickRow> showHeroData_;
    std::vector<PickRow> list_;
    // The head of a hero slot, copied into every slot of a row.
    CellPrototype head_{"headBag02"};
    // Number of the tapped hero in list_, starting at 1, and empty while no details row is open.
    std::optional<size_t> tipsIndex_;
    // Soldier rows of the hero at the edited position and of the tapped hero. The table callbacks
    // read them directly, so each change needs a reload of its table.
    std::vector<SoldierAttr> showList2_, showList3_;
    int64_t forceType_ = num(ForceType::ForceTypeAll);
    // Content height at the last refresh; the difference to the new height is what keeps the
    // distance from the top.
    float contentHeight_ = 0;
    // These plain pointers do not own their nodes and stay null when the layout lacks them, so
    // each use is checked first.
    eng::Text* lblHeroNum_ = nullptr;
    eng::Widget* btnHeroAction_ = nullptr;
    std::array<eng::Node*, 4> skills_{};
    eng::CheckBox* dropDown_ = nullptr;
    eng::Node* dropBox_ = nullptr;
    eng::Node* headCell_ = nullptr;
    Tabs* tabs_ = nullptr;
    // Each config is shared with its table: the row count is written here and takes effect at the
    // next reloadData(). The third pair exists only once a details row has been built.
    TableViewConfigPtr config1_, config2_, config3_;
    std::shared_ptr<TableViewWithBar> tableView1_, tableView2_, tableView3_;
};

}  // namespace

// Makes the panel known under the name by which it is opened.
void registerBattleHeroSelect(FeatureRegistry& registry) {
    registry.panels.add<battleHeroSelect>("battleHeroSelect");
}

}  // namespace zq
