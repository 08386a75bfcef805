// package: the bag, bottom page 4: consumables, spare equipment and hero fragments on three tabs, five
// cells a row. A consumable opens the item popup in the mode its row allows, a fragment the compose
// popup, a piece the equipment view. The item popups report back through one callback: a compose sends
// ItemUse, a sale ItemSell, a use already made only asks for a refresh. Every opening starts on the
// consumables tab with fresh lists; the back key does nothing here.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/keys/CityKeys.h"
#include "game/equip/BagRules.h"
#include "game/equip/EquipFeature.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/rules/UnionRules.h"
#include "game/tutorial/GuideLine.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/GuideTargets.h"
#include "game/tutorial/GuideTips.h"
#include "game/ui/BottomPage.h"
#include "game/ui/CellPrototype.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/ScreenBars.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

// Five cells share this width, 702 / 5 = 140.4 each, and fillRow centres every cell within its
// share.
constexpr float kRowWidth = 702;
// Reuse kinds for the table's cells. Item rows and the filler row hold different children, so each
// asks dequeueCell for its own kind and never receives the other's.
constexpr int kItemRowKind = 1;
constexpr int kFillerRowKind = 2;
// Tags of the tab buttons. onSelectTab passes them through bagCurTag before storing curTag_, so a
// consumables check compares curTag_ with bagCurTag(kTagConsumables), while the equipment and
// fragments checks compare with the constants directly.
constexpr int64_t kTagConsumables = 3;
constexpr int64_t kTagEquipment = 2;
constexpr int64_t kTagFragments = 1;

// Data moves one way: initData builds lists_ for all tabs, takeList copies the chosen tab's list
// into current_, and refreshUI derives rows_ from it and reloads the table, which calls rowAt and
// fillRow. Taps come back as a 1-based place in current_, so current_, rows_ and the drawn cells
// have to change together.
class package final : public BottomPage, public GuideTargetSource {
public:
    using BottomPage::BottomPage;

    void init() override {
        area_ = bind<eng::Widget>("bagList");
        tip_ = bind("cmnTipBg");
        tipLbl_ = bind<eng::Text>("tipLbl");
        const float height = static_cast<float>(ctx().define.adaptSize.height);
        // The list takes the screen height less 355, for example 925 on a height of 1280. At 355
        // or below the layout's own size stays, which avoids a zero or negative height.
        if (height > 355) area_->setContentSize({area_->getContentSize().width, height - 355});
        if (tip_)
            tip_->setPosition({area_->getPosition().x + area_->getContentSize().width / 2,
                               area_->getPosition().y + area_->getContentSize().height / 2});
        if (eng::Node* menu = bind("menuBg")) {
            // Without menuBg, tabs_ stays null and setTab calls onSelectTab itself.
            tabs_ = &Tabs::extend(*menu);
            tabs_->init({.onSelect = [this](int tag, const Value&) { onSelectTab(tag); },
                         .onSelectEffect = [this](eng::CheckBox& tab, const Value&) { tabLook(tab, true); },
                         .onCancelEffect = [this](eng::CheckBox& tab, const Value&) { tabLook(tab, false); },
                         .sound = ctx().sound});
        }
        if (eng::Node* fourth = bind("menu04")) fourth->setVisible(false);
        onTap("imgGold_t", [this] { infoTip("imgGold_t", 480178, 480134); });
        onTap("imgDiamond_t", [this] { infoTip("imgDiamond_t", 401013, 480188); });
    }

