// thanksgiving: the holiday exchange event. The coupons held, the event's and the idle drops' countdowns,
// and the exchange list in the server's order: each row its reward, its cost in coupons against those
// held, what is left of its limit and its exchange button. Row 117 opens the gold exchange popup; any
// other row exchanges once. Opening marks the day as seen for the event's red point.
// It refills, keeping the scroll position, on the next frame after the coupons held or the stored exchange
// counts change (an exchange's reply, its own or the gold popup's). Key while shown: "thanksgiving_close".

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/TasksKeys.h"
#include "game/data/DataViews.h"
#include "game/mall/MallPage.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/tasks/EventCells.h"
#include "game/tasks/HolidayRules.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kExchangeListWidth = 720;
// From the header down to the foot of the screen: the page has no bar below.
constexpr float kExchangeListHeight = 1040;
// Width and height are the same for each exchange row, so the list's length follows from the row
// count alone: 10 rows take 10 x 155 = 1550, more than the 1040 of the base view, and scroll.
constexpr float kExchangeRowWidth = 700;
constexpr float kExchangeRowHeight = 155;
// Used both when rowItem makes the reward cells and when fillRow fills them. Change it here only,
// so the two steps keep agreeing on the size.
constexpr float kExchangeRewardScale = 0.8f;

// Turns a row's reward record into a Gift. fillRow and rewardTip both go through it, so the
// picture in the row and the tip it opens describe the same gift.
Gift giftOf(const Value& detail) {
    return Gift{.category = detail.getInt("cat"),
                .id = detail.getInt("gid"),
                .count = detail.getInt("num"),
                .extra = {}};
}

// Rows are drawn from two snapshots, entries_ and coupons_, which fill takes together. Widgets in
// a row carry the zero-based index into entries_ as their tag, and the tap handlers look the row
// up again through it.
class thanksgiving final : public Panel {
public:
    thanksgiving(PanelContext& ctx, std::shared_ptr<const TaskEventHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        title_ = bind<eng::Text>("ttlTks");
        titleBg_ = bind<eng::Widget>("barBg");
        held_ = bind<eng::Text>("icNum");
        eventTime_ = bind<eng::Text>("label02");
        dropTime_ = bind<eng::Text>("label01");
        listBox_ = bind<eng::Widget>("pnlScrollView1");
        listHolder_ = bind<eng::Widget>("pnlTableView1");
        onTap("btnClose", [this] { close(); });
        onTap("helpBtn", [this] { open("commonHelp", Value::record({{"mode", Value(int64_t{3001})}})); });
        onTap("moreBtn", [this] { open("activityGetPop", Value::record({{"mode", Value(int64_t{3001})}})); });
        if (auto* icon = bind<eng::Widget>("icTks")) onTap(icon, [this, icon] { couponTip(*icon); });
    }

    // The order matters: buildList must come before fill, which stops short of the rows when there
    // is no list, and tick runs once by hand so that the countdowns don't wait a second for their
    // first text.
    void onEnter() override {
        buildList();
        // Drops a countdown left from an earlier entry, so one timer at most runs under this name.
        unschedule("countdown");
        if (title_) {
            title_->setString(ctx().text.lan("收集{1}兑换奖励", {Value(ctx().lan("火鸡券"))}));
            if (titleBg_) {
                // Measured after setString, because the width depends on the translated text and
                // the coupon's name: a title 300 wide gets a background of 350.
                titleBg_->setContentSize({title_->getContentSize().width + 50, 40});
                titleBg_->setPosition(title_->getPosition());
            }
        }
        fill(true);
        tick();
        setHandler(keys::thanksgiving_close, [this](const Value&) {
            close();
            return Value();
        });
        refreshOnWrite({"items", "activity"}, [this] { fill(false); });
        schedule(
            "countdown",
            [this](float) {
                // Once the theme record is gone the timer ends itself. It starts again only at the
                // next onEnter.
                if (!tick()) unschedule("countdown");
            },
            1.0f);
        hooks_->markThanksGivingSeen();
    }

