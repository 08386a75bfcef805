// equipStrengthen2: strengthening one worn piece with strengthen-point items and spare pieces.
//   {data (the detail popup's record: equipUUID, gid, equipStar, equipPoint), callback(my_equip)}
// Taps choose units one at a time, the minus button gives one back, the one-key fill chooses toward the
// level after the one the choice reaches; the preview shows the level, the attributes and the gold the
// choice would give. The confirm sends everything chosen; after an OK reply the new level and points are
// written into the shared record, the wearer's page redraws, and the screen stays open with nothing chosen.
// A piece whose table row has no strengthen levels does not open (the detail popup's toast).

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/config/EquipCfg.h"
#include "game/core/Formats.h"
#include "game/core/keys/HeroKeys.h"
#include "game/data/DataViews.h"
#include "game/equip/EquipFeature.h"
#include "game/equip/StrengthenRules.h"
#include "game/net/api/GameApis.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/CellPrototype.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/StarRows.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

namespace {

// The grid's column count, also used by reload(), fillRow() and refreshCellOf() to turn a flat
// position into a row and a column, so those three must change together. A column is 640 / 5 = 128
// wide, which puts the cell centres at 64, 192, 320, 448 and 576.
constexpr int kPerRow = 5;
constexpr float kGridWidth = 640;
constexpr float kCellHeight = 124;

// The choice lives in one place, the selectNum of the entries in materials_, and the piece is read
// from data_ whenever it is needed. choose(), giveBack() and fill() change selectNum and then call
// redraw(), which works out the gold, bar, level and attributes again from those two sources.
// confirm() turns the same counts into a request, and its OK reply updates data_ and builds
// materials_ anew before everything is drawn again.
class equipStrengthen2 final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        const float height = static_cast<float>(ctx().define.adaptSize.height);
        box_ = bind<eng::Widget>("boxBg");
        host_ = bind<eng::Widget>("list");
        // Both heights follow the screen: at 1280 the box becomes 1045 and the list host 725. A
        // zero height leaves the layout's own sizes. This has to happen before onEnter(), which
        // reads the host's size once, when it creates the table.
        if (height > 0) box_->setContentSize({box_->getContentSize().width, height - 235});
        if (height > 0) host_->setContentSize({host_->getContentSize().width, height - 555});
        cost_ = bind<eng::Text>("lblCost");
        have_ = bind<eng::Text>("lblHave");
        bar_ = bind<eng::LoadingBar>("strengProg");
        barText_ = bind<eng::Text>("progNum");
        now_ = bind<eng::Text>("nowStreng");
        next_ = bind<eng::Text>("nextStreng");
        name_ = bind<eng::Text>("eqName");
        bag_ = bind("nodeBag");
        stars_ = bind("nodeEqStar");
        confirm_ = bind<eng::Widget>("btn02");
        for (int i = 1; i <= 4; ++i) {
            // Layout names count from 1 and the array from 0, so "barBg01" lands in rows_[0].
            rows_[i - 1] = {
                bind<eng::Widget>(fmt::format("barBg0{}", i)), bind<eng::Text>(fmt::format("attri0{}", i)),
                bind<eng::Text>(fmt::format("nowNum0{}", i)), bind<eng::Text>(fmt::format("nextNum0{}", i))};
            // The arrow is looked up under its own bar, because all four rows use the same name
            // for it. Without a bar it stays null, and drawLevel() skips the row.
            if (rows_[i - 1].bar) rows_[i - 1].arrow = rows_[i - 1].bar->findChildByName("arrow");
        }
        onTap("btn01", [this] { fill(); });
        onTap("btn02", [this] { confirm(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        data_ = params().get("data");
        done_ = callback("callback");
        // A piece its table gives no strengthen levels has nothing to preview; its detail popup refuses it
        // the same way.
        if (const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(data_.getInt("gid", 0));
            row && row->MaxLev <= 0) {
            ctx().log.info(fmt::format("equipStrengthen2: piece {} cannot be strengthened; not opened",
                                       data_.getInt("gid", 0)));
            toast("装备品质过低无法强化");
            // The close is queued through after(0) instead of running inside onEnter(). The return
            // leaves the table unbuilt, which reload() and refreshCellOf() allow for. A gid with
            // no table row is not refused here: it goes on, and redraw() stops after the gold.
            after(0, [this] { close(); });
            return;
        }
        materials_ = ctx().rules ? strengthenMaterials(*ctx().rules) : std::vector<StrengthenMaterial>{};
        // Must come before redraw(): it decides which attribute bars are visible, and drawLevel()
        // fills only the visible ones.
        drawCurrent();
        redraw();
        // The table is built on the first entry and kept, so entering again only reloads it.
        // config_ is held as a member because reload() writes the row count into it.
        if (!table_) {
            const eng::Size view = host_->getContentSize();
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = view.width,
                                                                        .TABLE_VIEW_HEIGHT = view.height,
                                                                        .CELL_WIDTH = kGridWidth,
                                                                        .CELL_HEIGHT = kCellHeight});
            config_->NUM = kPerRow;
            table_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = host_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .direction = eng::ScrollDirection::Vertical});
            if (table_) table_->setName("myTableView");
        }
        reload(true);
    }

    // Lets go of the record and the opener's callback. The table stays, with its cells.
    void onExit() override {
        data_ = Value();
        done_ = {};
    }

    // For tests: the chosen units of each material, in the grid's order.
    const std::vector<StrengthenMaterial>& materials() const { return materials_; }

