// mallGiftTime: the mall's time-limited gift packs (mall tab 2). A row of section tabs (novice, event,
// daily, weekly and monthly packs; shown with two or more sections) picks one gift group; its packs are
// listed with their contents, purchases left, value badge and price, those with purchases left first, and a
// countdown tells when the group ends or renews. Free packs are claimed here with a game request on every
// platform; a paid pack opens its detail popup. With no gift group the page shows the tab strip and an
// empty-state line, no section and no countdown.
//
// Open parameter mType: the group selected first (missing or 0: the first section with a red dot).
// Keys while shown: "mallGiftTime_refresh" {isFirst | isFirst1, isFirst100} and "mallGiftTime_close".

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ColorEffects.h"
#include "game/core/Formats.h"
#include "game/core/keys/MallKeys.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallPage.h"
#include "game/mall/MallRedDots.h"
#include "game/mall/RechargeGifts.h"
#include "game/net/api/GameApis.h"
#include "game/popups/BuyProduct.h"
#include "game/rules/GiftOps.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/CellEnv.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kPackRowHeight = 130;
// Besides the number of gift nodes in a row, this is the base of the slot tags that fillPack
// writes and showTip decodes, so both must use the same value. The layout needs a nodeBag0N node
// for each slot.
constexpr int kPackSlots = 4;
// Used both when a slot's cells are made and when they are filled, so the two steps agree on the
// size.
constexpr float kPackSlotScale = 0.72f;
// The sections in the order the tabs show them; group 12 is never one.
constexpr int kSectionOrder[] = {kGroupNovice, kGroupPromoted, kGroupDaily, kGroupWeekly, kGroupMonthly};

// One tab: the gift group it selects and the tab shape. The shape depends on how many sections
// there are, so all entries of one refresh share the same cellType.
struct Section {
    int mType = 0;
    int cellType = 1;
};

// A pack flattened from its top-up product, so that sorting, drawing and tapping need no further
// product lookup, except for the end time that buy() reads anew. numEnough is 1 while purchases
// are left and 0 otherwise; it is the first sort key.
struct PackRow {
    GiftList gift;
    int64_t numPrice = 0;
    int64_t topup_gid = 0;
    int64_t has_buy = 0;
    int64_t can_buy = 0;
    int64_t sort_id = 0;
    int64_t value = 0;
    int numEnough = 0;
};

// What a refresh does with the scroll positions: isFirst1 sends the pack list back to its start,
// isFirst100 scrolls the tab strip to the selected tab. A flag left false keeps that list where
// the player had it.
struct Flags {
    bool isFirst1 = false;
    bool isFirst100 = false;
    static Flags of(const Value& v) {
        // isFirst stands for both flags, so {isFirst} resets both lists while {isFirst1} resets
        // the packs and leaves the tab strip alone.
        const bool all = v.getBool("isFirst");
        return {all || v.getBool("isFirst1"), all || v.getBool("isFirst100")};
    }
};

// Tab cell width by section count: two 360, three 240, else 200 (the row scrolls from four).
int mallSectionCellType(size_t sections) {
    // The result is also the number in the tab's layout name: three sections give 3, hence
    // "mallBottomItem3" at 240 wide. One section, or four and more, give 1.
    return sections == 2 ? 2 : sections == 3 ? 3 : 1;
}
float mallSectionCellWidth(int cellType) {
    return cellType == 2 ? 360.f : cellType == 3 ? 240.f : 200.f;
}