    void onReturn() override { close(); }
    void onExit() override { unschedule("countdown"); }

private:
    void open(std::string_view panel, const Value& params) {
        if (ctx().panels) ctx().panels->open(panel, PanelParams(params));
    }

    // Builds the table once. A second call returns at once, so entering again reuses the list and
    // its cells.
    void buildList() {
        if (list_ || !listHolder_) return;
        // Kept in a field because fill needs the same height later to decide on the filler row.
        // With 100 of extra height the list becomes 1140 high.
        height_ = kExchangeListHeight + extraListHeight(ctx());
        // The panel and the table share this config object. fill changes it in place and then
        // reloads, so it must not be swapped for a new one after the list is made.
        config_ = std::make_shared<TableViewConfig>(
            TableViewConfig{.TABLE_VIEW_WIDTH = kExchangeListWidth, .TABLE_VIEW_HEIGHT = height_});
        listBox_->setContentSize({kExchangeListWidth, height_});
        listHolder_->setContentSize({kExchangeListWidth, height_});
        list_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config_,
             .parent = listHolder_,
             .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
             .direction = eng::ScrollDirection::Vertical});
    }

    // Rewrites both countdowns; false once the theme record is gone (the labels keep their texts).
    bool tick() {
        const RuleContext* rules = ctx().rules;
        if (!rules) return false;
        const Value theme = ctx().data.get("activity", "theme");
        if (theme.isNil()) return false;
        const int64_t eventLeft = activityTimeLeft(*rules, theme.getInt("end_time"));
        // Without an idle-drops record the drops have ended as far as the player can tell.
        const int64_t dropLeft =
            activityTimeLeft(*rules, ctx().data.get("activity", "drops_block").getInt("effective_time"));
        if (eventTime_)
            eventTime_->setString(ctx().lan("活动结束倒计时") + ": " +
                                  getLeftTime(static_cast<double>(eventLeft)));
        // Zero counts as ended: only a positive remainder is shown as a time.
        if (dropTime_)
            dropTime_->setString(
                ctx().lan("道具掉落倒计时") + ": " +
                (dropLeft > 0 ? getLeftTime(static_cast<double>(dropLeft)) : ctx().lan("已结束")));
        return true;
    }

    // Takes new snapshots first and reloads last, since the reload draws rows through fillRow from
    // coupons_ and entries_.
    void fill(bool first) {
        coupons_ = getItemNum(ctx().data, kHolidayCouponId);
        held_->setString(getFormatNum(coupons_));
        entries_ = exchangeEntries(ctx().data);
        // The coupon label and the entries are already up to date here, even when no table could
        // be built.
        if (!config_ || !list_) return;
        // assign replaces the old sizes, so nothing is left over when the list gets shorter. With
        // 3 entries and a filler, CELL_NUM becomes 4.
        config_->CELL_DATA.assign(entries_.size(), CellSize{kExchangeRowWidth, kExchangeRowHeight});
        if (needsFillerRow(entries_.size(), height_))
            config_->CELL_DATA.push_back({kExchangeRowWidth, kFillerRowHeight});
        config_->CELL_NUM = static_cast<int>(config_->CELL_DATA.size());
        eng::TableView& view = *list_->tableView();
        view.stopScrolling();
        view.reloadData(first ? eng::ReloadOffset::Reset : eng::ReloadOffset::Keep);
    }

    // Returns the row's widget, making it on the cell's first use. Cells are reused for other
    // rows, so the handlers are attached once here and must not capture a row index. They read the
    // sender's tag at the tap instead.
    eng::Widget* rowItem(eng::TableViewCell& cell) {
        if (auto* have = dynamic_cast<eng::Widget*>(cell.getChildByName("pnlTks01"))) return have;
        eng::LayoutLoad load = createWidget(ctx().layouts, "tksItem01");
        if (!load) return nullptr;
        auto* item = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlTks01"));
        if (!item) return nullptr;
        // This reference keeps the item alive between leaving the loaded layout and joining the
        // cell.
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        cell.addChild(keep);
        translateTexts(ctx(), *item, {"nodeExchangeBtnTxt", "nodeNone"});
        eng::Node* slot = item->findChildByName("nodeReward");
        for (eng::Widget* c :
             {slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem_065", kExchangeRewardScale),
              slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", "nodeHero_065", kExchangeRewardScale)})
            cellTouch(
                c, [this](eng::Widget& sender) { rewardTip(sender); }, {}, ctx().touchEnv());
        cellTouch(
            dynamic_cast<eng::Widget*>(item->findChildByName("nodeTksIcon")),
            [this](eng::Widget& sender) { couponTip(sender); }, {}, ctx().touchEnv());
        cellTouch(
            dynamic_cast<eng::Widget*>(item->findChildByName("nodeExchangeBtn")),
            [this](eng::Widget& sender) { exchange(static_cast<size_t>(sender.getTag())); }, {},
            ctx().touchEnv());
        return item;
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        // The table counts from 1: index 1 is entry 0, and with 3 entries index 4 gives 3, which
        // is past the end and so the filler. An index of 0 would wrap to a huge value and also
        // count as filler.
        const size_t at = static_cast<size_t>(index) - 1;
        const bool filler = at >= entries_.size();
        eng::Node* fill = cell.getChildByName("fill");
        // A cell can serve as filler now and as an exchange row later, so both contents stay in it
        // once made and only their visibility changes.
        if (filler && !fill) {
            if (eng::LayoutLoad load = createWidget(ctx().layouts, "scrollViewBottomFill")) {
                load.root->setName("fill");
                cell.addChild(load.root);
                fill = load.root.get();
            }
        }
        if (fill) fill->setVisible(filler);
        // A filler only looks for an existing item to hide. It doesn't build one it would never
        // show.
        eng::Widget* item =
            filler ? dynamic_cast<eng::Widget*>(cell.getChildByName("pnlTks01")) : rowItem(cell);
        if (item) item->setVisible(!filler);
        if (filler || !item) return;

        const ExchangeRowView row = exchangeRowView(entries_[at], coupons_);
        if (eng::Node* slot = item->findChildByName("nodeReward")) {
            slot->setVisible(!row.reward.isNil());
            if (!row.reward.isNil()) fillGiftSlot(ctx(), slot, giftOf(row.reward), 1, kExchangeRewardScale);
            // Both reward cells get the tag, so whichever one is tapped leads rewardTip to this
            // row.
            for (const char* name : {"nodeItem_065", "nodeHero_065"})
                if (eng::Node* c = slot->getChildByName(name)) c->setTag(static_cast<int>(at));
        }
        auto* have = dynamic_cast<eng::Text*>(item->findChildByName("nodeHaveNum"));
        auto* need = dynamic_cast<eng::Text*>(item->findChildByName("nodeNeedNum"));
        if (have) {
            have->setString(getFormatNum(row.held));
            have->setTextColor(row.enough ? eng::Color4B{255, 255, 255, 255} : eng::Color4B{255, 0, 0, 255});
        }
        if (need) {
            need->setString("/" + getFormatNum(row.cost));
            // Placed after the held number has its new text, as its width changes with the digits:
            // at x 100 with a width of 40, the cost starts at 140.
            if (have) need->setPositionX(have->getPositionX() + have->getContentSize().width);
        }
        auto* count = dynamic_cast<eng::Text*>(item->findChildByName("nodeCount"));
        if (count) {
            count->setVisible(row.limited && !row.soldOut);
            count->setString(row.limited ? ctx().text.lan("可兑换{1}次", {Value(row.left)}) : std::string());
        }
        if (eng::Node* none = item->findChildByName("nodeNone")) none->setVisible(row.soldOut);
        if (auto* btn = dynamic_cast<eng::Widget*>(item->findChildByName("nodeExchangeBtn"))) {
            btn->setTag(static_cast<int>(at));
            // Shown and active are separate states: a button can be visible yet grey and deaf to
            // touches.
            btn->setVisible(row.buttonShown);
            btn->setTouchEnabled(row.buttonActive);
            if (ctx().cells) ctx().cells->colors().turnGray(*btn, !row.buttonActive);
        }
    }

    void showTip(const Gift& gift, eng::Widget& anchor) {
        if (!ctx().rules) return;
        const eng::Size size = anchor.getContentSize();
        // The tip gets three quarters of the anchor's scaled size: a 100 x 100 cell at scale 0.8
        // is passed as 60 x 60.
        const float scale = anchor.getScale() * 0.75f;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams p) {
                if (ctx().panels) ctx().panels->open(panel, std::move(p));
            },
            GiftTipParams{.gift = gift,
                          .node = &anchor,
                          .nodeSize = eng::Size{size.width * scale, size.height * scale},
                          .pos = {}});
    }

    void couponTip(eng::Widget& anchor) {
        showTip(
            Gift{.category = num(GiftType::GiftTypeItem), .id = kHolidayCouponId, .count = 1, .extra = {}},
            anchor);
    }

    void rewardTip(eng::Widget& sender) {
        const size_t at = static_cast<size_t>(sender.getTag());
        // The list may have become shorter since the tag was set. A negative tag turns into a huge
        // size_t and is dropped here too.
        if (at >= entries_.size()) return;
        const ExchangeRowView row = exchangeRowView(entries_[at], coupons_);
        if (!row.reward.isNil()) showTip(giftOf(row.reward), sender);
    }

    void exchange(size_t at) {
        if (at >= entries_.size()) return;
        // Worked out anew from the current snapshots, so the tap is judged by the present data and
        // not by how the button was last drawn.
        const ExchangeRowView row = exchangeRowView(entries_[at], coupons_);
        if (!row.buttonActive) return;
        if (row.opensGoldPopup) {
            open("exchangeGold", Value::record({{"item", row.reward}}));
            return;
        }
        if (!ctx().apis) return;
        // Copied for the reply, which arrives after this call's row is gone and when entries_ may
        // hold other rows.
        const int64_t gid = row.gid;
        ctx().apis->ActivityApi.ReqEvtExchange(
            whileShown([this, gid](const RpcRet& ret, const Value& msg) {
                // A failed exchange stops here: no reward popup, and the stored count stays as it
                // was.
                if (ret.retcode != WCODE::OK) return;
                const GiftList got = getCommenGetFormatDataByDropData(msg.get("drops"));
                if (!got.empty())
                    open("commonGet", Value::record({{"mode", Value(int64_t{5})},
                                                     {"showList", giftsToValue(got)},
                                                     {"delay", Value(true)}}));
                // No refill is called here. Storing the count sets off the one registered in
                // onEnter.
                storeExchangeCntUse(ctx().data, gid, msg);
            }),
            gid, std::nullopt);
    }

    std::shared_ptr<const TaskEventHooks> hooks_;
    eng::Text* title_ = nullptr;
    eng::Widget* titleBg_ = nullptr;
    eng::Text* held_ = nullptr;
    eng::Text* eventTime_ = nullptr;
    eng::Text* dropTime_ = nullptr;
    eng::Widget* listBox_ = nullptr;
    eng::Widget* listHolder_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    float height_ = kExchangeListHeight;
    std::vector<Value> entries_;
    // Coupons held at the last fill. Rows, tips and exchanges all use this number, so they agree
    // with the label until the next fill.
    int64_t coupons_ = 0;
};

}  // namespace

// The factory's closure holds its own reference to the hooks and hands a copy to each panel, so
// they live as long as either does.
void registerThanksgiving(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks) {
    panels.add("thanksgiving", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<thanksgiving>(ctx, hooks);
    });
}

}  // namespace zq
