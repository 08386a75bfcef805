// shopLayer: the currency shops. One open shop at a time, a tab per open shop, its goods two to a row with
// price, discount badge and sold-out state, the countdown to the server's renewal with the grade tip, the
// paid refresh and the coin bar of the shop's currency.
//
// Open parameter shopType (the hero shop when absent). Keys while shown: "shopLayer_refresh" {isFirst |
// isFirst1, isFirst100} and "shopLayer_refreshCoin". Opening and tab taps show the stored goods; only a
// shop with none stored (or no renewal time) asks for them, once per opening. When the countdown runs out
// the screen asks for the new goods Refresh_Time_Delay later, backing off (doubling up to kMaxBackoff)
// while the server errs or answers an expiry that is still not ahead. With no open shop at all the screen
// shows the requested shop's title and nothing else.

#include <algorithm>
#include <cmath>

#include <set>

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/ShopKeys.h"
#include "game/core/keys/UnionKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GiftOps.h"
#include "game/shop/ShopFeature.h"
#include "game/shop/ShopRules.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/SlotCells.h"
#include "game/ui/TextureGuards.h"
#include "game/ui/widget/RichTextEx.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kWidth = 720;
constexpr float kRowHeight = 220;
constexpr float kTabHeight = 89;
constexpr float kGoodsHeight = 780;
constexpr float kDesignHeight = 1280;
constexpr double kMaxBackoff = 30;
// The node name by which clearTip finds the rich text that showTip added.
constexpr std::string_view kTipName = "shopTopTips";
constexpr std::string_view kSoldOutSkeleton = "ui/431001";

// isFirst1 governs how the goods list reloads and isFirst100 whether the tab bar goes back to its
// start; isFirst sets both.
struct Flags {
    bool isFirst1 = false, isFirst100 = false;
    static Flags of(const Value& v) {
        const bool all = v.getBool("isFirst");
        return {all || v.getBool("isFirst1"), all || v.getBool("isFirst100")};
    }
};

// Three tabs of 240 or two of 360 fill the 720 of the bar exactly. Four tabs of 200 need 800, so
// the bar scrolls.
float tabWidth(size_t tabs) {
    return tabs == 3 ? 240 : tabs == 2 ? 360 : 200;
}
std::string tabLayout(size_t tabs) {
    return tabs == 3 ? "shopBottomItem3" : tabs == 2 ? "shopBottomItem2" : "shopBottomItem1";
}

using rows::setText;

// refresh is the centre of this panel: opening, tab taps, the handler key and server replies lead
// to it, and it rebuilds tabs, list, coin bar and timers from the store. tick and autoRefresh then
// drive the renewal between refreshes. Purchases take the lighter path through afterPurchase,
// which touches one good and the coin bar.
class shopLayer final : public Panel {
public:
    using Panel::Panel;

    // Binds the nodes and creates the tab list once. The goods list is left to layoutGoods,
    // because its height depends on whether the tab bar shows.
    void init() override {
        title_ = bind<eng::Text>("lblShopTitle");
        tips_ = bind<eng::Text>("lblTopTips");
        tipsBox_ = bind<eng::Widget>("pnlTopTips");
        area_ = bind<eng::Widget>("areaBg");
        goodsBox_ = bind<eng::Widget>("pnlScrollView1");
        goodsHolder_ = bind<eng::Widget>("pnlTableView1");
        tabsBox_ = bind<eng::Widget>("pnlScrollView100");
        coinIcon_ = bind<eng::Widget>("imgCoin_t6");
        coinText_ = bind<eng::Text>("lblCoin_t6");
        refreshBtn_ = bind<eng::Widget>("btnRefresh");
        onTap("btnBack", [this] { closeShop(); });
        onTap("btnRefresh", [this] {
            if (ctx().panels && !tabs_.empty())
                ctx().panels->open("commonBuyNumber",
                                   Value::record({{"mode", Value(int64_t{6})}, {"param1", Value(num(shopType_))}}));
        });
        if (eng::Node* holder = bind("pnlTableView100")) {
            // Cell size and count stay unset here; refresh fills them in once the number of open
            // shops is known.
            tabsConfig_ = std::make_shared<TableViewConfig>(
                TableViewConfig{.TABLE_VIEW_WIDTH = kWidth, .TABLE_VIEW_HEIGHT = kTabHeight});
            tabList_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = tabsConfig_,
                 .parent = holder,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillTab(cell, index); },
                 .direction = eng::ScrollDirection::Horizontal});
        }
    }

    // Resets what belongs to one opening before the first refresh, so a panel entered again does
    // not keep the old tab, the fetched set or a long backoff.
    void onEnter() override {
        const int64_t asked = params().getInt("shopType", num(ShopType::ShopTypeHero));
        // The number is cast unchecked. One that matches no open shop makes refresh fall back to
        // the first tab.
        shopType_ = static_cast<ShopType>(asked);
        // 0 tells refresh to look up the tab of the requested shop.
        showAreaTag_ = 0;
        fetched_.clear();
        backoff_ = Refresh_Time_Delay;
        setHandler(keys::shopLayer_refresh, [this](const Value& v) {
            refresh(Flags::of(v), false);
            return Value();
        });
        setHandler(keys::shopLayer_refreshCoin, [this](const Value&) {
            refreshCoin();
            return Value();
        });
        // The bound label stays hidden and serves as a placeholder: showTip takes its parent,
        // position and z order for the rich text.
        tips_->setVisible(false);
        refresh(Flags{true, true}, true);
    }

    void onReturn() override { closeShop(); }

    void onExit() override { unscheduleTimers(); }