    void onEnter() override {
        if (eng::Widget* chat = bind<eng::Widget>("chatPan")) {
            chat->setVisible(false);
            chat->setTouchEnabled(false);
        }
        // The table is built at the first entry, after init has sized the area, and reused by
        // later entries. config_ is shared with it, which is how refreshUI can change the cell
        // count afterwards.
        if (!table_) {
            const eng::Size view = area_->getContentSize();
            config_ = std::make_shared<TableViewConfig>(
                TableViewConfig{.TABLE_VIEW_WIDTH = view.width, .TABLE_VIEW_HEIGHT = view.height});
            config_->NUM = static_cast<int>(kBagCellsPerRow);
            table_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = area_,
                 .direction = eng::ScrollDirection::Vertical,
                 .tableCellAtIndex = [this](AnimatedTableView& v, int idx) { return rowAt(v, idx); },
                 .tableCellSizeForIndex =
                     [this](AnimatedTableView&, int idx) {
                         // Read at every layout, so it follows the current rows_. With itemRows 3
                         // and a filler, indexes 0 to 2 get the item height and index 3 the filler
                         // height.
                         return eng::Size{kRowWidth, static_cast<int64_t>(idx) < rows_.itemRows
                                                         ? kBagRowHeight
                                                         : kBagFillerHeight};
                     }});
        }
        // Has to run before setTab: selecting a tab copies from lists_, and would otherwise show
        // the entries of the previous opening.
        initData();
        if (eng::ImageView* img = bind<eng::ImageView>("packImg"))
            img->loadTexture("ui/image/package/packageImg2.png");
        setTab(kTagConsumables);
        closeGuideTips(ctx().guideLines, ctx().director.getRunningScene());
        // The gold hand-over of the trigger line the hero level-up starts for lack of gold.
        if (const auto cell = tutorialGoldCell(lists_[kBagTypeConsumables])) {
            // The target's row and column are stored before checkGuideLine, because guideGridItem
            // reads them when the guide asks for its node. The tab is already filled by then, as
            // setTab ran above.
            guide_cell_index = cell->row;
            guide_cell_i = cell->column;
            checkGuideLine(ctx().guideLines,
                           {.guideLineId = GUIDE_LINE_TRIGGER_HERO_MEIJINBUZU, .lineOrder = 4});
        }
    }

    // Guide tips go first, then the city screen rechecks its guide line and red points if it has
    // registered those handlers, and the panel itself closes last. The bottom bar's close button
    // comes through here too, so it gets the same steps.
    void close() {
        closeGuideTips(ctx().guideLines, ctx().director.getRunningScene());
        if (ctx().otherHandler.has(keys::city_main_checkGuideLine))
            ctx().otherHandler.call(keys::city_main_checkGuideLine, Value());
        if (ctx().otherHandler.has(keys::city_main_refreshRedPoint))
            ctx().otherHandler.call(keys::city_main_refreshRedPoint, Value());
        Panel::close();
    }
    void btnEvent_bottomClose() override { close(); }

    // The item popups' callback: (tid, cnt, actType, msgItems).
    void callbackRefreshUI(int64_t tid, int64_t cnt, const Value& actType, const Value& msgItems) {
        // actType 3 sends a use, 4 a sale, and nil with msgItems present means the bag has already
        // changed and only needs redrawing. Any other combination does nothing but close the guide
        // tips. The tips close at once, without waiting for a server reply.
        PanelContext& c = ctx();
        if (actType.isNumber() && actType.asInt() == 3 && c.apis) {
            c.apis->ItemApi.ItemUse(
                whileShown([this, &c](const RpcRet& ret, const Value& msg) {
                    if (ret.retcode != WCODE::OK) return;
                    // The lists are rebuilt only if the reply carries items, but the drops are
                    // handed to the reward popup on every OK reply.
                    if (!msg.get("items").isNil()) {
                        refreshMenuPoint();
                        Refresh2();
                    }
                    showCommenGetByInfoDrop(
                        [&c](std::string_view panel, PanelParams p) { c.panels->open(panel, std::move(p)); },
                        msg.get("drops"), 5);
                }),
                tid, cnt, getKeyValueFormatDataByLineIdAndOrder(ctx().guideLines));
        } else if (actType.isNumber() && actType.asInt() == 4 && c.apis) {
            c.apis->ShopApi.ItemSell(
                whileShown([this, &c](const RpcRet& ret, const Value& msg) {
                    if (ret.retcode != WCODE::OK) return;
                    if (!msg.get("items").isNil()) Refresh2();
                    // Adds up only the gains of gid 1: changes of 300, -50 and 200 give 500. A
                    // total of 0 shows no toast.
                    int64_t gold = 0;
                    if (const Table* res = msg.get("res").table())
                        for (auto [k, r] : *res)
                            if (r.getInt("gid", 0) == 1 && r.getInt("chg", 0) > 0) gold += r.getInt("chg", 0);
                    if (gold > 0 && c.rules && c.hooks.showToast)
                        c.hooks.showToast(
                            c.text.lan(
                                "获得{1}*{2}",
                                {Value(getTsNameByGift(
                                     *c.rules, Gift{.category = 11, .id = 0, .count = 0, .extra = Value()})),
                                 Value(gold)}),
                            1);
                }),
                tid, cnt);
        } else if (actType.isNil() && !msgItems.isNil()) {
            Refresh2();
        }
        closeGuideTips(c.guideLines, c.director.getRunningScene());
    }

    // Keeps the player on the same tab. The order matters: current_ is a copy, so without takeList
    // the redraw would still show the old entries after lists_ was rebuilt.
    void Refresh2() {
        initData();
        takeList();
        refreshUI();
    }

    // Read by the tutorial overlay by name.
    std::map<int64_t, eng::Node*> guide_cellTable1;
    // Both count from 1, like the keys of guide_cellTable1, and start at the first cell of the
    // first row.
    int64_t guide_cell_index = 1;
    int64_t guide_cell_i = 1;