private:
    struct AttrRow {
        eng::Widget* bar = nullptr;
        eng::Text* name = nullptr;
        eng::Text* now = nullptr;
        eng::Text* next = nullptr;
        eng::Node* arrow = nullptr;
    };

    // Built afresh from data_ on each call and never cached, so the star and points that confirm()
    // writes after a reply count from the next call on.
    StrengthenPiece piece() const {
        if (!ctx().rules) return {};
        return strengthenPiece(*ctx().rules, data_.getInt("gid", 0), data_.getInt("equipStar", 0),
                               data_.getInt("equipPoint", 0));
    }

    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    void drawGold() {
        // The price follows the chosen points, not the number of units, and is kept from going
        // below zero.
        const int64_t gold = std::max<int64_t>(0, chosenPoints(materials_) * kStrengthenGoldPerPoint);
        const int64_t held = getItemNum(ctx().data, num(ItemId::ItemId_Gold));
        // The slash joins this label to the held amount beside it. Only the held amount turns red,
        // and only when the price is above it; an exact match stays white.
        cost_->setString(getFormatUnit(gold) + "/");
        if (have_) {
            have_->setString(getFormatUnit(held));
            have_->setTextColor(gold > held ? eng::Color4B{255, 0, 0, 255}
                                            : eng::Color4B{255, 255, 255, 255});
        }
        const StrengthenPiece p = piece();
        if (confirm_)
            confirm_->setColor(gold > 0 && gold <= held && p.level < p.maxLev ? eng::Color3B{255, 255, 255}
                                                                              : eng::Color3B{128, 128, 128});
    }

    // Draws the piece as it would be at the level given, which is the previewed level and not the
    // stored one. The stars, the cell on top and the next values follow it, while the current
    // values stay as drawCurrent() left them.
    void drawLevel(int64_t shown) {
        const RuleContext* rules = ctx().rules;
        if (!rules) return;
        const StrengthenPiece p = piece();
        const int64_t seqno = data_.getInt("equipUUID", 0);
        const int64_t gid = data_.getInt("gid", 0);
        if (bag_ && ctx().cells) {
            bag_->removeAllChildren();
            if (eng::LayoutLoad load = itemCell_.make(ctx().layouts)) {
                if (eng::Node* cell = load.root->findChildByName("pnl01")) {
                    // removeFromParent() drops the parent's hold on the cell, so this reference
                    // keeps it alive until bag_ has taken it over.
                    auto keep = cell->shared_from_this();
                    cell->removeFromParent(false);
                    bag_->addChild(keep);
                    fillCheckableItemCell(*ctx().cells, cell,
                                          ItemParams{.cat = 8,
                                                     .itemId = gid,
                                                     .equipUUID = seqno,
                                                     .equipGid = gid,
                                                     .showStarVal = shown});
                }
            }
        }
        if (stars_ && ctx().cells) showEquipStarsOfMax(*ctx().cells, stars_, shown, p.maxLev);
        if (name_) {
            const auto* row = rules->cfg.get_t_kd_cfg_equip_by(gid);
            name_->setString(row ? ctx().text.lan(Value(row->Name)) : std::string());
            const Rgb c = getFontColorByQuality(p.quality);
            name_->setTextColor({c.r, c.g, c.b, 255});
        }
        // Asks for the level before the shown one, because the value read below is that level's
        // next one. With a preview of 6 it asks for level 5 and takes nextReal, the value at 6.
        // The clamp keeps a shown level of 0 from asking for -1.
        const auto info = getOneEquipInfoByGid(
            *rules, {.equipUUID = seqno, .equipGid = gid, .equipStar = std::max<int64_t>(0, shown - 1)});
        for (size_t i = 0; i < rows_.size(); ++i) {
            const AttrRow& r = rows_[i];
            if (!r.bar || !r.bar->isVisible()) continue;
            // With the piece at its maximum, or a choice too small to reach another level, there
            // is no change to show, so the arrow and the next value are hidden.
            const bool same = p.level >= p.maxLev || shown == p.level;
            if (r.arrow) r.arrow->setVisible(!same);
            if (r.next) {
                r.next->setVisible(!same);
                if (!same && info && i < info->values.size()) r.next->setString(info->values[i].nextReal);
            }
        }
    }

    // Depends only on the stored level, so it runs on entry and after an OK reply, not on each
    // tap. With two attributes the first two bars show and the other two hide; with no info all
    // four hide.
    void drawCurrent() {
        const RuleContext* rules = ctx().rules;
        std::optional<EquipInfo> info;
        if (rules)
            info = getOneEquipInfoByGid(*rules, {.equipUUID = data_.getInt("equipUUID", 0),
                                                 .equipGid = data_.getInt("gid", 0),
                                                 .equipStar = data_.getInt("equipStar", 0)});
        for (size_t i = 0; i < rows_.size(); ++i) {
            const AttrRow& r = rows_[i];
            const bool shown = info && i < info->values.size();
            if (r.bar) r.bar->setVisible(shown);
            if (!shown) continue;
            if (r.name) r.name->setString(info->values[i].name);
            if (r.now) r.now->setString(info->values[i].curReal);
        }
    }

    // The gold, the labels, the bar and the previewed level of the present choice.
    void redraw() {
        // Comes before the early return, so the price and the held gold are drawn even when the
        // piece has no table row.
        drawGold();
        const RuleContext* rules = ctx().rules;
        if (!rules || !rules->cfg.get_t_kd_cfg_equip_by(data_.getInt("gid", 0))) return;
        const StrengthenPreview p = strengthenPreview(*rules, piece(), chosenPoints(materials_));
        // The only place full_ is set. choose() relies on it to refuse further units, so each
        // change of selectNum has to be followed by redraw().
        full_ = p.full;
        now_->setString(p.left);
        next_->setString(p.right);
        barText_->setString(p.bar);
        bar_->setPercent(static_cast<float>(p.percent));
        drawLevel(p.level);
    }

    // The first fill shows the top; later ones keep the offset, clamped into the new range.
    void reload(bool top) {
        if (!table_) return;
        // Rounds up so that a part-filled row still counts: 10 materials give 2 rows, 11 give 3,
        // none give 0. It must be set before reloadData().
        config_->CELL_NUM = static_cast<int>((materials_.size() + kPerRow - 1) / kPerRow);
        table_->tableView()->reloadData(top ? eng::ReloadOffset::Reset : eng::ReloadOffset::Keep);
    }

    // The index counts from 1 here, unlike the one cellAtIndex() takes in refreshCellOf(). A table
    // cell gets its five items the first time it is filled; later passes find them by name and
    // only change their content.
    void fillRow(eng::TableViewCell& cell, int index) {
        for (int i = 1; i <= kPerRow; ++i) {
            const std::string name = fmt::format("item{}", i);
            auto* item = dynamic_cast<eng::Widget*>(cell.getChildByName(name));
            if (!item) {
                eng::LayoutLoad load = itemCell_.make(ctx().layouts);
                if (!load) return;
                auto* pnl = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnl01"));
                if (!pnl) return;
                auto keep = pnl->shared_from_this();
                pnl->removeFromParent(false);
                // The new name is how later passes and refreshCellOf() find this item again.
                pnl->setName(name);
                pnl->setAnchorPoint({0.5f, 0.5f});
                pnl->setPosition(kGridWidth / kPerRow * (static_cast<float>(i) - 0.5f), kCellHeight / 2);
                cell.addChild(keep);
                item = pnl;
                // The handlers read the position from the tag at the moment of the tap. A cell can
                // be reused for another row, so a position captured here would go stale.
                cellTouch(
                    item, [this](eng::Widget& sender) { choose(static_cast<size_t>(sender.getTag())); }, {},
                    ctx().touchEnv());
                if (auto* minus = dynamic_cast<eng::Widget*>(item->findChildByName("Button_2")))
                    onTap(minus, [this, item] { giveBack(static_cast<size_t>(item->getTag())); });
            }
            // Position in materials_, counted from 1: row 3, column 2 gives (3 - 1) * 5 + 2 = 12,
            // which is materials_[11]. In the last row, positions past the end are hidden.
            const size_t at = static_cast<size_t>((index - 1) * kPerRow + i);
            item->setTag(static_cast<int>(at));
            item->setVisible(at <= materials_.size());
            if (at <= materials_.size()) fillCell(item, materials_[at - 1]);
        }
    }

    void fillCell(eng::Widget* item, const StrengthenMaterial& m) {
        if (!ctx().cells) return;
        if (m.isItem) {
            fillCheckableItemCell(*ctx().cells, item,
                                  ItemParams{.itemId = m.itemId,
                                             .isShowNum = true,
                                             .isShowUnloadBtn = m.isShowUnloadBtn(),
                                             .selectNum = m.selectNum});
        } else {
            // One cell stands for a whole group of spare pieces, so the group's count is passed as
            // the number to show.
            fillCheckableItemCell(*ctx().cells, item,
                                  ItemParams{.cat = 8,
                                             .itemId = m.group.gid,
                                             .showNum = m.group.cnt,
                                             .isShowNum = true,
                                             .isShowUnloadBtn = m.isShowUnloadBtn(),
                                             .selectNum = m.selectNum,
                                             .equipUUID = m.group.equipUUID,
                                             .equipGid = m.group.gid});
        }
    }

    // The reverse of fillRow()'s sum: position 12 gives row (12 - 1) / 5 = 2, counted from 0, and
    // "item2". A row with no cell at present is skipped, as fillRow() reads materials_ when it
    // next fills that row.
    void refreshCellOf(size_t at) {
        if (!table_ || at == 0 || at > materials_.size()) return;
        const int row = static_cast<int>((at - 1) / kPerRow);
        if (auto* cell = table_->tableView()->cellAtIndex(row)) {
            const std::string name = fmt::format("item{}", (at - 1) % kPerRow + 1);
            if (auto* item = dynamic_cast<eng::Widget*>(cell->getChildByName(name)))
                fillCell(item, materials_[at - 1]);
        }
    }

    // Adds one unit. The maximum level is tested before full points, so a finished piece gets its
    // own message. A material with all its units chosen ignores the tap silently.
    void choose(size_t at) {
        const StrengthenPiece p = piece();
        if (p.level >= p.maxLev) return toast("已达满级");
        if (full_) return toast("强化经验已满");
        if (at == 0 || at > materials_.size()) return;
        StrengthenMaterial& m = materials_[at - 1];
        if (m.selectNum >= m.available) return;
        ++m.selectNum;
        redraw();
        refreshCellOf(at);
    }

    // Does not test full_ or the level, so a choice that has filled the bar can still be reduced;
    // redraw() then sets full_ again. The count stops at zero.
    void giveBack(size_t at) {
        if (at == 0 || at > materials_.size()) return;
        StrengthenMaterial& m = materials_[at - 1];
        m.selectNum = std::max<int64_t>(0, m.selectNum - 1);
        redraw();
        refreshCellOf(at);
    }

    void fill() {
        if (!ctx().rules) return;
        // oneKeyFill() gets materials_ itself to choose in, and only Filled leads on to a redraw.
        // Any number of cells may have changed by then, so the whole grid is reloaded with its
        // scroll offset kept.
        switch (oneKeyFill(*ctx().rules, piece(), materials_)) {
            case FillResult::AtMax:
                return toast("已达满级");
            case FillResult::Short:
                return toast("强化材料不足");
            case FillResult::Full:
                return toast("强化经验已满");
            case FillResult::Filled:
                break;
        }
        redraw();
        reload(false);
    }

    void confirm() {
        const StrengthenPiece p = piece();
        if (p.level >= p.maxLev) return toast("已达满级");
        // Collects the chosen units, with items and spare pieces apart. An empty request ends in a
        // toast and nothing is sent.
        const StrengthenRequest req = strengthenRequest(materials_);
        if (req.empty()) return toast("请先选择强化物品");
        if (!ctx().apis) return;
        std::vector<MaterialItem> items;
        for (const auto& [gid, cur] : req.items) items.push_back(MaterialItem{.gid = gid, .cur = cur});
        // Copied into the reply handler, so the answer is compared with the piece the request was
        // sent for.
        const int64_t seqno = data_.getInt("equipUUID", 0);
        PanelContext& c = ctx();
        ctx().apis->HeroApi.EquipUpgrade(
            whileShown([this, &c, seqno](const RpcRet& ret, const Value& msg) {
                // On any other code nothing changes here, and the units stay chosen for another
                // try.
                if (ret.retcode != WCODE::OK) return;
                if (c.sound) c.sound->playEffect(Value("32010"));
                if (c.otherHandler.has(keys::heroInfo_refresh))
                    c.otherHandler.call(keys::heroInfo_refresh, Value::record({{"isShowAm", Value(true)}}));
                const Value equip = msg.get("my_equip");
                if (equip.isTable()) {
                    // The record takes the new values only if the reply is about the same piece.
                    // The reply's "level" is stored as "equipStar" and its "point" as
                    // "equipPoint", the names piece() reads. The opener's callback runs for any
                    // my_equip table.
                    if (equip.getInt("seqno", 0) == seqno) {
                        data_.set("equipPoint", Value(equip.getInt("point", 0)));
                        data_.set("equipStar", Value(equip.getInt("level", 0)));
                    }
                    if (done_) done_(equip);
                }
                // Must follow the write to data_, since the drawing below reads the new level from
                // it. A new list replaces the old one together with its selectNum counts.
                materials_ = c.rules ? strengthenMaterials(*c.rules) : std::vector<StrengthenMaterial>{};
                reload(false);
                drawCurrent();
                redraw();
            }),
            seqno, items, req.pieces);
    }

    Value data_;
    PanelCallback done_;
    // Its order is the grid's order, and the cells' tags are positions in it, so replacing the
    // list calls for a reload().
    std::vector<StrengthenMaterial> materials_;
    // Whether the present choice already fills the points, as of the last redraw().
    bool full_ = false;
    eng::Widget* box_ = nullptr;
    eng::Widget* host_ = nullptr;
    eng::Text* cost_ = nullptr;
    eng::Text* have_ = nullptr;
    eng::LoadingBar* bar_ = nullptr;
    eng::Text* barText_ = nullptr;
    eng::Text* now_ = nullptr;
    eng::Text* next_ = nullptr;
    eng::Text* name_ = nullptr;
    eng::Node* bag_ = nullptr;
    eng::Node* stars_ = nullptr;
    eng::Widget* confirm_ = nullptr;
    std::array<AttrRow, 4> rows_{};
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> table_;
    // Built once, copied for the piece on top and every grid cell, so a full grid reads the layouts once.
    CellPrototype itemCell_{"bagCkOn"};
};

}  // namespace

// The class is local to this source, so the panel is reached through the name registered here.
void registerEquipStrengthen2Panel(FeatureRegistry& registry) {
    registry.panels.add<equipStrengthen2>("equipStrengthen2");
}

}  // namespace zq