// refreshUI is the centre of the page: it rebuilds groups_, sections_ and rows_ from the rules,
// and the table callbacks then draw from those vectors by index. Widgets carry such indexes in
// their tags, so the tags are only meaningful for the data of the latest reload.
class mallGiftTime final : public Panel {
public:
    mallGiftTime(PanelContext& ctx, std::shared_ptr<const MallHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    // Looks up the layout's nodes once; the raw pointers kept here do not own them. The tables
    // themselves are made later, in buildLists.
    void init() override {
        top_ = bindMallTabs(*this, ctx(), bind("nodeMallTopItem"));
        topBg_ = bind<eng::Widget>("imgTopBg");
        title_ = bind<eng::Text>("lblTitle");
        art_ = bind<eng::Widget>("imgBuyFund");
        time_ = bind<eng::Text>("lblTime");
        tabsBox_ = bind<eng::Widget>("pnlScrollView100");
        tabsHolder_ = bind("pnlTableView100");
        listBox_ = bind<eng::Widget>("pnlScrollView1");
        listHolder_ = bind<eng::Widget>("pnlTableView1");
        empty_ = bind<eng::Text>("lblEmpty");
    }

    void onEnter() override {
        // Forgets the tab of the previous visit, so chooseSection applies mType or the red dots
        // again on each entry.
        selected_.reset();
        // Has to come before refreshUI, which sets the cell counts on these tables and reloads
        // them.
        buildLists();
        refreshUI(Flags{true, true});
        setHandler(keys::mallGiftTime_refresh, [this](const Value& v) {
            refreshUI(Flags::of(v));
            return Value();
        });
        setHandler(keys::mallGiftTime_close, [this](const Value&) {
            closeMallPage(*this, ctx(), *hooks_);
            return Value();
        });
    }

    void onReturn() override { closeMallPage(*this, ctx(), *hooks_); }
    // Stops the one-second timer when the page leaves; the next onEnter starts it again through
    // refreshUI.
    void onExit() override { unschedule("countdown"); }

private:
    // Creates each table at most once, since onEnter can run again on the same panel. The configs
    // stay in members because later refreshes change the cell count, and for tabs the width,
    // before they reload.
    void buildLists() {
        if (!tabs_ && tabsHolder_) {
            tabsConfig_ =
                std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kMallListWidth,
                                                                  .TABLE_VIEW_HEIGHT = kMallTabsHeight,
                                                                  .CELL_WIDTH = 200,
                                                                  .CELL_HEIGHT = kMallTabsHeight});
            tabs_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = tabsConfig_,
                 .parent = tabsHolder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillTab(cell, index); },
                 .direction = eng::ScrollDirection::Horizontal});
        }
        // The list grows by the extra height available; the outer box, the holder and the table
        // all get this same height.
        const float height = kMallGiftListHeight + extraListHeight(ctx());
        if (!list_) {
            listConfig_ =
                std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kMallListWidth,
                                                                  .TABLE_VIEW_HEIGHT = height,
                                                                  .CELL_WIDTH = kMallListWidth,
                                                                  .CELL_HEIGHT = kPackRowHeight});
            listBox_->setContentSize({kMallListWidth, height});
            listHolder_->setContentSize({kMallListWidth, height});
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = listConfig_,
                 .parent = listHolder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillPack(cell, index); },
                 .direction = eng::ScrollDirection::Vertical});
        }
    }

    // Redraws the whole page from current rules. It runs on entry, on the refresh key and on a tab
    // tap. The order matters: sections first, then the selection, then the tabs, countdown and
    // rows, which all dereference selected_.
    void refreshUI(Flags flags) {
        showMallTabs(top_, MallType::MallType_GiftTime, *hooks_);
        const RuleContext* rules = ctx().rules;
        if (!rules) {
            ctx().error("mallGiftTime: no rules");
            return;
        }
        groups_ = getRechargeGiftData(*rules);
        sections_.clear();
        // Only groups that hold at least one gift become tabs. The cellType of 0 is a placeholder,
        // as the right one is known only after the count is complete.
        for (int group : kSectionOrder)
            if (!rechargeGroup(groups_, group).empty()) sections_.push_back({group, 0});
        const int cellType = mallSectionCellType(sections_.size());
        for (Section& s : sections_) s.cellType = cellType;

        // Done before the empty check, so that a page whose last group has gone does not keep a
        // timer running.
        unschedule("countdown");
        const bool none = sections_.empty();
        empty_->setVisible(none);
        topBg_->setVisible(!none);
        listBox_->setVisible(!none);
        // A single section needs no choice, so its tab strip stays hidden; drawTabs skips the
        // reload in the same case.
        tabsBox_->setVisible(sections_.size() > 1);
        if (none) {
            // With the rows gone, the bounds checks in fillPack, showTip and buy turn any late
            // call into a no-op.
            rows_.clear();
            return;
        }
        chooseSection();
        drawTabs(flags.isFirst100, cellType);
        startCountdown();
        buildRows();
        if (listConfig_ && list_) {
            listConfig_->CELL_NUM = static_cast<int>(rows_.size());
            list_->tableView()->reloadData(flags.isFirst1 ? eng::ReloadOffset::Reset
                                                          : eng::ReloadOffset::Keep);
        }
        const Section& shown = sections_[*selected_];
        // The header follows the selected group. Without a config row the title and pictures are
        // left as they were.
        if (const MallCfgRow* cfg = findMallCfg(num(MallType::MallType_GiftTime), shown.mType)) {
            title_->setString(ctx().lan(cfg->name2));
            setMallTopBgPic(topBg_, cfg->picId);
            setMallItemPic(art_, cfg->item);
        }
    }

    // Makes sure selected_ holds a valid index into sections_, which must not be empty here. The
    // requested type or the red dots count only for the first choice after entry; later refreshes
    // keep the index, so a tab tap is not overridden.
    void chooseSection() {
        if (!selected_) {
            // Fallback when the wanted group has no tab or no section has a red dot.
            selected_ = 0;
            const int64_t wanted = params().getInt("mType");
            if (wanted != 0) {
                for (size_t i = 0; i < sections_.size(); ++i)
                    if (sections_[i].mType == wanted) selected_ = i;
            } else {
                for (size_t i = 0; i < sections_.size(); ++i)
                    if (isShowRedPoint_mallGiftTimeByType(*ctx().rules, sections_[i].mType)) {
                        selected_ = i;
                        break;
                    }
            }
        }
        // The number of sections can shrink between refreshes. With index 3 kept and only two
        // sections left, the page goes back to the first one.
        if (*selected_ >= sections_.size()) selected_ = 0;
    }

    // Reloads the tab strip and then places it by hand, because the cell width and count may both
    // have changed.
    void drawTabs(bool scrollToSelected, int cellType) {
        if (!tabs_ || sections_.size() <= 1) return;
        const float width = mallSectionCellWidth(cellType);
        tabsConfig_->CELL_WIDTH = width;
        tabsConfig_->CELL_NUM = static_cast<int>(sections_.size());
        eng::TableView& view = *tabs_->tableView();
        // Must be read before the reload, which resets the offset.
        const float keep = view.getContentOffset().x;
        view.reloadData(eng::ReloadOffset::Reset);
        // Offsets run from 0 at the left end to negative values. With tabs 200 wide, selecting
        // index 3 asks for -600, which puts that tab at the left edge if the strip is long enough.
        const float wanted = scrollToSelected ? -width * static_cast<float>(*selected_) : keep;
        // The furthest the strip may scroll: list width minus total tab width. When the tabs fit,
        // the min gives 0, so the clamp pins the strip to its start; it also keeps the lower bound
        // from exceeding the upper one.
        const float lowest = std::min(kMallListWidth - width * static_cast<float>(sections_.size()), 0.f);
        view.setContentOffset({std::clamp(wanted, lowest, 0.f), 0});
    }

    void fillTab(eng::TableViewCell& cell, int index) {
        // Table indexes start at 1. An index of 0 would wrap to a huge unsigned value and be
        // caught by the bounds check below.
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= sections_.size()) return;
        const Section& s = sections_[at];
        const std::string layout = fmt::format("mallBottomItem{}", s.cellType);
        auto* item = dynamic_cast<eng::Widget*>(cell.getChildByName("pnlMallBottomItem"));
        // The item's tag records the shape it was built with. A reused cell whose shape no longer
        // fits the section count drops its item and loads the other layout.
        if (item && item->getTag() != s.cellType) {
            item->removeFromParent();
            item = nullptr;
        }
        if (!item) {
            eng::LayoutLoad load = createWidget(ctx().layouts, layout);
            if (!load) return;
            item = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlMallBottomItem"));
            if (!item) return;
            // Holds a reference while the item has no parent; without it, detaching the item from
            // the loaded root could destroy it before addChild.
            auto keep = item->shared_from_this();
            item->removeFromParent(false);
            item->setTag(s.cellType);
            cell.addChild(keep);
            auto* off = dynamic_cast<eng::Widget*>(item->findChildByName("imgBgOff"));
            cellTouch(
                off,
                [this](eng::Widget& sender) {
                    // The index comes from the tag at the time of the tap, not from a captured
                    // value, because the cell can be reused for another tab. The handler is
                    // attached only when the item is built, while the tag is rewritten on each
                    // fill.
                    selected_ = static_cast<size_t>(sender.getTag());
                    // A new section starts its pack list at the top, but the tab strip stays where
                    // the player scrolled it.
                    refreshUI(Flags{true, false});
                },
                CellTouchParams{.originalScale = 1, .clickScale = 1}, ctx().touchEnv());
        }
        const bool on = selected_ && *selected_ == at;
        if (auto* n = item->findChildByName("imgBgOff")) {
            n->setVisible(!on);
            n->setTag(static_cast<int>(at));
        }
        if (auto* n = item->findChildByName("imgBgOn")) n->setVisible(on);
        const MallCfgRow* cfg = findMallCfg(num(MallType::MallType_GiftTime), s.mType);
        if (auto* n = dynamic_cast<eng::Text*>(item->findChildByName("lblName")); n && cfg)
            n->setString(ctx().lan(cfg->name1));
        if (cfg)
            setMallBottomIconPic(dynamic_cast<eng::Widget*>(item->findChildByName("imgIcon")), cfg->labelId);
        if (auto* n = item->findChildByName("imgRedPoint"))
            n->setVisible(isShowRedPoint_mallGiftTimeByType(*ctx().rules, s.mType));
    }

    // ---- countdown ----------------------------------------------------------------------------------------

    void startCountdown() {
        if (groups_.empty()) return;
        const auto group = rechargeGroup(groups_, sections_[*selected_].mType);
        if (group.empty()) return;
        countdownGid_ = group.front().topup_gid;
        countdownGroup_ = sections_[*selected_].mType;
        if (tick())
            schedule(
                "countdown",
                [this](float) {
                    if (!tick()) unschedule("countdown");
                },
                1.0f);
    }

    // One tick; false once the entry has to stop.
    bool tick() {
        const RuleContext& rules = *ctx().rules;
        // Looked up again on each tick instead of keeping the end time, so the countdown uses what
        // the rules hold at that moment.
        const Value product = topupProduct(rules, countdownGid_);
        const Value duration = product.getTable("duration");
        // A product that is missing or has no end time stops the countdown and leaves the label
        // untouched.
        if (product.isNil() || !duration.has("end_time")) return false;
        const double now = rules.now();
        const double left = duration.getNumber("end_time") - now;
        // Chooses between the "ends" and the "renews" wording. Novice packs always end; daily,
        // weekly and monthly packs always renew.
        bool ends = countdownGroup_ == kGroupNovice;
        if (countdownGroup_ == kGroupPromoted) {
            const Value topup = ctx().data.get("activity", "topup");
            // Event packs renew until the activity itself is about to finish: with 86399 left the
            // label says "ends", with 86400 it still says "renews". An activity without an end
            // time counts as renewing.
            ends = topup.has("end_time") && topup.getNumber("end_time") - now < 86400;
        }
        time_->setString(countdownLine(ctx().lan(ends ? "结束时间" : "刷新时间"), left));
        // The text is written before this test, so the tick that reaches zero still updates the
        // label and then stops the timer.
        return left > 0;
    }

    // ---- packs
    // ---------------------------------------------------------------------------------------------

    void buildRows() {
        rows_.clear();
        const RuleContext& rules = *ctx().rules;
        for (const RechargeGift& entry : rechargeGroup(groups_, sections_[*selected_].mType)) {
            const Value p = topupProduct(rules, entry.topup_gid);
            if (p.isNil()) continue;
            PackRow row;
            // Base and extra diamonds are merged into one gift placed ahead of the bonus gifts: 60
            // and 6 show as a single 66. A sum of zero adds no gift, so it takes up no slot.
            const int64_t diamonds = p.getInt("bas_diamond") + p.getInt("ext_diamond");
            if (diamonds != 0)
                row.gift.push_back(Gift{.category = num(GiftType::GiftTypeDiamond),
                                        .id = 0,
                                        .count = diamonds,
                                        .extra = Value()});
            for (const Gift& g : bonusGifts(p.get("bonus"))) row.gift.push_back(g);
            row.numPrice = p.getInt("cents");
            row.topup_gid = entry.topup_gid;
            row.has_buy = p.getTable("limitation").getInt("has_buy");
            row.can_buy = p.getTable("limitation").getInt("can_buy");
            row.sort_id = p.getInt("sort_id");
            row.value = p.getInt("value");
            // With can_buy 3 and has_buy 1 two purchases are left, giving 1; at 3 and 3, or if
            // has_buy is higher, the pack counts as sold out.
            row.numEnough = row.can_buy - row.has_buy > 0 ? 1 : 0;
            rows_.push_back(std::move(row));
        }
        // Sold-out packs sink to the end, and inside each half the lower sort_id comes first. The
        // stable sort keeps the group's order for equal sort_ids, so rows do not swap places
        // between refreshes.
        std::stable_sort(rows_.begin(), rows_.end(), [](const PackRow& a, const PackRow& b) {
            if (a.numEnough != b.numEnough) return a.numEnough > b.numEnough;
            return a.sort_id < b.sort_id;
        });
    }

    // Builds the row's widgets and touch handlers the first time a cell is used; afterwards only
    // the content is rewritten. Since cells are reused, each state set for one pack has to be set
    // again, or cleared, for the next.
    void fillPack(eng::TableViewCell& cell, int index) {
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= rows_.size()) return;
        const PackRow& row = rows_[at];
        auto* item = dynamic_cast<eng::Widget*>(cell.getChildByName("pnlMallGiftTimeItem1"));
        if (!item) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "mallGiftTimeItem1");
            if (!load) return;
            item = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlMallGiftTimeItem1"));
            if (!item) return;
            auto keep = item->shared_from_this();
            item->removeFromParent(false);
            cell.addChild(keep);
            cellTouch(
                dynamic_cast<eng::Widget*>(item->findChildByName("btnBuy")),
                [this](eng::Widget& sender) { buy(static_cast<size_t>(sender.getTag())); }, {},
                ctx().touchEnv());
            for (int slot = 1; slot <= kPackSlots; ++slot) {
                eng::Node* node = item->findChildByName(fmt::format("nodeBag0{}", slot));
                // Both the item and the hero cell of a slot get the handler up front, because a
                // reused row may show the other kind of gift later.
                for (eng::Widget* c :
                     {slotCell(ctx(), node, "bagItem", "nodeBagBg", "nodeItem_065", kPackSlotScale),
                      slotCell(ctx(), node, "headBag01", "pnl01_headBag01", "nodeHero_065", kPackSlotScale)})
                    cellTouch(
                        c, [this](eng::Widget& sender) { showTip(sender); }, {}, ctx().touchEnv());
            }
        }
        for (int slot = 1; slot <= kPackSlots; ++slot) {
            eng::Node* node = item->findChildByName(fmt::format("nodeBag0{}", slot));
            if (!node) continue;
            // Slots beyond the pack's gifts are hidden. A pack with more than four gifts shows the
            // first four here.
            const bool has = static_cast<size_t>(slot) <= row.gift.size();
            node->setVisible(has);
            if (!has) continue;
            const Gift& g = row.gift[static_cast<size_t>(slot) - 1];
            fillGiftSlot(ctx(), node, g, g.count, kPackSlotScale);
            for (const char* name : {"nodeItem_065", "nodeHero_065"})
                if (eng::Node* c = node->getChildByName(name))
                    c->setTag(static_cast<int>(at * kPackSlots) + slot - 1);
        }
        const int64_t left = row.can_buy - row.has_buy;
        const bool soldOut = left <= 0;
        if (auto* price = dynamic_cast<eng::Text*>(item->findChildByName("lblPrice")))
            price->setString(getDollarShow(ctx().text, row.numPrice));
        if (auto* limit = dynamic_cast<eng::Text*>(item->findChildByName("lblLimitNum")))
            limit->setString(ctx().text.lan("限购{1}次", {Value(left)}));
        if (auto* btn = dynamic_cast<eng::Widget*>(item->findChildByName("btnBuy"))) {
            btn->setTag(static_cast<int>(at));
            // A sold-out pack cannot be tapped, and a reused cell becomes tappable again.
            btn->setTouchEnabled(!soldOut);
        }
        if (ctx().cells) {
            static const std::set<std::string, std::less<>> kKeep = {"pnlSoldOut"};
            // Called for both states, since the same cell may have shown a sold-out pack before.
            ctx().cells->colors().turnGray(*item, soldOut, &kKeep);
        }
        if (auto* n = item->findChildByName("pnlSoldOut")) n->setVisible(soldOut);
        if (auto* n = dynamic_cast<eng::Text*>(item->findChildByName("lblSoldOut")))
            n->setString(ctx().lan("已售罄"));
        // The dot marks a free pack that can still be claimed.
        if (auto* n = item->findChildByName("imgRedPoint")) n->setVisible(row.numPrice == 0 && !soldOut);
        if (auto* n = item->findChildByName("pnlDiscount")) n->setVisible(row.value > 0);
        if (auto* n = dynamic_cast<eng::Text*>(item->findChildByName("lblDiscountNum")))
            n->setString(fmt::format("{}%", row.value));
    }

    void showTip(eng::Widget& sender) {
        // No tip opens while touches on the list are switched off.
        if (!list_ || !list_->tableView()->isTouchEnabled()) return;
        const size_t at = static_cast<size_t>(sender.getTag()) / kPackSlots;
        const size_t slot = static_cast<size_t>(sender.getTag()) % kPackSlots;
        // The tag was written at the last fill, so it is checked against the current rows before
        // it is used as an index.
        if (at >= rows_.size() || slot >= rows_[at].gift.size() || !ctx().rules) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = rows_[at].gift[slot], .node = &sender, .nodeSize = {}, .pos = {}});
    }

    // Takes the row index from the buy button's tag. A price of zero sends the request directly;
    // any other price goes to the popup with the product id.
    void buy(size_t at) {
        if (at >= rows_.size()) return;
        const PackRow& row = rows_[at];
        if (row.numPrice == 0) {
            // The top-up push redraws the page and shows the rewards.
            if (ctx().purchase) ctx().purchase->buy(row.topup_gid);
            return;
        }
        const Value duration = topupProduct(*ctx().rules, row.topup_gid).getTable("duration");
        // The page may have stayed open past the end time, so it is checked again at the tap. A
        // pack whose end time equals the current time already counts as ended.
        if (duration.has("end_time") && duration.getNumber("end_time") <= ctx().rules->now()) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("已结束"), 1);
            return;
        }
        if (ctx().panels)
            ctx().panels->open("rechargeGiftPop",
                               Value::record({{"mode", Value(1)}, {"topup_gid", Value(row.topup_gid)}}));
    }

    std::shared_ptr<const MallHooks> hooks_;
    MallTabStrip top_;
    eng::Widget* topBg_ = nullptr;
    eng::Text* title_ = nullptr;
    eng::Widget* art_ = nullptr;
    eng::Text* time_ = nullptr;
    eng::Widget* tabsBox_ = nullptr;
    eng::Node* tabsHolder_ = nullptr;
    eng::Widget* listBox_ = nullptr;
    eng::Widget* listHolder_ = nullptr;
    eng::Text* empty_ = nullptr;
    // Shared with the tables, which is how changes to CELL_NUM and CELL_WIDTH reach them on the
    // next reload.
    TableViewConfigPtr tabsConfig_, listConfig_;
    std::shared_ptr<TableViewWithBar> tabs_, list_;

    std::map<int, std::vector<RechargeGift>> groups_;
    std::vector<Section> sections_;
    // An index into sections_, not a group number: with only daily and monthly packs, 1 means
    // monthly. Empty from entry until the first chooseSection.
    std::optional<size_t> selected_;
    std::vector<PackRow> rows_;
    // Set together by startCountdown and read by tick: the product whose end time is counted down
    // and the group that decides the wording.
    int64_t countdownGid_ = 0;
    int countdownGroup_ = 0;
};

}  // namespace

void registerMallGiftTime(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks) {
    // The factory keeps its own reference to the hooks, and each panel it makes shares that same
    // object.
    panels.add("mallGiftTime", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mallGiftTime>(ctx, hooks);
    });
}

}  // namespace zq