public:
    // Only target 1 is known here; any other number gives null. The second argument is ignored.
    eng::Node* guideGridItem(int which, int64_t) const override {
        return which == 1 ? bagGoldCellTarget(guide_cellTable1, guide_cell_index, guide_cell_i) : nullptr;
    }

private:
    int64_t curTag() const { return curTag_; }
    const std::vector<BagEntry>& shownList() const { return current_; }
    bool hasFillerRow() const { return rows_.filler; }

private:
    void infoTip(std::string_view icon, int64_t title, int64_t content) {
        eng::Node* node = bind(icon);
        if (!node) return;
        ctx().panels->open("commonInfoTips", PanelParams(Value::record({{"strTsTitle", Value(title)},
                                                                        {"strTsContent", Value(content)},
                                                                        {"node", infoTipsNode(*node)}})));
    }

    // Without rules the map is empty and every tab shows its empty tip. This changes neither
    // current_ nor the screen; takeList and refreshUI do that.
    void initData() {
        lists_ = ctx().rules ? buildBagLists(*ctx().rules) : std::map<int64_t, std::vector<BagEntry>>{};
    }

    void setTab(int64_t tag) {
        if (tabs_)
            tabs_->setTab(static_cast<int>(tag));
        else
            onSelectTab(static_cast<int>(tag));
    }

    // Lists are keyed by 20 plus curTag_, so curTag_ 2 reads key 22. A missing key gives an empty
    // list.
    void takeList() {
        const auto it = lists_.find(20 + curTag_);
        current_ = it == lists_.end() ? std::vector<BagEntry>{} : it->second;
    }

    void onSelectTab(int tag) {
        // Set first, since both calls below read curTag_.
        curTag_ = bagCurTag(tag);
        takeList();
        refreshUI();
    }

    // Follows the list at every refresh, so a compose that uses the last fragments shows the tip.
    void showEmptyTip() {
        // The tip and the list area swap places: an empty list hides the area and shows the tip,
        // and a filled one does the reverse.
        const bool empty = current_.empty();
        if (empty) {
            const char* name = curTag_ == bagCurTag(kTagConsumables) ? "消耗"
                               : curTag_ == kTagEquipment            ? "装备"
                                                                     : "碎片";
            tipLbl_->setString(ctx().text.lan("当前没有{1}", {Value(ctx().lan(name))}));
        }
        if (tip_) tip_->setVisible(empty);
        area_->setVisible(!empty);
    }

    void tabLook(eng::CheckBox& tab, bool selected) {
        if (auto* label = dynamic_cast<eng::Text*>(tab.findChildByName("lbl" + tab.getName())))
            label->setTextColor(selected ? eng::Color4B{255, 214, 102, 255}
                                         : eng::Color4B{200, 200, 210, 255});
        // The new state is passed in, so the dots don't depend on whether curTag_ has been updated
        // yet when this look callback runs.
        if (tab.getTag() == kTagFragments) refreshMenuPoint(selected);
    }

    // At most one of the two dots shows, and neither when no hero can be composed. Mind the names:
    // tagIc_on belongs to the unselected tab and tagIc_off to the selected one. Without an
    // argument the state comes from curTag_.
    void refreshMenuPoint(std::optional<bool> fragmentsSelected = std::nullopt) {
        const bool selected = fragmentsSelected.value_or(curTag_ == kTagFragments);
        const bool dot = ctx().rules && isComposeHeroInBag(*ctx().rules);
        if (eng::Node* on = bind("tagIc_on")) on->setVisible(dot && !selected);
        if (eng::Node* off = bind("tagIc_off")) off->setVisible(dot && selected);
    }

    // rows_ and CELL_NUM have to be set before reloadData, because the table's callbacks read them
    // while it reloads. The guide's cell map is cleared before that too, as rowAt fills it again.
    void refreshUI() {
        showEmptyTip();
        rows_ = lists_.contains(20 + curTag_)
                    ? bagRows(current_.size(), area_ ? area_->getContentSize().height : 0)
                    : BagRows{};
        guide_cellTable1.clear();
        if (table_) {
            // The filler counts as one more cell: 3 item rows with a filler make 4.
            config_->CELL_NUM = static_cast<int>(rows_.itemRows + (rows_.filler ? 1 : 0));
            table_->tableView()->reloadData();
        }
        if (ctx().otherHandler.has(keys::city_main_refreshRedPoint))
            ctx().otherHandler.call(keys::city_main_refreshRedPoint, Value());
    }

    eng::TableViewCellPtr rowAt(AnimatedTableView& view, int idx) {
        // Any index past the item rows is the filler. It has no content to update, so a reused one
        // is returned as it is.
        if (static_cast<int64_t>(idx) >= rows_.itemRows) {
            eng::TableViewCellPtr cell = view.dequeueCell(kFillerRowKind);
            if (!cell) {
                cell = eng::TableViewCell::create(kFillerRowKind);
                if (eng::LayoutLoad load = fillerCell_.make(ctx().layouts))
                    if (eng::Node* fill = load.root->findChildByName("pnlScrollViewBottomFill")) {
                        // This reference keeps the node alive between leaving the loaded layout
                        // and joining the cell.
                        auto keep = fill->shared_from_this();
                        fill->removeFromParent(false);
                        cell->addChild(keep);
                    }
            }
            return cell;
        }
        eng::TableViewCellPtr cell = view.dequeueCell(kItemRowKind);
        if (!cell) cell = eng::TableViewCell::create(kItemRowKind);
        fillRow(*cell, idx + 1);
        guide_cellTable1[idx + 1] = cell.get();
        return cell;
    }

    // Cells are created the first time a row cell is filled and found again by name, item1 to
    // item5, when it is reused. The tap handler is attached once and reads the tag at tap time, so
    // moving a cell to another row only needs a new tag.
    void fillRow(eng::TableViewCell& cell, int row) {
        for (int i = 1; i <= kBagCellsPerRow; ++i) {
            const std::string name = fmt::format("item{}", i);
            auto* item = dynamic_cast<eng::Widget*>(cell.getChildByName(name));
            if (!item) {
                eng::LayoutLoad load = itemCell_.make(ctx().layouts);
                auto* pnl = load ? dynamic_cast<eng::Widget*>(load.root->findChildByName("pnl01")) : nullptr;
                if (!pnl) return;
                auto keep = pnl->shared_from_this();
                pnl->removeFromParent(false);
                pnl->setName(name);
                pnl->setAnchorPoint({0.5f, 0.5f});
                // With five cells the centres fall at 70.2, 210.6 and so on up to 631.8.
                pnl->setPosition(kRowWidth / kBagCellsPerRow * (static_cast<float>(i) - 0.5f),
                                 kBagRowHeight / 2);
                cell.addChild(keep);
                item = pnl;
                cellTouch(
                    item, [this](eng::Widget& sender) { tapCell(static_cast<size_t>(sender.getTag())); }, {},
                    ctx().touchEnv());
            }
            // The 1-based place in the list: row 3, cell 2 is (3 - 1) * 5 + 2 = 12. With 12
            // entries, cells 3 to 5 of that row get tags 13 to 15 and are hidden, which also
            // clears what a reused row showed before.
            const size_t at = static_cast<size_t>((row - 1) * kBagCellsPerRow + i);
            item->setTag(static_cast<int>(at));
            item->setVisible(at <= current_.size());
            if (at > current_.size() || !ctx().cells) continue;
            const BagEntry& e = current_[at - 1];
            if (e.equip) {
                fillCheckableItemCell(*ctx().cells, item,
                                      ItemParams{.cat = 8,
                                                 .itemId = e.gid,
                                                 .showNum = e.equip->cnt,
                                                 .isShowNum = true,
                                                 .equipUUID = e.equip->equipUUID,
                                                 .equipGid = e.gid});
            } else {
                // The red point is asked for this gid alone, so it marks the very fragments that
                // can be composed, while the tab's dot covers the whole bag.
                fillCheckableItemCell(
                    *ctx().cells, item,
                    ItemParams{.itemId = e.gid,
                               .isShowNum = true,
                               .isRedShowPoint = ctx().rules && isComposeHeroInBag(*ctx().rules, e.gid)});
            }
        }
    }

    // Turns a group of spare pieces into the record equipmentPop reads. Lists count from 1, hence
    // i + 1. No wearer is given, which suits the view-only type 1 that tapCell opens it with.
    Value equipRecord(const SpareEquipGroup& g) const {
        Value uuids = Value::list({});
        for (size_t i = 0; i < g.equipUUIDs.size(); ++i)
            uuids.set(static_cast<int64_t>(i + 1), Value(g.equipUUIDs[i]));
        return Value::record({{"gid", Value(g.gid)},
                              {"equipUUID", Value(g.equipUUID)},
                              {"equipUUIDs", uuids},
                              {"equipStar", Value(g.equipStar)},
                              {"equipQuality", Value(g.equipQuality)},
                              {"equipPoint", Value(g.equipPoint)},
                              {"cnt", Value(g.cnt)}});
    }

    void tapCell(size_t at) {
        closeGuideTips(ctx().guideLines, ctx().director.getRunningScene());
        // The tag counts from 1, so 0 is no entry, and the upper check stops a tag beyond the
        // current list.
        if (at == 0 || at > current_.size()) return;
        const BagEntry& e = current_[at - 1];
        PanelParams p;
        if (curTag_ == kTagEquipment && e.equip) {
            p.values = Value::record({{"data", equipRecord(*e.equip)}, {"type", Value(1)}});
            ctx().panels->open("equipmentPop", std::move(p));
            return;
        }
        // Fragments always open in mode 2; other items use the mode found for their gid, or 10
        // when there is no config.
        const int64_t mode =
            curTag_ == kTagFragments ? 2 : (ctx().cfg ? isCanUseInPackage(*ctx().cfg, e.gid) : 10);
        p.values =
            Value::record({{"mode", Value(mode)}, {"gift", Value::list({Value(int64_t{1}), Value(e.gid)})}});
        // The popup answers with a list of four values. A missing tid or cnt becomes 0, but the
        // last two are passed on untouched, because callbackRefreshUI tells a finished use by a
        // nil actType.
        p.callbacks["callback"] = [this](const Value& args) {
            callbackRefreshUI(args.getInt(1, 0), args.getInt(2, 0), args.get(3), args.get(4));
        };
        ctx().panels->open("commonProp", std::move(p));
    }

    Tabs* tabs_ = nullptr;
    eng::Widget* area_ = nullptr;
    eng::Node* tip_ = nullptr;
    eng::Text* tipLbl_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> table_;
    // Built once, copied for every cell: a full screen of rows would otherwise read the layouts per cell.
    CellPrototype itemCell_{"bagCkOn"}, fillerCell_{"scrollViewBottomFill"};
    std::map<int64_t, std::vector<BagEntry>> lists_;
    // A copy of the chosen tab's list, so rebuilding lists_ leaves it unchanged until takeList
    // runs.
    std::vector<BagEntry> current_;
    BagRows rows_;
    int64_t curTag_ = 4;
};

}  // namespace

// Registers the whole equipment feature. The package class is local to this file, so its panel is
// added here directly, while the other panels come through their own register functions.
void registerEquipFeature(FeatureRegistry& registry) {
    registerEquipEntries(registry);
    registry.panels.add<package>("package");
    registerEquipmentPanel(registry);
    registerEquipmentPopPanel(registry);
    registerEquipStrengthen2Panel(registry);
    registerEquipLegendPanels(registry);
    registerUseTool2Panel(registry);
}

}  // namespace zq
