// mallActivity: the mall's event tab (mall tab 3), the page of the reward tracks: the growth fund, the medal
// pass and the conqueror pass. A track bar switches between the open tracks (shown with two or three; with
// one the lists are 90 taller), a header shows the track, and the rows are claimed from a vertical list.
// With no open track the page shows the tab strip and an empty-state line, no track bar and no countdown.
//
// Open parameter mType: the track shown first (missing or 0: the first with a red dot, else the first).
// Keys while shown: "mallActivity_refresh" {isFirst | isFirst1, isFirst2, isFirst100} and
// "mallActivity_close".

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/ColorEffects.h"
#include "game/core/Formats.h"
#include "game/core/keys/MallKeys.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/mall/RewardTracks.h"
#include "game/net/api/GameApis.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/GiftOps.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kBarHeight = 89;
// The height the lists are configured with and also the unit of the offset arithmetic in
// reloadList(); the two must stay equal or the scroll range no longer fits the rows.
constexpr float kRowHeight = 130;
// refreshUI() applies this twice when a single track is open: as a shift of the headers and lists,
// and as extra list height.
constexpr float kNoBarExtra = 90;
constexpr float kCellScale = 0.8f;

// Says which lists jump back to their first row of interest instead of keeping their scroll
// position: isFirst1 for the fund, isFirst2 for the passes. The default keeps positions, which
// suits a redraw after a claim; `isFirst` sets every flag.
struct Options {
    bool isFirst1 = false, isFirst2 = false, isFirst100 = false;
    static Options of(const Value& v) {
        const bool all = v.getBool("isFirst");
        return {all || v.getBool("isFirst1"), all || v.getBool("isFirst2"), all || v.getBool("isFirst100")};
    }
};

// Null when the table has no row for the track; the callers test for it.
const MallCfgRow* trackCfg(int mType) {
    return findMallCfg(num(MallType::MallType_Activity), mType);
}

// refreshUI() is the single way to redraw: it collects the open tracks, settles which is shown,
// sizes the lists, then fills the fund or the pass part. List 0 belongs to the fund and list 1 is
// shared by both passes. The cells are filled by callbacks that read fundRows_ and passRows_, so
// those must be replaced before a list is reloaded.
class mallActivity final : public Panel {
public:
    mallActivity(PanelContext& ctx, std::shared_ptr<const MallHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        top_ = bindMallTabs(*this, ctx(), bind("nodeMallTopItem"));
        barBox_ = bind<eng::Widget>("pnlScrollView100");
        barHolder_ = bind("pnlTableView100");
        boxes_[0] = bind<eng::Widget>("pnlScrollView1");
        holders_[0] = bind<eng::Widget>("pnlTableView1");
        boxes_[1] = bind<eng::Widget>("pnlScrollView2");
        holders_[1] = bind<eng::Widget>("pnlTableView2");
        fundHead_ = bind<eng::Widget>("imgTopBgFund");
        passHead_ = bind<eng::Widget>("imgTopBg2");
        buyFund_ = bind<eng::Widget>("imgBuyFund");
        fundTitle_ = bind("imgGiftTitleFund");
        fundTime_ = bind("pnlTimeFund");
        lblFundTime_ = bind<eng::Text>("lblTimeFund");
        buy2_ = bind<eng::Widget>("imgBuy2");
        title2_ = bind("imgGiftTitle2");
        name2_ = bind<eng::Text>("lblName2");
        content2_ = bind<eng::Text>("lblContent2");
        points2_ = bind<eng::Text>("lblPointNum2");
        time2_ = bind<eng::Text>("lblTime2");
        help_ = bind<eng::Widget>("btnHelp");
        empty_ = bind<eng::Text>("lblEmpty");
        // The layout positions are recorded before any shift. refreshUI() adds its rise to these,
        // so two refreshes in a row give 90 and 90, not 90 and 180.
        for (size_t i = 0; i < risers().size(); ++i) riserY_[i] = risers()[i]->getPositionY();
        onTap(help_, [this] {
            if (ctx().panels)
                ctx().panels->open(
                    "commonHelp",
                    Value::record({{"mode", Value(shownTrack() == kTrackMedal ? 1020 : 1021)}}));
        });
        onTap("btnGo_fund", [this] {
            if (ctx().panels) ctx().panels->showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_STREET));
        });
        onTap("btnGo2", [this] {
            if (shownTrack() == kTrackMedal) {
                if (ctx().panels) ctx().panels->showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_TASK));
            } else {
                hooks_->openPnl("pillage", Value::record({{"openMode", Value(2)}}));
            }
        });
        onTap(buyFund_, [this] {
            // Looked up again at the tap, since the fund can end or be activated after the header
            // was drawn.
            const FundActivity fund = getActivityData_fund(*ctx().rules);
            if (fund.isOpen && !fund.isBuy && ctx().panels)
                ctx().panels->open("mallUnlockPop", Value::record({{"mode", Value(kTrackFund)}}));
        });
        onTap(buy2_, [this] {
            const int track = shownTrack();
            const PassUnlock u = track == kTrackMedal ? isUnlockExtraMedalGift(*ctx().rules)
                                                      : isUnlockExtraConquerorGift(*ctx().rules);
            // A topup_gid of 0 means there is no unlock product to offer, so the tap does nothing.
            if (!u.isBuy && u.topup_gid != 0 && ctx().panels)
                ctx().panels->open("mallUnlockPop", Value::record({{"mode", Value(track)}}));
        });
    }

    void onEnter() override {
        // Forgets the track of the last opening, so that chooseTrack() looks at the mType
        // parameter and the red dots again.
        shown_.reset();
        buildBar();
        refreshUI(Options{true, true, true});
        // Lets other code redraw the page while it is shown; the value passed decides which lists
        // lose their scroll position.
        setHandler(keys::mallActivity_refresh, [this](const Value& v) {
            refreshUI(Options::of(v));
            return Value();
        });
        setHandler(keys::mallActivity_close, [this](const Value&) {
            closeMallPage(*this, ctx(), *hooks_);
            return Value();
        });
    }

    void onReturn() override { closeMallPage(*this, ctx(), *hooks_); }
    void onExit() override {
        // Either countdown may be running, depending on the track shown last, so both are stopped.
        unschedule("fundCountdown");
        unschedule("passCountdown");
    }