private:
    const RuleContext& rules() const { return *ctx().rules; }

    // Shared by the back button and onReturn, so both ways out update the reminders and red points
    // and change the music before the panel closes.
    void closeShop() {
        ctx().otherHandler.call(keys::unionMain_updateReminds, Value(int64_t{1}));
        ctx().otherHandler.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"));
        close();
    }

    void unscheduleTimers() {
        unschedule("shopCountdown");
        unschedule("shopAutoRefresh");
        // Must be cleared together with the timer. If it stayed true with no timer running, tick
        // would take a renewal to be waiting and schedule none.
        refreshPending_ = false;
    }

    // Rebuilds the screen from the store. The steps depend on each other: the tab fixes shopType_,
    // that fixes the goods keys, and the timers start last. `opening` is true for the call from
    // onEnter.
    void refresh(Flags flags, bool opening) {
        if (!ctx().rules) {
            ctx().error("shopLayer: no rules");
            return;
        }
        tabs_ = getValidShopList(rules());
        if (showAreaTag_ == 0) {
            auto at = std::find(tabs_.begin(), tabs_.end(), shopType_);
            // Tags count from 1. With black market, union and maze shops open, a request for the
            // union shop gives 2; a request for the closed hero shop gives 1, the black market.
            showAreaTag_ = at == tabs_.end() ? 1 : static_cast<int>(at - tabs_.begin()) + 1;
        }
        // Shops can close while the panel is up: tag 4 with three shops left goes back to 1.
        if (showAreaTag_ > static_cast<int>(tabs_.size())) showAreaTag_ = 1;
        // showAreaTag_ is a place in tabs_, not a shop, so shopType_ is read from it again after
        // the list was rebuilt. With no open shop the requested type stays for the title.
        if (!tabs_.empty()) shopType_ = tabs_[static_cast<size_t>(showAreaTag_ - 1)];
        title_->setString(ctx().lan(shopName(shopType_)));
        const bool empty = tabs_.empty();
        refreshBtn_->setVisible(!empty);
        if (eng::Node* help = child("btnHelp")) help->setVisible(false);
        tipsBox_->setVisible(!empty);
        for (eng::Node* n : {static_cast<eng::Node*>(coinIcon_), static_cast<eng::Node*>(coinText_)})
            if (n) n->setVisible(!empty);

        const bool tabBar = tabs_.size() > 1;
        tabsBox_->setVisible(tabBar);
        if (tabBar && tabList_) {
            // The table shares this config, so the new sizes and count go in before reloadData.
            tabsConfig_->CELL_WIDTH = tabWidth(tabs_.size());
            tabsConfig_->CELL_HEIGHT = kTabHeight;
            tabsConfig_->CELL_NUM = static_cast<int>(tabs_.size());
            tabList_->tableView()->reloadData(flags.isFirst100 ? eng::ReloadOffset::Reset : eng::ReloadOffset::Keep);
        }
        // Comes before goodsConfig_ is used, since this call creates the list and its config, and
        // replaces both when the height changes.
        layoutGoods(tabBar);
        keys_ = empty ? std::vector<int64_t>{} : shopGoodsKeys(rules(), shopType_);
        if (goodsConfig_) {
            // Rounds up to whole rows: 5 goods give 3 rows, the last one half filled.
            goodsConfig_->CELL_NUM = static_cast<int>((keys_.size() + 1) / 2);
            AnimatedTableView* view = goodsList_->tableView();
            // The scale mode belongs to the opening. Tab taps and renewals set isFirst1 without
            // opening and take the second branch; a handler call without flags takes the last.
            if (flags.isFirst1 && opening)
                view->reloadDataByLoadMode(num(TableViewLoadMode::TableViewLoadModeScale));
            else if (flags.isFirst1)
                view->reloadData(eng::ReloadOffset::Reset);
            else
                view->reloadDataByLoadMode(num(TableViewLoadMode::TableViewLoadModeReset));
        }
        refreshCoin();
        // Stops the timers of the shop shown before. It must run before tick, which may schedule a
        // renewal that would otherwise be removed again at once.
        unscheduleTimers();
        if (empty) {
            clearTip();
            return;
        }
        tick();
        // Scheduled even when the tick above found the time already over. The next tick then stops
        // the countdown, and while the renewal still waits refreshPending_ prevents a second one.
        schedule("shopCountdown", [this](float) { tick(); }, 1.0f);
        fetchOnFirstShow();
    }

    // A shop that the opener did not fetch (another tab than the one asked for) has nothing stored: its
    // tab asks for its goods the first time it shows, once per opening.
    void fetchOnFirstShow() {
        // The insert marks the shop as asked even if stored goods make the request needless. The
        // reply calls refresh, which comes back here, so without this mark a shop that stays empty
        // would ask without end.
        if (!ctx().apis || !fetched_.insert(shopType_).second) return;
        // Goods without an expiry are asked for too, as no countdown could renew them.
        if (!keys_.empty() && shopExpiry(rules(), shopType_)) return;
        const ShopType asked = shopType_;
        ctx().apis->ShopApi.StoreAction(whileShown([this, asked](const RpcRet& ret, const Value&) {
                                            // A reply that comes after a switch to another tab
                                            // does not redraw, as it would reset the list the
                                            // player is now looking at.
                                            if (ret.retcode == WCODE::OK && shopType_ == asked)
                                                refresh(Flags{true, false}, false);
                                        }),
                                        0, num(asked), 0);
    }

    // Sizes the goods area for the screen height and builds the list anew when that height
    // changes. At a height of 1280 the list gets 780 with the tab bar and 870 without; at 1400
    // with the bar it gets 900.
    void layoutGoods(bool tabBar) {
        const float height =
            kGoodsHeight - (kDesignHeight - static_cast<float>(ctx().define.adaptSize.height)) + (tabBar ? 0 : 90);
        if (area_) {
            area_->setPositionY(tabBar ? 90 : 0);
            area_->setContentSize({kWidth, height + 10});
        }
        goodsBox_->setContentSize({kWidth, height});
        goodsHolder_->setContentSize({kWidth, height});
        // The same height keeps the list, so an ordinary refresh does not rebuild its cells.
        if (goodsList_ && goodsHeight_ == height) return;
        if (goodsList_) goodsList_->removeFromParent();
        goodsHeight_ = height;
        goodsConfig_ = std::make_shared<TableViewConfig>(TableViewConfig{
            .TABLE_VIEW_WIDTH = kWidth, .TABLE_VIEW_HEIGHT = height, .CELL_WIDTH = kWidth, .CELL_HEIGHT = kRowHeight});
        goodsList_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = goodsConfig_,
             .parent = goodsHolder_,
             .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
             .direction = eng::ScrollDirection::Vertical});
    }

    // ---- Tabs

    void fillTab(eng::TableViewCell& cell, int index) {
        const std::string layout = tabLayout(tabs_.size());
        // A cell is reused only for a tab of the same layout.
        if (eng::Node* old = cell.getChildByName("pnlMallBottomItem"); old && cellLayout_[&cell] != layout)
            old->removeFromParent();
        // Read before slotCell, after which the item exists in either case. The touch handler is
        // attached to a fresh item alone, so refilling a cell does not stack handlers.
        const bool fresh = !cell.getChildByName("pnlMallBottomItem");
        eng::Widget* item = slotCell(ctx(), &cell, layout, "pnlMallBottomItem", "pnlMallBottomItem", 1);
        if (!item) return;
        if (fresh) {
            item->setPosition(tabWidth(tabs_.size()) / 2, kTabHeight / 2);
            cellLayout_[&cell] = layout;
            cellTouch(
                dynamic_cast<eng::Widget*>(item->findChildByName("imgBgOff")),
                [this](eng::Widget& sender) {
                    if (ctx().sound) ctx().sound->playBgm(Value("33006"), false);
                    // The tag is read at the tap, not captured, because a reused cell may stand
                    // for another tab by then; each fill writes the tag anew below.
                    showAreaTag_ = sender.getTag();
                    refresh(Flags{true, false}, false);
                },
                CellTouchParams{.originalScale = 1, .clickScale = 1}, ctx().touchEnv());
        }
        // Cell indexes count from 1 here, and the bounds check covers an index beyond the current
        // tabs.
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= tabs_.size()) return;
        const bool on = index == showAreaTag_;
        if (eng::Node* off = item->findChildByName("imgBgOff")) {
            off->setVisible(!on);
            off->setTag(index);
        }
        if (eng::Node* n = item->findChildByName("imgBgOn")) n->setVisible(on);
        if (eng::Node* n = item->findChildByName("imgRedPoint")) n->setVisible(false);
        if (const ShopCfgRow* cfg = findShopCfg(tabs_[at])) {
            setText(item, "lblName", ctx().lan(cfg->name1));
            setShopBottomIconPic(dynamic_cast<eng::Widget*>(item->findChildByName("imgIcon")), cfg->picId);
        }
    }

    // ---- Goods

    void fillRow(eng::TableViewCell& cell, int index) {
        // Decides whether the row still needs its position and touch handlers. A reused row keeps
        // them and finds its goods through the tags fillGood sets.
        const bool fresh = !cell.getChildByName("pnl01");
        eng::Widget* row = slotCell(ctx(), &cell, "shopLayerItem2", "pnl01", "pnl01", 1);
        if (!row) return;
        if (fresh) {
            row->setPosition(kWidth / 2, kRowHeight / 2);
            for (const char* side : {"good1", "good2"}) {
                eng::Node* good = row->findChildByName(side);
                if (!good) continue;
                for (const char* control : {"imgQualityFrame", "btnBuy"})
                    cellTouch(
                        dynamic_cast<eng::Widget*>(good->findChildByName(control)),
                        [this](eng::Widget& sender) { buy(sender.getTag()); }, {}, ctx().touchEnv());
            }
        }
        for (int side = 0; side < 2; ++side) {
            eng::Node* good = row->findChildByName(side == 0 ? "good1" : "good2");
            if (!good) continue;
            // Row 2 with side 1 gives place 3, the fourth good. With 5 goods, row 3 shows place 4
            // on the left and hides place 5 on the right.
            const size_t at = static_cast<size_t>((index - 1) * 2 + side);
            good->setVisible(at < keys_.size());
            if (at < keys_.size()) fillGood(good, keys_[at]);
        }
    }

    // Reads the good from the store at each call, so a purchase or a renewal shows without a copy
    // to update. A good that is gone gives nil.
    Value goodsOf(int64_t idx) const {
        const ShopInfo* shop = shopInfoOf(shopType_);
        const Value* good = shop ? ctx().data.peek(shop->goods, idx) : nullptr;
        return good ? *good : Value();
    }

    // One bought of one allowed is sold out. A record with neither count reads as sold out too,
    // because both take the same default.
    static bool soldOut(const Value& good) { return good.getInt("has_buy") >= good.getInt("can_buy"); }

    void fillGood(eng::Node* good, int64_t idx) {
        const Value record = goodsOf(idx);
        const Gift bonus = giftOfRecord(record.getTable("bonus"));
        Gift price = giftOfRecord(record.getTable("price"));
        // The tag holds the good's idx key, not its place in the list, so buy can look the record
        // up directly.
        for (const char* control : {"imgQualityFrame", "btnBuy"})
            if (eng::Node* n = good->findChildByName(control)) n->setTag(static_cast<int>(idx));
        setText(good, "lblName", getTsNameAndContentByGift(rules(), bonus).title);
        setText(good, "lblDiscount", getFormatNumByParams(price.count, &price));
        const GiftCheck check = checkGift(rules(), price);
        if (check.record)
            loadTexture(dynamic_cast<eng::Widget*>(good->findChildByName("imgCurrency")), check.record->icon,
                        check.record->loadType);
        const bool sold = soldOut(record);
        const Value* discount = record.find("discount");
        // discount is the percentage still paid: 80 gives a badge of 20. A missing discount or one
        // of 100 gives 0, and the badge stays hidden.
        const int64_t off = discount ? 100 - discount->asInt(100) : 0;
        if (ctx().cells)
            fillDiscountItemCell(*ctx().cells, good->findChildByName("nodeBagItem"),
                                 ItemParams{.cat = bonus.category,
                                            .itemId = bonus.id,
                                            .showNum = bonus.count,
                                            .isShowNum = bonus.count >= 2,
                                            .showRed = !sold && goodsRedPoint(bonus),
                                            .isShowDiscountNum = off > 0,
                                            .numDiscountNum = off});
        // Filling shows the still mark; the animation is left to afterPurchase, or it would play
        // again with each reload or scroll.
        showSoldOut(good, sold, false);
    }

    // Says whether the good deserves a dot: equipment when getIsForHero finds something for it,
    // the items 1111 to 1114 when isShowItemRedForEquip does. fillGood drops the dot once the good
    // is sold out.
    bool goodsRedPoint(const Gift& bonus) const {
        if (bonus.category == num(GiftType::GiftTypeEquip)) return !getIsForHero(rules(), bonus.id).empty();
        if (bonus.id >= 1111 && bonus.id <= 1114) return !isShowItemRedForEquip(rules(), bonus.id).empty();
        return false;
    }

    // The sold-out state; `animate` plays the effect's sold-out animation once over the mark, and the
    // skeleton goes when it ends. One that cannot load, or lacks the clip, leaves the mark alone at once.
    void showSoldOut(eng::Node* good, bool sold, bool animate) {
        // Called for unsold goods as well, since a reused cell may still be gray from the good it
        // showed before.
        if (auto* main = good->findChildByName("pnlMain"); main && ctx().cells)
            ctx().cells->colors().turnGray(*main, sold);
        // This disables the buy button alone; the tap on imgQualityFrame is not changed here.
        if (auto* btn = dynamic_cast<eng::Widget*>(good->findChildByName("btnBuy"))) btn->setTouchEnabled(!sold);
        eng::Node* effect = good->findChildByName("nodeSellOutEffect");
        if (!effect) return;
        effect->setVisible(sold);
        setText(effect, "lblSoldOut", ctx().lan("售罄"));
        // A nodeSpine still present means the animation is running, so it is not started twice.
        if (!sold || !animate || !ctx().skeletons || effect->getChildByName("nodeSpine")) return;
        auto spine = createSpine(*ctx().skeletons, kSoldOutSkeleton, std::nullopt, 1, effect, ctx().log);
        if (!spine) return;
        spine->setName("nodeSpine");
        if (!spine->hasAnimation("1")) {
            spine->removeFromParent();
            return;
        }
        // The listener lives inside the skeleton, so a strong pointer to the node would make it
        // own itself and never be freed.
        eng::WeakNode weak = spine;
        spine->setCompleteListener([weak](eng::SkeletonNode&, int, const std::string&) {
            // Removal goes through an action because taking the skeleton out here could destroy it
            // while its own callback is still running.
            if (eng::NodePtr n = weak.lock()) n->runAction(eng::RemoveSelf::create());
        });
        spine->setAnimation(0, "1", false);
    }

    // Opens the purchase panel for a good: equipmentPop2 for equipment, commonProp for the rest.
    // Both get the whole record, the shop type and the same callback.
    void buy(int idx) {
        if (!ctx().panels) return;
        const Value record = goodsOf(idx);
        // The good may have left the store since the cell was filled.
        if (record.isNil()) return;
        const Gift bonus = giftOfRecord(record.getTable("bonus"));
        PanelParams p;
        p.callbacks["callback"] = whileShown([this, idx](const Value&) { afterPurchase(idx); });
        if (bonus.category == num(GiftType::GiftTypeEquip)) {
            // For equipment the count of the gift is its star, hence equipStar.
            p.values = Value::record({{"data", Value::record({{"gid", Value(bonus.id)}, {"equipStar", Value(bonus.count)}})},
                                      {"type", Value(int64_t{3})},
                                      {"shopData", record},
                                      {"shopType", Value(num(shopType_))}});
            ctx().panels->open("equipmentPop2", std::move(p));
            return;
        }
        p.values = Value::record({{"shopData", record},
                                  {"shopType", Value(num(shopType_))},
                                  {"mode", Value(int64_t{3})},
                                  {"gift", bonus.toValue()}});
        ctx().panels->open("commonProp", std::move(p));
    }

    // Updates the bought good in place, so the list keeps its scroll position. A key that a
    // refresh has removed, or a row without a live cell, skips the mark, and the coin bar is
    // updated all the same.
    void afterPurchase(int64_t idx) {
        const auto at = std::find(keys_.begin(), keys_.end(), idx);
        if (at != keys_.end() && goodsList_) {
            const size_t pos = static_cast<size_t>(at - keys_.begin());
            // cellAtIndex counts from 0, unlike the index fillRow gets. Place 3 is cell 1 and,
            // being odd, good2.
            eng::TableViewCell* cell = goodsList_->tableView()->cellAtIndex(pos / 2);
            eng::Node* row = cell ? cell->getChildByName("pnl01") : nullptr;
            eng::Node* good = row ? row->findChildByName(pos % 2 == 0 ? "good1" : "good2") : nullptr;
            // Read after the purchase, so the animation plays when the last piece was bought and
            // not while more can be bought.
            const bool sold = soldOut(goodsOf(idx));
            if (good) showSoldOut(good, sold, sold);
        }
        refreshCoin();
    }

    // ---- Coin bar, countdown and the renewal

    void refreshCoin() {
        const ShopInfo* shop = shopInfoOf(shopType_);
        if (!shop || !ctx().rules) return;
        // The count of 0 asks for nothing; the gift serves to fetch the currency's icon and the
        // amount held.
        Gift coin{.category = num(GiftType::GiftTypeItem), .id = num(shop->currency), .count = 0, .extra = {}};
        const GiftCheck check = checkGift(rules(), coin);
        if (check.record) loadTexture(coinIcon_, check.record->icon, check.record->loadType);
        coinText_->setString(getFormatNumByParams(check.record ? check.record->have : 0, &coin));
    }

    // Searches under the parent of tipsBox_, while showTip adds under the parent of tips_. The two
    // must share one parent, or the old tips would pile up with each tick.
    void clearTip() {
        if (tipsBox_)
            if (eng::Node* old = tipsBox_->getParent() ? tipsBox_->getParent()->getChildByName(kTipName) : nullptr)
                old->removeFromParent();
    }

    // Runs once a second and once directly from refresh. It redraws the tip and, when the time is
    // over, swaps the countdown for one delayed renewal request. A shop without an expiry has
    // nothing to count and returns at once.
    void tick() {
        const std::optional<double> left = shopSecondsLeft(rules(), shopType_);
        if (!left) return;
        // Drawn before the test for the end, so the tip also gets to show the countdown at zero.
        showTip();
        if (*left > 0) return;
        unschedule("shopCountdown");
        // At most one renewal request waits at a time.
        if (refreshPending_) return;
        refreshPending_ = true;
        // Uses the backoff of this moment, so a change to backoff_ must come before the tick that
        // is to use it.
        schedule("shopAutoRefresh", [this](float) { autoRefresh(); }, static_cast<float>(backoff_), 1);
    }

    // Builds the tip anew on each call, as the countdown text changes every second, and removes
    // the previous one first.
    void showTip() {
        if (!tips_ || !tips_->getParent()) return;
        clearTip();
        std::vector<RichRun> runs;
        for (const ShopTipRun& r : shopTipRuns(rules(), shopType_))
            runs.push_back(RichRun{.str = r.text, .size = 20, .color = eng::Color3B{r.color.r, r.color.g, r.color.b}});
        // A fixed width of 500 lets the text wrap; the height is read from the content size once
        // the runs are in.
        auto rich = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {500, 0}});
        rich->addMany(runs, true);
        rich->setName(std::string(kTipName));
        rich->setAnchorPoint({0.5f, 0.5f});
        rich->setPosition(tips_->getPosition());
        tips_->getParent()->addChild(rich, tips_->getLocalZOrder());
        if (tipsBox_) {
            const eng::Size size = rich->getContentSize();
            // The box leaves 82 around the text: a tip 50 high gives a box of 132. It is resized
            // only when the height differs, not at each tick.
            const float h = size.height + 82;
            if (tipsBox_->getContentSize().height != h) tipsBox_->setContentSize({500 + 77, h});
        }
    }

    // Asks for the new goods and sorts the reply into three cases: renewed, answered but still
    // expired, or failed. The last two lead back to tick, which schedules the next attempt.
    void autoRefresh() {
        if (!ctx().apis) return;
        // The tab may change before the reply comes, so the expiry is checked for the shop that
        // was asked about.
        const ShopType asked = shopType_;
        // Cleared before the request goes out. The tick after a failed reply would otherwise see a
        // renewal waiting and not try again.
        refreshPending_ = false;
        ctx().apis->ShopApi.StoreAction(
            whileShown([this, asked](const RpcRet& ret, const Value&) {
                const std::optional<double> left = shopSecondsLeft(rules(), asked);
                if (ret.retcode == WCODE::OK && left && *left > 0) {
                    // Reset before refresh, whose tick may already schedule with it.
                    backoff_ = Refresh_Time_Delay;
                    refresh(Flags{true, true}, false);
                    return;
                }
                // An error, or an expiry that is still not ahead: the next attempt waits twice as long.
                backoff_ = std::min(backoff_ * 2, kMaxBackoff);
                // An OK reply may have brought other goods even with an old expiry, so all is
                // redrawn. After an error tick is enough: it keeps the list as it is and schedules
                // the retry. A backoff of 16 has by then become 30, not 32.
                if (ret.retcode == WCODE::OK) refresh(Flags{true, true}, false);
                else tick();
            }),
            0, num(asked), 0);
    }

    // Maps the store's cat, gid and num to a Gift; used for both the bonus and the price of a
    // good.
    static Gift giftOfRecord(const Value& v) {
        return Gift{.category = v.getInt("cat"), .id = v.getInt("gid"), .count = v.getInt("num"), .extra = {}};
    }

    eng::Text* title_ = nullptr;
    eng::Text* tips_ = nullptr;
    eng::Widget* tipsBox_ = nullptr;
    eng::Widget* area_ = nullptr;
    eng::Widget* goodsBox_ = nullptr;
    eng::Widget* goodsHolder_ = nullptr;
    eng::Widget* tabsBox_ = nullptr;
    eng::Widget* coinIcon_ = nullptr;
    eng::Text* coinText_ = nullptr;
    eng::Widget* refreshBtn_ = nullptr;
    TableViewConfigPtr tabsConfig_;
    std::shared_ptr<TableViewWithBar> tabList_;
    TableViewConfigPtr goodsConfig_;
    std::shared_ptr<TableViewWithBar> goodsList_;
    // The height goodsList_ was built for; layoutGoods compares against it.
    float goodsHeight_ = 0;
    // The tab layout each cell was filled with. The item has the same name in all three layouts,
    // so the name alone cannot show that a cell needs a new one.
    std::map<const eng::TableViewCell*, std::string> cellLayout_;
    ShopType shopType_ = ShopType::ShopTypeHero;
    // The shown tab, from 1; 0 until the first refresh of an opening.
    int showAreaTag_ = 0;
    std::vector<ShopType> tabs_;
    // The goods keys in screen order. Rows and afterPurchase work out cells from places in this
    // list, so it must match the list last loaded.
    std::vector<int64_t> keys_;
    std::set<ShopType> fetched_;  // the shops shown since this opening
    double backoff_ = Refresh_Time_Delay;
    // True from the moment tick schedules a renewal until autoRefresh sends it or the timers are
    // stopped.
    bool refreshPending_ = false;
};

}  // namespace

// Registers the panel under the name by which openShop opens it; the two must match.
void registerShopLayer(PanelFactory& panels) {
    panels.add<shopLayer>("shopLayer");
}

}  // namespace zq
