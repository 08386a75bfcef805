// mallGold: the mall's gold page (mall tab 1): the two month cards and the gold packs, switched by a bottom
// strip of two tabs. The page sends nothing: every buy opens monthCardPop, whose purchase the top-up push
// completes; the push redraws this page through its key.
//
// Open parameter mType: 1 month cards (also when absent), 2 gold packs. Keys while shown:
// "mallGold_refresh" {isFirst | isFirst1, isFirst2, isFirst100} and "mallGold_close".
// A month-card slot without its product shows "--" and a grey, dead buy button (logged once).

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/MallKeys.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/rules/GiftOps.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/CellEnv.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TextureGuards.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

// Builds a panel with two scroll lists, one for month cards and one for gold packs, of which one
// is visible at a time. Area numbers, row indexes and tab indexes count from 1, while the arrays
// and the pack vector count from 0. init creates the lists without rows; refreshUI then picks the
// visible area, fetches that area's data and reloads its list, whose cell callback fills the rows
// from the fetched data. A tab tap changes area_ and goes through refreshUI again. A buy tap
// carries only the button's tag, which buy turns back into a card slot or a pack position.
constexpr float kCardRow = 355;
constexpr float kPackRow = 130;
constexpr float kTabWidth = 360;

// Says for each area whether a reload jumps back to the start of the list (true) or keeps the
// scroll position (false). isFirst covers both areas: {isFirst: true} gives {true, true}, while
// {isFirst2: true} alone resets just the pack list.
struct GoldRefreshFlags {
    bool isFirst1 = false, isFirst2 = false;
    static GoldRefreshFlags of(const Value& v) {
        const bool all = v.getBool("isFirst");
        return {all || v.getBool("isFirst1"), all || v.getBool("isFirst2")};
    }
};

using rows::setText;

class mallGold final : public Panel {
public:
    mallGold(PanelContext& ctx, std::shared_ptr<const MallHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    // Binds the widgets and creates the lists, but leaves the row counts and data to refreshUI. It
    // has to run before the first refresh, which works on the widgets and configs set here.
    void init() override {
        top_ = bindMallTabs(*this, ctx(), bind("nodeMallTopItem"));
        title_ = bind<eng::Text>("lblTitle");
        topBg_ = bind<eng::Widget>("imgTopBg");
        item_ = bind<eng::Widget>("imgItem");
        // Both areas take the same height, so switching between them doesn't change the layout.
        const float height = kMallGoldListHeight + extraListHeight(ctx());
        for (int area = 1; area <= 2; ++area) {
            auto* box = bind<eng::Widget>(fmt::format("pnlScrollView{}", area));
            auto* holder = bind<eng::Widget>(fmt::format("pnlTableView{}", area));
            boxes_[area - 1] = box;
            if (box) box->setContentSize({kMallListWidth, height});
            if (holder) holder->setContentSize({kMallListWidth, height});
            // The config is shared between this panel and the list. reload later writes CELL_NUM
            // into this same object, so keep the pointer and don't replace it once the list is
            // created.
            configs_[area - 1] = std::make_shared<TableViewConfig>(
                TableViewConfig{.TABLE_VIEW_WIDTH = kMallListWidth,
                                .TABLE_VIEW_HEIGHT = height,
                                .CELL_WIDTH = kMallListWidth,
                                .CELL_HEIGHT = area == 1 ? kCardRow : kPackRow});
            if (holder)
                lists_[area - 1] = TableViewWithBar::create(
                    WidgetEnv::of(ctx()), {.TableViewConfig = configs_[area - 1],
                                           .parent = holder,
                                           .refreshcell =
                                               [this, area](eng::TableViewCell& cell, int index) {
                                                   // The area is captured by value, so each list stays
                                                   // tied to its own row filler whichever area is on
                                                   // show.
                                                   area == 1 ? fillCard(cell, index) : fillPack(cell, index);
                                               },
                                           .direction = eng::ScrollDirection::Vertical});
        }
        if (eng::Node* holder = bind("pnlTableView100")) {
            tabsConfig_ =
                std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kMallListWidth,
                                                                  .TABLE_VIEW_HEIGHT = kMallTabsHeight,
                                                                  .CELL_WIDTH = kTabWidth,
                                                                  .CELL_HEIGHT = kMallTabsHeight});
            tabs_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = tabsConfig_,
                 .parent = holder,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillTab(cell, index); },
                 .direction = eng::ScrollDirection::Horizontal});
        }
    }

    // Any mType other than 2 falls back to the month cards, so 7 gives area 1. The first refresh
    // passes true for both flags, so the list opens at its start.
    void onEnter() override {
        const int64_t m = params().getInt("mType", 1);
        area_ = m == 2 ? 2 : 1;
        refreshUI(GoldRefreshFlags{true, true});
        setHandler(keys::mallGold_refresh, [this](const Value& v) {
            refreshUI(GoldRefreshFlags::of(v));
            return Value();
        });
        setHandler(keys::mallGold_close, [this](const Value&) {
            closeMallPage(*this, ctx(), *hooks_);
            return Value();
        });
    }
    void onReturn() override { closeMallPage(*this, ctx(), *hooks_); }