private:
    // The track number behind the position shown_, or 0 when none is chosen or the position is
    // past the end. 0 equals no track constant, so comparisons with one simply fail.
    int shownTrack() const { return shown_ && *shown_ < tracks_.size() ? tracks_[*shown_] : 0; }

    void buildBar() {
        // The bar is built at the first opening and reused afterwards.
        if (bar_ || !barHolder_) return;
        // The config is shared with the table view, and drawBar() later writes the cell width and
        // count into it; the width given here is just a starting value.
        barConfig_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kMallListWidth,
                                                                       .TABLE_VIEW_HEIGHT = kBarHeight,
                                                                       .CELL_WIDTH = 360,
                                                                       .CELL_HEIGHT = kBarHeight});
        bar_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = barConfig_,
             .parent = barHolder_,
             .refreshcell = [this](eng::TableViewCell& cell, int index) { fillTrackCell(cell, index); },
             .direction = eng::ScrollDirection::Horizontal});
    }

    // Builds list 0 (fund) or 1 (pass) at this height, again when the height changed.
    void sizeList(int which, float height) {
        if (boxes_[which]) boxes_[which]->setContentSize({kMallListWidth, height});
        if (!holders_[which]) return;
        holders_[which]->setContentSize({kMallListWidth, height});
        // An unchanged height keeps the existing list and with it the scroll position that
        // reloadList() may want to preserve.
        if (lists_[which] && listHeight_[which] == height) return;
        // A list is made for one height, so a new height means a new list; the old one leaves the
        // tree first.
        if (lists_[which]) lists_[which]->removeFromParent();
        listHeight_[which] = height;
        configs_[which] =
            std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kMallListWidth,
                                                              .TABLE_VIEW_HEIGHT = height,
                                                              .CELL_WIDTH = kMallListWidth,
                                                              .CELL_HEIGHT = kRowHeight});
        TableViewWithBar::Params p{.TableViewConfig = configs_[which],
                                   .parent = holders_[which],
                                   .direction = eng::ScrollDirection::Vertical};
        if (which == 0) {
            p.refreshcell = [this](eng::TableViewCell& cell, int index) { fillFundRow(cell, index); };
        } else {
            p.refreshcell = [this](eng::TableViewCell& cell, int index) { fillPassRow(cell, index); };
            // Which row is the highest on screen changes with scrolling, so the pass list redraws
            // its trailing bar from this callback. The fund list has no such bar.
            p.scrollCallback = [this](AnimatedTableView&) { drawTrailingBar(); };
        }
        lists_[which] = TableViewWithBar::create(WidgetEnv::of(ctx()), std::move(p));
    }

    void refreshUI(Options o) {
        showMallTabs(top_, MallType::MallType_Activity, *hooks_);
        const RuleContext* rules = ctx().rules;
        if (!rules) {
            ctx().error("mallActivity: no rules");
            return;
        }
        // Rebuilt at every refresh because tracks open and end with time. shown_ is a position in
        // this list, so the order of these three tests is also the order of the bar.
        tracks_.clear();
        if (getActivityData_fund(*rules).isOpen) tracks_.push_back(kTrackFund);
        if (isOpenActivity_medal(*rules)) tracks_.push_back(kTrackMedal);
        if (isOpenActivity_conqueror(*rules)) tracks_.push_back(kTrackConqueror);
        const bool none = tracks_.empty();
        empty_->setVisible(none);
        if (none) {
            // With no track left there is no header to count down in; a later refresh that finds a
            // track starts its timer again.
            unschedule("fundCountdown");
            unschedule("passCountdown");
            for (eng::Node* n : {static_cast<eng::Node*>(barBox_), static_cast<eng::Node*>(fundHead_),
                                 static_cast<eng::Node*>(passHead_), static_cast<eng::Node*>(boxes_[0]),
                                 static_cast<eng::Node*>(boxes_[1])})
                if (n) n->setVisible(false);
            return;
        }
        // Must come before drawBar(), whose cells compare their position with shown_ to light the
        // chosen one.
        chooseTrack();
        barBox_->setVisible(tracks_.size() > 1);
        if (tracks_.size() > 1) drawBar();
        const float rise = tracks_.size() <= 1 ? kNoBarExtra : 0;
        // Set from the recorded layout position, never from the current one, so the rise can be
        // applied and withdrawn any number of times.
        for (size_t i = 0; i < risers().size(); ++i) risers()[i]->setPositionY(riserY_[i] + rise);
        const float height = kMallEventListHeight + extraListHeight(ctx()) + rise;
        // Both lists are sized whichever track is shown, so a switch finds its list ready. This
        // comes before the refresh of either part, because reloadList() works with the height
        // stored here.
        sizeList(0, height);
        sizeList(1, height);
        const int track = shownTrack();
        if (boxes_[0]) boxes_[0]->setVisible(track == kTrackFund);
        if (boxes_[1]) boxes_[1]->setVisible(track != kTrackFund);
        help_->setVisible(track != kTrackFund);
        fundHead_->setVisible(track == kTrackFund);
        passHead_->setVisible(track != kTrackFund);
        // The fund has its own header and item widgets while the passes share one set, so the
        // pictures are set again on every refresh.
        if (const MallCfgRow* cfg = trackCfg(track)) {
            setMallTopBgPic(track == kTrackFund ? fundHead_ : passHead_, cfg->picId);
            setMallItemPic(track == kTrackFund ? buyFund_ : buy2_, cfg->item);
        }
        if (track == kTrackFund) {
            // The track just left may still have its timer running; each branch stops the other's.
            unschedule("passCountdown");
            refreshUI_fund(o.isFirst1);
        } else {
            unschedule("fundCountdown");
            refreshUI_medal_conqueror(o.isFirst2);
        }
    }

    void chooseTrack() {
        // The parameter and the red dots count just once per opening; after that the player's
        // choice stands and is only checked against the list.
        if (!shown_) {
            shown_ = 0;
            const int64_t wanted = params().getInt("mType");
            if (wanted != 0) {
                // With fund and conqueror open, tracks_ is {1, 3}, so a wanted 3 gives position 1.
                // A wanted track that is not open leaves position 0.
                for (size_t i = 0; i < tracks_.size(); ++i)
                    if (tracks_[i] == wanted) shown_ = i;
            } else {
                for (size_t i = 0; i < tracks_.size(); ++i)
                    if (isShowRedPoint_mallActivityByType(*ctx().rules, tracks_[i])) {
                        shown_ = i;
                        break;
                    }
            }
        }
        // The list may have become shorter since the choice: position 2 with two tracks left falls
        // back to the first.
        if (*shown_ >= tracks_.size()) shown_ = 0;
    }

    // The number in the name of the track cell's layout, mallBottomItem1 to mallBottomItem3, and
    // the key to the cell width in drawBar().
    int cellKind() const { return tracks_.size() == 2 ? 2 : tracks_.size() == 3 ? 3 : 1; }

    void drawBar() {
        if (!bar_) return;
        // Two cells of 360 and three of 240 both come to 720, so the cells span the same width
        // with either number of tracks.
        barConfig_->CELL_WIDTH = cellKind() == 2 ? 360.f : cellKind() == 3 ? 240.f : 200.f;
        barConfig_->CELL_NUM = static_cast<int>(tracks_.size());
        bar_->tableView()->reloadData(eng::ReloadOffset::Reset);
    }

    void fillTrackCell(eng::TableViewCell& cell, int index) {
        // Cell indexes count from 1 here. An index of 0 would wrap to a huge value and be turned
        // away by the range test on the next line.
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= tracks_.size()) return;
        auto* item = dynamic_cast<eng::Widget*>(cell.getChildByName("pnlMallBottomItem"));
        // A reused cell may hold an item built for another number of tracks. The tag records the
        // kind it was built as, and a mismatch forces a rebuild.
        if (item && item->getTag() != cellKind()) {
            item->removeFromParent();
            item = nullptr;
        }
        if (!item) {
            eng::LayoutLoad load = createWidget(ctx().layouts, fmt::format("mallBottomItem{}", cellKind()));
            if (!load) return;
            item = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlMallBottomItem"));
            if (!item) return;
            // Holds the item while it has no parent; removing it from the loaded layout could
            // otherwise destroy it before the cell takes it. The name is looked up as a direct
            // child of the cell, so it is the item and not the layout root that is added.
            auto keep = item->shared_from_this();
            item->removeFromParent(false);
            item->setTag(cellKind());
            cell.addChild(keep);
            cellTouch(
                dynamic_cast<eng::Widget*>(item->findChildByName("imgBgOff")),
                [this](eng::Widget& sender) {
                    // The position comes from the tag, not from a capture, because the cell can be
                    // reused for another track after this handler is attached.
                    shown_ = static_cast<size_t>(sender.getTag());
                    // The list shown by the new choice starts at its first row of interest.
                    refreshUI(Options{true, true, false});
                },
                CellTouchParams{.originalScale = 1, .clickScale = 1}, ctx().touchEnv());
        }
        const int track = tracks_[at];
        const bool on = shown_ && *shown_ == at;
        if (auto* n = item->findChildByName("imgBgOff")) {
            n->setVisible(!on);
            // Refreshed at every fill; the touch handler above relies on it.
            n->setTag(static_cast<int>(at));
        }
        if (auto* n = item->findChildByName("imgBgOn")) n->setVisible(on);
        const MallCfgRow* cfg = trackCfg(track);
        if (auto* n = dynamic_cast<eng::Text*>(item->findChildByName("lblName")); n && cfg)
            n->setString(ctx().lan(cfg->name1));
        if (cfg)
            setMallBottomIconPic(dynamic_cast<eng::Widget*>(item->findChildByName("imgIcon")), cfg->labelId);
        if (auto* n = item->findChildByName("imgRedPoint"))
            n->setVisible(isShowRedPoint_mallActivityByType(*ctx().rules, track));
    }

    // Scrolls list `which` to its first-draw row, or keeps its offset within the scroll range.
    void reloadList(int which, int rows, int firstRow, bool first) {
        // Nothing to load when sizeList() found no holder to build the list in.
        if (!lists_[which]) return;
        configs_[which]->CELL_NUM = rows;
        eng::TableView& view = *lists_[which]->tableView();
        // Read before the reload, which resets the offset.
        const float keep = view.getContentOffset().y;
        view.reloadData(eng::ReloadOffset::Reset);
        // The offset that puts the first row at the top. In a view 650 high, 10 rows give 650 -
        // 1300 = -650, so the range is -650 to 0; 3 rows give 260.
        const float lowest = listHeight_[which] - static_cast<float>(rows) * kRowHeight;
        // Rows that do not fill the view make both limits equal, 260 in the case of 3 rows, which
        // pins them to the top. The max also keeps the lower limit from exceeding the upper one,
        // as std::clamp requires.
        const float highest = std::max(lowest, 0.f);
        const float y = first ? offsetForTopRow(firstRow, rows, kRowHeight, listHeight_[which])
                              : std::clamp(keep, lowest, highest);
        view.setContentOffset({0, y});
    }

    // ---- fund
    // ----------------------------------------------------------------------------------------------

    void refreshUI_fund(bool first) {
        const RuleContext& rules = *ctx().rules;
        const FundActivity fund = getActivityData_fund(rules);
        // The state is fetched again here, and a fund that is no longer open closes the whole page
        // before anything is drawn.
        if (!fund.isOpen) {
            closeMallPage(*this, ctx(), *hooks_);
            return;
        }
        // Grey marks a fund that is not activated, not a dead button: the same condition enables
        // the touch that opens the unlock popup.
        if (ctx().cells) ctx().cells->colors().turnGray(*buyFund_, !fund.isBuy);
        buyFund_->setTouchEnabled(!fund.isBuy);
        if (fundTitle_) fundTitle_->setVisible(!fund.isBuy);
        if (fundTime_) fundTime_->setVisible(!fund.isBuy);
        // A refresh can find the fund activated since the last one, and then no countdown may go
        // on; otherwise it is started afresh below.
        unschedule("fundCountdown");
        if (!fund.isBuy) {
            // fundTick() finds the product by this id, so it must be set before the first tick.
            fundGid_ = fund.topup_gid;
            // The first tick runs at once, so the label is right without waiting a second, and the
            // timer is started only if there is time left.
            if (fundTick())
                schedule(
                    "fundCountdown",
                    [this](float) {
                        if (!fundTick()) unschedule("fundCountdown");
                    },
                    1.0f);
        }
        // The rows are replaced before the reload, since fillFundRow() reads them while the list
        // fills its cells.
        fundRows_ = getFund_showList(rules);
        reloadList(0, static_cast<int>(fundRows_.size()), firstDrawRow(fundRows_), first);
    }

    // Writes the time left and returns whether to go on ticking. A product without an end_time
    // stops the countdown and leaves the label alone.
    bool fundTick() {
        const RuleContext& rules = *ctx().rules;
        const Value duration = topupProduct(rules, fundGid_).getTable("duration");
        if (!duration.has("end_time")) return false;
        const double left = duration.getNumber("end_time") - rules.now();
        if (lblFundTime_)
            lblFundTime_->setString(ctx().text.lan("购买剩余时间：{1}", {Value(getLeftTime(left))}));
        // Exactly 0 left counts as over, since end_time itself is outside the open period. The
        // redraw that follows is deferred because this tick may be running inside refreshUI(),
        // which would otherwise be entered a second time.
        if (left > 0) return true;
        // The fund is no longer open: it leaves the track bar.
        after(0, [this] { refreshUI(Options{}); });
        return false;
    }

    void fillFundRow(eng::TableViewCell& cell, int index) {
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= fundRows_.size()) return;
        const FundRow& row = fundRows_[at];
        // The lambda runs once, when the cell first gets its item. Everything that depends on the
        // row is set below at every fill, and the handlers learn their row from the tags.
        eng::Widget* item =
            rowItem(cell, "mallActivityItem1", "pnlMallActivityItem1", [this](eng::Widget& item) {
                eng::Widget* bag = slotCell(ctx(), item.findChildByName("nodeBag01"), "bagItem", "nodeBagBg",
                                            "bagItem", kCellScale);
                cellTouch(
                    bag,
                    [this](eng::Widget& sender) {
                        const size_t i = static_cast<size_t>(sender.getTag());
                        // The tag is checked against the rows of the moment, which a refresh may
                        // have replaced with a shorter list.
                        if (i < fundRows_.size()) showTip(fundRows_[i].reward, sender);
                    },
                    {}, ctx().touchEnv());
                cellTouch(
                    dynamic_cast<eng::Widget*>(item.findChildByName("btnAction")),
                    [this](eng::Widget& sender) { claimFund(static_cast<size_t>(sender.getTag())); }, {},
                    ctx().touchEnv());
            });
        if (!item) return;
        eng::Node* bagSlot = item->findChildByName("nodeBag01");
        auto* bag = dynamic_cast<eng::Widget*>(bagSlot ? bagSlot->getChildByName("bagItem") : nullptr);
        if (bag) {
            bag->setTag(static_cast<int>(at));
            // A reused cell may still show another row's reward, so a row without one hides the
            // bag instead of leaving it unfilled.
            bag->setVisible(row.reward.category != 0);
            if (ctx().cells && row.reward.category != 0)
                fillItemCell(*ctx().cells, bag, ItemParams{.gift = row.reward, .isShowNum = true});
        }
        if (row.reward.category == 0)
            ctx().log.warn(fmt::format("mallActivity: fund row {} has no reward", row.id));
        const int64_t cleared = getClearBlockNode(*ctx().rules);
        text(item, "lblContent", ctx().text.lan("通过第{1}章可领取", {Value(row.chapter)}));
        if (auto* pro = dynamic_cast<eng::Text*>(item->findChildByName("lblPro"))) {
            // Three chapters cleared of five reads (3/5) in red; from five on the label turns
            // green.
            pro->setString(fmt::format("({}/{})", cleared, row.chapter));
            pro->setTextColor(cleared >= row.chapter ? eng::Color4B{90, 220, 90, 255}
                                                     : eng::Color4B{230, 80, 80, 255});
        }
        const auto state = row.state;
        auto* btn = dynamic_cast<eng::Widget*>(item->findChildByName("btnAction"));
        if (ctx().cells) {
            // The progress label is left out of the greying so that a taken row keeps its coloured
            // count.
            static const std::set<std::string, std::less<>> kKeep = {"lblPro"};
            // The whole row is treated first and the button after it, because the button lies
            // inside the row and needs a grey state of its own.
            ctx().cells->colors().turnGray(*item, state == FundRowState::Taken, &kKeep);
            if (btn)
                ctx().cells->colors().turnGray(
                    *btn, state == FundRowState::WaitChapter || state == FundRowState::Locked);
        }
        if (btn) {
            // A taken row swaps the button for the "already" label. The waiting and locked rows
            // keep it visible but grey and dead.
            btn->setVisible(state != FundRowState::Taken);
            btn->setTouchEnabled(state == FundRowState::Claimable);
            btn->setTag(static_cast<int>(at));
        }
        text(item, "lblAction", ctx().lan("领取"));
        text(item, "lblAlready", ctx().lan("已领取"));
        show(item, "lblAlready", state == FundRowState::Taken);
        show(item, "imgRedPoint", state == FundRowState::Claimable);
    }

    void claimFund(size_t at) {
        // The tag may be stale after a refresh, so the position and the state are both checked
        // before anything is sent.
        if (at >= fundRows_.size() || fundRows_[at].state != FundRowState::Claimable || !ctx().apis) return;
        // The chapter is tested again at the tap.
        if (getClearBlockNode(*ctx().rules) < fundRows_[at].chapter) return;
        // Fund rows are claimed by id, whereas passAction() sends the row's order.
        ctx().apis->ActivityApi.TakeMedalBonus(claimDone(), kMedalTypeBase, fundRows_[at].id,
                                               kMedalEventFund);
    }

    // ---- passes
    // --------------------------------------------------------------------------------------------

    void refreshUI_medal_conqueror(bool first) {
        const RuleContext& rules = *ctx().rules;
        const int track = shownTrack();
        const bool medal = track == kTrackMedal;
        name2_->setString(ctx().lan(medal ? "功勋点" : "征服者之证"));
        if (content2_)
            content2_->setString(ctx().lan(medal ? "功勋点可从每日任务和每周任务的宝箱中获得"
                                                 : "征服者之证可通过击败劫掠游戏的首领获得"));
        points2_->setString(getFormatNum(passPoints(rules, track)));
        const PassUnlock unlock = medal ? isUnlockExtraMedalGift(rules) : isUnlockExtraConquerorGift(rules);
        if (ctx().cells) ctx().cells->colors().turnGray(*buy2_, !unlock.isBuy);
        // As with the fund, the grey item is the one that can be tapped: it opens the unlock popup
        // until the pass is unlocked.
        buy2_->setTouchEnabled(!unlock.isBuy);
        if (title2_) title2_->setVisible(!unlock.isBuy);
        // Both passes use the same timer name, so the old timer is dropped before the track now
        // shown starts its own.
        unschedule("passCountdown");
        if (passTick())
            schedule(
                "passCountdown",
                [this](float) {
                    if (!passTick()) unschedule("passCountdown");
                },
                1.0f);
        // Replaced before the reload and before drawTrailingBar(), both of which read the scores
        // from here.
        passRows_ = getMedalOrConqueror_showList(rules, track);
        // A scroll still gliding would carry the list away from the offset that reloadList() is
        // about to set.
        if (lists_[1]) lists_[1]->tableView()->stopScrolling();
        reloadList(1, static_cast<int>(passRows_.size()), firstDrawRow(passRows_), first);
        // Called directly as well as from the scroll callback, so that the bar is right even if
        // the list is never moved.
        drawTrailingBar();
    }

    // Returns whether to go on ticking. It reads the record of the track shown at that moment;
    // without a numeric `expired` the label stays as it is. At zero the last time is written and
    // the ticking ends, with no redraw as in fundTick().
    bool passTick() {
        const int track = shownTrack();
        const Value* expired =
            ctx().data.peek(track == kTrackMedal ? "medal" : "conqueror", KeyRef("expired"));
        if (!expired || !expired->isNumber()) return false;
        const double left = std::max(0.0, expired->asNumber() - ctx().rules->now());
        time2_->setString(ctx().text.lan("重置时间：{1}", {Value(getLeftTime(left))}));
        return left > 0;
    }

    void fillPassRow(eng::TableViewCell& cell, int index) {
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= passRows_.size()) return;
        // Later rows are drawn over earlier ones where neighbouring cells overlap.
        cell.setLocalZOrder(index);
        const PassRow& row = passRows_[at];
        eng::Widget* item =
            rowItem(cell, "mallActivityItem2", "pnlMallActivityItem2", [this](eng::Widget& item) {
                for (int n = 1; n <= 3; ++n) {
                    eng::Node* slot = item.findChildByName(fmt::format("nodeBag0{}_b", n));
                    eng::Node* medalBag = slot ? slot->getChildByName("nodeMedalBag_c") : nullptr;
                    slotCell(ctx(), medalBag ? medalBag->getChildByName("nodeBagItem2_c") : nullptr,
                             "bagItem", "nodeBagBg", "bagItem", kCellScale);
                    cellTouch(
                        dynamic_cast<eng::Widget*>(medalBag),
                        [this](eng::Widget& sender) {
                            // Undoes the tag written further down, position x 3 + gift number: 14
                            // gives row position 14 / 3 = 4 and gift 14 % 3 = 2, the third one.
                            const size_t i = static_cast<size_t>(sender.getTag()) / 3;
                            if (i >= passRows_.size()) return;
                            const PassRow& r = passRows_[i];
                            const int c = sender.getTag() % 3;
                            showTip(c == 0 ? r.reward1 : c == 1 ? r.reward2 : r.reward3, sender);
                        },
                        {}, ctx().touchEnv());
                }
                // Both buttons lead to passAction(), which goes by the row's state and not by
                // which button was tapped.
                for (const char* b : {"btnAction1_b", "btnAction2_b"})
                    cellTouch(
                        dynamic_cast<eng::Widget*>(item.findChildByName(b)),
                        [this](eng::Widget& sender) { passAction(static_cast<size_t>(sender.getTag())); }, {},
                        ctx().touchEnv());
            });
        if (!item) return;
        if (row.reward1.category == 0)
            ctx().log.warn(fmt::format("mallActivity: pass row {} has no reward", row.id));
        const Gift* gifts[3] = {&row.reward1, &row.reward2, &row.reward3};
        for (int n = 0; n < 3; ++n) {
            eng::Node* slot = item->findChildByName(fmt::format("nodeBag0{}_b", n + 1));
            if (!slot) continue;
            const Gift& g = *gifts[n];
            slot->setVisible(g.category != 0);
            eng::Node* medalBag = slot->getChildByName("nodeMedalBag_c");
            // Tags and contents are set just for gifts that exist; a hidden slot keeps its old
            // ones until a later fill shows it again.
            if (g.category == 0 || !medalBag || !ctx().cells) continue;
            medalBag->setTag(static_cast<int>(at) * 3 + n);
            // Gift 1 is the base reward. Gifts 2 and 3 form the extra reward, which is taken as a
            // whole, so they share one flag and need the pass unlocked.
            const bool taken = n == 0 ? row.isTakenNormal : row.isTakenExtra;
            const bool unlocked = n == 0 || row.isUnlockExtra;
            text(medalBag, "lblTaken_c", ctx().lan("已领取"));
            // The claimable mark is decided per gift, not by the row's state: on an unlocked,
            // reached row with nothing taken, all the gifts present are marked although the button
            // claims the base first.
            fillMedalRewardCell(*ctx().cells, medalBag,
                                ItemParams{.gift = g,
                                           .isShowNum = true,
                                           .isTaken = taken,
                                           .isUnlock = unlocked,
                                           .isCanGet = !taken && row.isUnlockNormal && unlocked});
        }
        drawPassButtons(*item, row, at);
        drawSegment(*item, at);
    }

    // The states fall into four looks: the first button live (1, 3, 5), the first button grey (0,
    // 6), the second button (2, 7), and no button but the "already" label (4). Both buttons are
    // set at every fill, since a reused cell may come from any other state.
    void drawPassButtons(eng::Widget& item, const PassRow& row, size_t at) {
        const int s = static_cast<int>(row.state);
        auto* b1 = dynamic_cast<eng::Widget*>(item.findChildByName("btnAction1_b"));
        auto* b2 = dynamic_cast<eng::Widget*>(item.findChildByName("btnAction2_b"));
        const bool useFirst = s == 0 || s == 1 || s == 3 || s == 5 || s == 6;
        const bool useSecond = s == 2 || s == 7;
        if (b1) {
            b1->setVisible(useFirst);
            b1->setTouchEnabled(s == 1 || s == 3 || s == 5);
            b1->setTag(static_cast<int>(at));
            if (ctx().cells) ctx().cells->colors().turnGray(*b1, s == 0 || s == 6);
        }
        if (b2) {
            b2->setVisible(useSecond);
            b2->setTouchEnabled(useSecond);
            b2->setTag(static_cast<int>(at));
        }
        text(&item, "lblBtnAction1_b", ctx().lan("领取"));
        // State 7 offers points for gold. In state 2 the base is taken and the pass locked, so the
        // tap ends in a toast about unlocking.
        text(&item, "lblBtnAction2_b", ctx().lan(s == 7 ? "金币购买" : "继续领取"));
        text(&item, "lblAlready_b", ctx().lan("已领取"));
        show(&item, "imgRedPoint_b", s == 1 || s == 3 || s == 5);
        show(&item, "lblAlready_b", s == 4);
    }

    // Each row after the first draws the stretch from the previous row's score to its own. With
    // scores 100 and 200 and 150 points, the second row has its top gem lit, its bottom gem dark
    // and the bar half full.
    void drawSegment(eng::Widget& item, size_t at) {
        const int64_t points = passPoints(*ctx().rules, shownTrack());
        const int64_t score = passRows_[at].score;
        const bool first = at == 0;
        show(&item, "pnlBar_b", !first);
        show(&item, "pnlBarBottom_b", !first);
        show(&item, "pnlBarTop_b", true);
        // Off by default, since a reused cell may have been the trailing one before;
        // drawTrailingBar() turns it on where it belongs.
        show(&item, "pnlBar2_b", false);
        // The first row has no row before it, so its top gem stands for its own score.
        lit(item, "imgTopGemstone", points >= (first ? score : passRows_[at - 1].score));
        text(&item, "lblBarTop_b", first ? std::string() : std::to_string(passRows_[at - 1].score));
        // The bar and the bottom label were hidden above, and there is no previous score to
        // measure from.
        if (first) return;
        text(&item, "lblBarBottom_b", std::to_string(score));
        lit(item, "imgBottomGemstone", points >= score);
        if (auto* bar = dynamic_cast<eng::LoadingBar*>(item.findChildByName("bar_b")))
            bar->setPercent(static_cast<float>(segmentPercent(points, passRows_[at - 1].score, score)));
    }

    // The highest row on screen, unless the last, continues the bar toward the next row.
    void drawTrailingBar() {
        // Also reached from the scroll callback, so it makes sure that the pass list exists and
        // that a pass is the track shown.
        if (!lists_[1] || shownTrack() == kTrackFund) return;
        const int64_t points = passPoints(*ctx().rules, shownTrack());
        long highest = -1;
        const auto cells = lists_[1]->tableView()->cellsInUse();
        for (eng::TableViewCell* c : cells) highest = std::max(highest, c->getIdx());
        for (eng::TableViewCell* c : cells) {
            auto* item = dynamic_cast<eng::Widget*>(c->getChildByName("pnlMallActivityItem2"));
            if (!item) continue;
            // getIdx() counts from 0 and is used as the row position directly, unlike the index
            // handed to the fill callbacks.
            const size_t i = static_cast<size_t>(c->getIdx());
            // With 10 rows and positions 3 to 8 in use, position 8 draws the bar toward 9. Once 9
            // itself is in use there is no next row, and no cell has the bar.
            const bool trailing = c->getIdx() == highest && i + 1 < passRows_.size();
            // Set on every filled cell, not just the trailing one, so that a cell that was
            // trailing before the scroll loses its bar.
            show(item, "pnlBar2_b", trailing);
            if (!trailing) continue;
            if (auto* bar = dynamic_cast<eng::LoadingBar*>(item->findChildByName("bar2_b")))
                bar->setPercent(
                    static_cast<float>(segmentPercent(points, passRows_[i].score, passRows_[i + 1].score)));
        }
    }

    void passAction(size_t at) {
        if (at >= passRows_.size()) return;
        const PassRow& row = passRows_[at];
        const int track = shownTrack();
        const int64_t event = track == kTrackMedal ? kMedalEventMedal : kMedalEventConqueror;
        // The numbers are the PassRowState values; the states without a case have nothing to do on
        // a tap.
        switch (static_cast<int>(row.state)) {
            case 2:
                if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("需要解锁奖赏令"), 1);
                return;
            case 7:
                // The popup gets the number of points to buy from the row; 0 means there is
                // nothing to buy.
                if (row.needBuyNum != 0 && ctx().panels)
                    ctx().panels->open("commonBuyNumber",
                                       Value::record({{"mode", Value(track == kTrackMedal ? 8 : 9)},
                                                      {"param1", Value(row.needBuyNum)}}));
                return;
            // Claims the base reward alone, even on an unlocked row. When the base is then taken
            // and the extra is not, the row is in state 3, and a further tap claims the extra.
            case 1:
            case 5:
                if (ctx().apis)
                    ctx().apis->ActivityApi.TakeMedalBonus(claimDone(), kMedalTypeBase, row.order, event);
                return;
            case 3:
                if (ctx().apis)
                    ctx().apis->ActivityApi.TakeMedalBonus(claimDone(), kMedalTypeExtra, row.order, event);
                return;
            default:
                return;
        }
    }

    // ---- shared
    // --------------------------------------------------------------------------------------------

    // On OK: the drops in the reward popup, and the page drawn again where it was.
    RpcCallback claimDone() {
        return whileShown([this](const RpcRet& ret, const Value& msg) {
            // A refused claim draws nothing new, so the row keeps its button and can be tapped
            // again.
            if (ret.retcode != WCODE::OK) return;
            showCommenGetByInfoDrop(openFn(), msg.get("drops"), 5);
            refreshUI(Options{});
        });
    }

    OpenPanelFn openFn() {
        return [this](std::string_view panel, PanelParams p) {
            // The manager is looked up at the call, not when the function is made.
            if (ctx().panels) ctx().panels->open(panel, std::move(p));
        };
    }

    void showTip(const Gift& gift, eng::Widget& sender) {
        // Category 0 stands for no gift, so there is nothing to describe.
        if (gift.category == 0 || !ctx().rules) return;
        showCommonInfoTipsByGift(*ctx().rules, openFn(),
                                 GiftTipParams{.gift = gift, .node = &sender, .nodeSize = {}, .pos = {}});
    }

    template <typename Build>
    eng::Widget* rowItem(eng::TableViewCell& cell, std::string_view layout, std::string_view root,
                         Build&& build) {
        // A cell that already has its item returns here, so `build` runs once per cell and must
        // not depend on a row; the callers fill in the row's values afterwards.
        if (auto* have = dynamic_cast<eng::Widget*>(cell.getChildByName(root))) return have;
        eng::LayoutLoad load = createWidget(ctx().layouts, layout);
        if (!load) return nullptr;
        auto* item = dynamic_cast<eng::Widget*>(load.root->findChildByName(root));
        if (!item) return nullptr;
        // Keeps the item alive between leaving the loaded layout and joining the cell.
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        cell.addChild(keep);
        build(*item);
        return item;
    }

    static void show(eng::Node* item, std::string_view name, bool on) {
        if (eng::Node* n = item ? item->findChildByName(name) : nullptr) n->setVisible(on);
    }
    // A missing node, or one that is not a text, is passed over, so a layout without the label
    // does no harm.
    static void text(eng::Node* item, std::string_view name, const std::string& s) {
        if (auto* t = dynamic_cast<eng::Text*>(item ? item->findChildByName(name) : nullptr)) t->setString(s);
    }
    void lit(eng::Widget& item, std::string_view name, bool on) {
        // Unlit is the grey state, so the flag is turned round here.
        if (eng::Node* n = item.findChildByName(name); n && ctx().cells)
            ctx().cells->colors().turnGray(*n, !on);
    }

    // The headers and lists, which stand under the bar of tracks while it shows and rise into its place
    // when it does not; their places in the layout.
    std::array<eng::Widget*, 4> risers() const { return {fundHead_, passHead_, boxes_[0], boxes_[1]}; }
    // The layout's own heights, in the order of risers(), written once in init().
    std::array<float, 4> riserY_{};

    std::shared_ptr<const MallHooks> hooks_;
    MallTabStrip top_;
    eng::Widget* barBox_ = nullptr;
    eng::Node* barHolder_ = nullptr;
    // Index 0 is the fund and 1 the passes, here and in holders_, configs_, lists_ and
    // listHeight_.
    eng::Widget* boxes_[2] = {};
    eng::Widget* holders_[2] = {};
    eng::Widget* fundHead_ = nullptr;
    eng::Widget* passHead_ = nullptr;
    eng::Widget* buyFund_ = nullptr;
    eng::Node* fundTitle_ = nullptr;
    eng::Node* fundTime_ = nullptr;
    eng::Text* lblFundTime_ = nullptr;
    eng::Widget* buy2_ = nullptr;
    eng::Node* title2_ = nullptr;
    eng::Text* name2_ = nullptr;
    eng::Text* content2_ = nullptr;
    eng::Text* points2_ = nullptr;
    eng::Text* time2_ = nullptr;
    eng::Widget* help_ = nullptr;
    eng::Text* empty_ = nullptr;
    TableViewConfigPtr barConfig_;
    std::shared_ptr<TableViewWithBar> bar_;
    // Shared with the lists: reloadList() writes the row count here and the table view reads it on
    // reload.
    TableViewConfigPtr configs_[2];
    std::shared_ptr<TableViewWithBar> lists_[2];
    // The height each list was built for. It means something only once the list exists, so
    // sizeList() tests the list pointer first.
    float listHeight_[2] = {0, 0};

    std::vector<int> tracks_;
    // Empty from the start of an opening until chooseTrack() runs; afterwards a position in
    // tracks_, not a track number.
    std::optional<size_t> shown_;
    std::vector<FundRow> fundRows_;
    std::vector<PassRow> passRows_;
    int64_t fundGid_ = 0;
};

}  // namespace

void registerMallActivity(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks) {
    // A factory function is used because the page needs the hooks besides its context; each page
    // made shares the same hooks.
    panels.add("mallActivity", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mallActivity>(ctx, hooks);
    });
}

}  // namespace zq