private:
    // Redraws the tab strips, the visible area and the page header. Only the shown area's data is
    // fetched; the hidden list keeps its old rows until a tab tap brings it up through this same
    // method.
    void refreshUI(GoldRefreshFlags flags) {
        showMallTabs(top_, MallType::MallType_Gold, *hooks_);
        if (tabs_) {
            // One tab per area. The strip is reset on every refresh, whatever the flags say, and
            // the reload is what moves the highlight after area_ changes.
            tabsConfig_->CELL_NUM = 2;
            tabs_->tableView()->reloadData(eng::ReloadOffset::Reset);
        }
        for (int a = 0; a < 2; ++a)
            if (boxes_[a]) boxes_[a]->setVisible(a + 1 == area_);
        // Without rules the tabs and the visible box have already switched, but rows and header
        // stay as they were.
        const RuleContext* rules = ctx().rules;
        if (!rules) {
            ctx().error("mallGold: no rules");
            return;
        }
        // The data member must be assigned before reload, since the row fillers read cards_ and
        // packs_ rather than taking the data as an argument.
        if (area_ == 1) {
            cards_ = getMonthCardData(*rules);
            reload(0, 2, flags.isFirst1);
        } else {
            packs_ = getMallGoldData(*rules);
            reload(1, static_cast<int>(packs_.size()), flags.isFirst2);
        }
        // The config row is looked up by area, so title, item picture and background change with
        // the tab. If there is no row, the header keeps what it showed before.
        if (const MallCfgRow* cfg = findMallCfg(num(MallType::MallType_Gold), area_)) {
            title_->setString(ctx().lan(cfg->name2));
            setMallItemPic(item_, cfg->item);
            setMallTopBgPic(topBg_, cfg->picId);
        }
    }

    // `at` is the 0-based array position, that is, area minus 1. The row count must be written
    // before reloadData, or the list would be laid out with the previous count.
    void reload(int at, int rows, bool first) {
        if (!lists_[at]) return;
        configs_[at]->CELL_NUM = rows;
        lists_[at]->tableView()->reloadData(first ? eng::ReloadOffset::Reset : eng::ReloadOffset::Keep);
    }

    // Returns the cell's row widget, building it on first use and finding it by name when the cell
    // is reused. Returns null if the layout or its root widget can't be loaded, so callers must
    // check.
    eng::Widget* rowOf(eng::TableViewCell& cell, std::string_view layout, std::string_view root) {
        if (auto* have = dynamic_cast<eng::Widget*>(cell.getChildByName(root))) return have;
        eng::LayoutLoad load = createWidget(ctx().layouts, layout);
        if (!load) return nullptr;
        auto* item = dynamic_cast<eng::Widget*>(load.root->findChildByName(root));
        if (!item) return nullptr;
        // Holds a reference across the move: removeFromParent drops the old parent's ownership,
        // and without this the widget could be destroyed before addChild takes it.
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        const float h = layout == "mallGoldItem1" ? kCardRow : kPackRow;
        // Anchored at its centre and placed mid-cell: a card row sits at y 177.5 (355 / 2), a pack
        // row at y 65 (130 / 2).
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(kMallListWidth / 2, h / 2);
        cell.addChild(keep);
        // Attached once per widget, not on each fill. The handler reads the tag at tap time, so a
        // reused cell buys whatever row it was last filled with.
        cellTouch(
            dynamic_cast<eng::Widget*>(item->findChildByName("btnBuy")),
            [this](eng::Widget& sender) { buy(sender.getTag()); }, {}, ctx().touchEnv());
        return item;
    }

    // Fills one tab; the index doubles as the area number, so tab 2 is the gold packs. Like rowOf,
    // it builds the widget once per cell and then reuses it.
    void fillTab(eng::TableViewCell& cell, int index) {
        auto* item = dynamic_cast<eng::Widget*>(cell.getChildByName("pnlMallBottomItem"));
        if (!item) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "mallBottomItem2");
            if (!load) return;
            item = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlMallBottomItem"));
            if (!item) return;
            auto keep = item->shared_from_this();
            item->removeFromParent(false);
            cell.addChild(keep);
            cellTouch(
                dynamic_cast<eng::Widget*>(item->findChildByName("imgBgOff")),
                [this](eng::Widget& sender) {
                    // area_ must change before the refresh, because both the box visibility and
                    // the tab highlight are worked out from it.
                    area_ = sender.getTag();
                    refreshUI(GoldRefreshFlags{true, true});
                },
                CellTouchParams{.originalScale = 1, .clickScale = 1}, ctx().touchEnv());
        }
        // The tap handler sits on imgBgOff, which is hidden on the selected tab and shown on the
        // other. Its tag is the area a tap switches to.
        const bool on = index == area_;
        if (eng::Node* off = item->findChildByName("imgBgOff")) {
            off->setVisible(!on);
            off->setTag(index);
        }
        if (eng::Node* n = item->findChildByName("imgBgOn")) n->setVisible(on);
        if (eng::Node* n = item->findChildByName("imgRedPoint")) n->setVisible(false);
        if (const MallCfgRow* cfg = findMallCfg(num(MallType::MallType_Gold), index)) {
            setText(item, "lblName", ctx().lan(cfg->name1));
            setMallBottomIconPic(dynamic_cast<eng::Widget*>(item->findChildByName("imgIcon")), cfg->labelId);
        }
    }

    // A product the page names and the store lacks: "--" and a dead grey button, reported once.
    Value productOr(int64_t gid, eng::Widget* item) {
        // A gid of 0 means no product and skips the lookup. ctx().rules is dereferenced unchecked,
        // so callers must test it first, as both row fillers do.
        const Value p = gid != 0 ? topupProduct(*ctx().rules, gid) : Value();
        auto* btn = dynamic_cast<eng::Widget*>(item->findChildByName("btnBuy"));
        // Touch and grey are set in both directions, so a reused cell whose last row had no
        // product becomes live again once it shows one that exists.
        if (btn) btn->setTouchEnabled(!p.isNil());
        if (btn && ctx().cells) ctx().cells->colors().turnGray(*btn, p.isNil());
        if (p.isNil()) ctx().rules->missingRows.report("topupItem", gid);
        return p;
    }

    // Fills a month-card row, where index is the card slot, 1 or 2. Every text and visibility flag
    // is rewritten on each fill, because the cell may still hold another row's values.
    void fillCard(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowOf(cell, "mallGoldItem1", "pnlMallGoldItem1");
        if (!item || !ctx().rules) return;
        const auto it = cards_.find(index);
        // An empty slot becomes gid 0, which productOr turns into a nil product, and the amounts
        // and price below then read "--".
        const int64_t gid = it != cards_.end() ? it->second : 0;
        const Value p = productOr(gid, item);
        // Card buttons carry the bare slot number, below 100, which is how buy tells them from
        // packs.
        if (auto* btn = item->findChildByName("btnBuy")) btn->setTag(index);
        loadTexture(dynamic_cast<eng::Widget*>(item->findChildByName("imgCard")),
                    getResPathInfo(index == 1 ? "MonthCardIcon1" : "MonthCardIcon2"));
        const MonthCardAmounts m = monthCardAmounts(p);
        const bool none = p.isNil();
        auto amount = [none](int64_t n) { return none ? std::string("--") : getFormatNum(n); };
        setText(item, "lblTitle", none ? std::string("--") : getStrTsTitleByTopup_gid(*ctx().rules, gid));
        setText(item, "lblNumA", amount(m.atOnce));
        setText(item, "lblNumB", amount(m.bonus.count));
        setText(item, "lblNumC", amount(m.daily));
        setText(item, "lblNumD", amount(m.total));
        // Category 0 means the card has no bonus; icon and number are then hidden together, and
        // the icon isn't loaded.
        const bool hasBonus = m.bonus.category != 0;
        for (const char* n : {"imgIconB", "lblNumB"})
            if (eng::Node* c = item->findChildByName(n)) c->setVisible(hasBonus);
        if (hasBonus) {
            Gift g = m.bonus;
            const GiftCheck check = checkGift(*ctx().rules, g);
            if (check.record)
                loadTexture(dynamic_cast<eng::Widget*>(item->findChildByName("imgIconB")), check.record->icon,
                            check.record->loadType);
        }
        // Exactly one of the two status panels shows, depending on whether the card is running.
        // The day count is written either way, but belongs to the running state.
        if (eng::Node* n = item->findChildByName("pnlActivation")) n->setVisible(m.running);
        if (eng::Node* n = item->findChildByName("pnlNoActivation")) n->setVisible(!m.running);
        setText(item, "lblActivation", ctx().text.lan("{1}天", {Value(m.days)}));
        setText(item, "lblNoActivation", ctx().lan("未激活"));
        setText(item, "lblTipA", ctx().lan("立即获得"));
        setText(item, "lblTipC", ctx().lan("每日领取"));
        setText(item, "lblTipD", ctx().lan("总计"));
        setText(item, "lblPrice", none ? std::string("--") : getDollarShow(ctx().text, p.getInt("cents")));
    }

    void fillPack(eng::TableViewCell& cell, int index) {
        // Row 1 is packs_[0]. An index of 0 would wrap round to the largest size_t and be stopped
        // by the bounds check below.
        const size_t at = static_cast<size_t>(index) - 1;
        eng::Widget* item = rowOf(cell, "mallGoldItem2", "pnlMallGoldItem2");
        if (!item || !ctx().rules || at >= packs_.size()) return;
        const int64_t gid = packs_[at].topup_gid;
        const Value p = productOr(gid, item);
        // The offset of 100 keeps pack tags apart from card slots: the third pack gets tag 103.
        if (auto* btn = item->findChildByName("btnBuy")) btn->setTag(100 + index);
        const int64_t maj = p.getInt("maj_type");
        auto* a = dynamic_cast<eng::Text*>(item->findChildByName("lblNumA"));
        auto* b = dynamic_cast<eng::Text*>(item->findChildByName("lblNumB"));
        if (a) {
            // Only the two gold types show an amount. A plain pack has one line at y 60; a
            // first-double pack moves it up to y 76 to make room for the bonus line at y 34.
            a->setVisible(maj == kMajGold || maj == kMajGoldFirstDouble);
            a->setString(fmt::format("{} {}", p.getInt("bas_diamond"), ctx().lan("金币")));
            a->setPositionY(maj == kMajGoldFirstDouble ? 81 - 5 : 65 - 5);
        }
        if (b) {
            b->setVisible(maj == kMajGoldFirstDouble);
            b->setString(ctx().text.lan("+{1}金币(充值翻倍)", {Value(p.getInt("ext_diamond"))}));
            b->setPositionY(39 - 5);
        }
        setMallGold_goldChargeIcon(dynamic_cast<eng::Widget*>(item->findChildByName("imgIcon")),
                                   p.getInt("icon_id"));
        const int64_t value = p.getInt("value");
        // A value of 20 shows the badge with "20%"; zero or less hides it.
        if (eng::Node* n = item->findChildByName("pnlDiscount")) n->setVisible(value > 0);
        setText(item, "lblDiscountNum", fmt::format("{}%", value));
        setText(item, "lblPrice",
                p.isNil() ? std::string("--") : getDollarShow(ctx().text, p.getInt("cents")));
    }

    // Decodes the tag set by the row fillers. A card tag of 2 opens the popup with mode 2; a pack
    // tag of 103 becomes position 2 and opens it with mode 100 plus that pack's topup_gid.
    void buy(int tag) {
        if (!ctx().panels) return;
        if (tag < 100) {
            ctx().panels->open("monthCardPop", Value::record({{"mode", Value(tag)}}));
            return;
        }
        const size_t at = static_cast<size_t>(tag - 100) - 1;
        // The pack is looked up at tap time, so a tag beyond the end of the current list is
        // dropped here instead of reading out of range.
        if (at >= packs_.size()) return;
        ctx().panels->open("monthCardPop",
                           Value::record({{"mode", Value(100)}, {"topup_gid", Value(packs_[at].topup_gid)}}));
    }

    std::shared_ptr<const MallHooks> hooks_;
    MallTabStrip top_;
    eng::Text* title_ = nullptr;
    eng::Widget* topBg_ = nullptr;
    eng::Widget* item_ = nullptr;
    std::array<eng::Widget*, 2> boxes_{};
    std::array<TableViewConfigPtr, 2> configs_;
    std::array<std::shared_ptr<TableViewWithBar>, 2> lists_;
    TableViewConfigPtr tabsConfig_;
    std::shared_ptr<TableViewWithBar> tabs_;
    // The area on show, 1 or 2. Subtract 1 when indexing boxes_, configs_ or lists_.
    int area_ = 1;
    // Card slot to product gid, as of the last refresh that showed the month cards.
    std::map<int, int64_t> cards_;
    std::vector<RechargeGift> packs_;
};

}  // namespace

// The factory lambda holds its own reference to the hooks, so they outlive this call, and every
// panel it creates shares the same hooks object.
void registerMallGold(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks) {
    panels.add("mallGold", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mallGold>(ctx, hooks);
    });
}

}  // namespace zq
