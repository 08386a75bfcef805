// activitySeven: the 7-day login rewards. One row per configured day (165 apart, day 1 at the top): up to
// four rewards, and a claim button that is live on a reached, unclaimed day; a locked day counts down to
// its unlock on its own seconds and refills when it reaches 0. The list opens on the first claimable day.
// A claim stores the reply's mask (the events hub redraws from it), shows the rewards and refills.

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/mall/MallPage.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/tasks/EventCells.h"
#include "game/tasks/TaskScreenRules.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TextureGuards.h"

namespace zq {
namespace {

// Seven rows of 165 make a content height of 1155.
constexpr float kRowGap = static_cast<float>(kSevenDayRowGap);
constexpr float kCellScale = 0.65f;
// Sent with the claim and compared with the reply's event, so a reply for another event is
// ignored.
constexpr int kEvt7DaysLogin = 1;
// The layout's slots are nodeBag1 to nodeBag4; a fifth reward of a day would not be drawn.
constexpr size_t kRewardsShown = 4;

// fill draws every row from the stored mask and the clock and notes in left_ the seconds of each
// locked day. tick counts left_ down without asking the clock and calls fill again when a day
// reaches 0; a claim's reply stores the new mask and calls fill too. So the state of a row is
// decided in fill alone.
class activitySeven final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        list_ = bind<eng::ScrollView>("list");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        if (ctx().rules)
            for (const auto& row : ctx().rules->cfg.t_kd_cfg_novice_login()) rewards_[row.Day] = row.Reward;
    }

    void onEnter() override {
        born_ = ctx().rules ? getUserBornTime(ctx().rules->store) : 0;
        // Lets the first move to a claimable day be a jump; the moves after it glide.
        moved_ = false;
        // fill has to come first, since tick reads the seconds it leaves in left_. The immediate
        // tick shows that value and takes one off, so a day with 10 seconds left stands at 9 when
        // the timer first fires.
        fill();
        tick();
        schedule(
            "countdown", [this](float) { tick(); }, 1.0f);
    }

    void onExit() override { unschedule("countdown"); }

private:
    double now() const { return ctx().rules ? ctx().rules->now() : 0; }

    void fill() {
        const int64_t mask = ctx().rules ? get7daysLoginFlag(ctx().rules->store) : 0;
        const float viewHeight = list_->getContentSize().height;
        // At least as tall as the view, so on a view taller than 1155 the rows still hang from its
        // top.
        const float height = std::max(kSevenDays * kRowGap, viewHeight);
        list_->setInnerContainerSize({list_->getContentSize().width, height});
        int first = 0;
        // Stops at the first day without an entry: with days 1, 2 and 4 configured, only 1 and 2
        // are shown.
        for (int d = 1; rewards_.contains(d); ++d) {
            eng::Widget* row = rowOf(d, height);
            if (!row) break;
            fillRewards(*row, d, rewards_[d]);
            const SevenDayRow state = sevenDayRow(d, mask, born_, now());
            auto* btn = dynamic_cast<eng::Widget*>(row->findChildByName("nodeReceiveBtn"));
            auto* btnText = dynamic_cast<eng::Text*>(row->findChildByName("btnText"));
            auto* countdown = dynamic_cast<eng::Text*>(row->findChildByName("nodeCountDown"));
            eng::Node* red = row->findChildByName("red01");
            // Cleared for every row and set again only in the locked branch, so tick passes over
            // claimed and claimable days.
            left_[d] = 0;
            if (ctx().cells) ctx().cells->colors().turnGray(*row, state.state == SevenDayRow::State::Claimed);
            if (state.state == SevenDayRow::State::Claimed) {
                if (btnText) btnText->setString(ctx().lan("已领取"));
                if (countdown) countdown->setString("");
                loadTextureNormal(btn, getAlpha());
                if (btn) btn->setTouchEnabled(false);
            } else if (state.state == SevenDayRow::State::Claimable) {
                loadTextureNormal(btn, getResPathInfo("Btn02Green"));
                if (btn) btn->setTouchEnabled(true);
                if (countdown) countdown->setVisible(false);
                if (btnText) btnText->setString(ctx().lan("领取"));
                // Keeps the lowest claimable day as the scroll target; it stays 0 when there is
                // none.
                if (first == 0) first = d;
            } else {
                loadTextureNormal(btn, getAlpha());
                if (btn) btn->setTouchEnabled(false);
                left_[d] = state.secondsLeft;
                if (countdown) {
                    countdown->setVisible(true);
                    countdown->setString(getLeftTime(static_cast<double>(state.secondsLeft), ": ") + " " +
                                         ctx().lan("后解锁"));
                }
                if (btnText) btnText->setString(ctx().lan("未解锁"));
            }
            if (red) red->setVisible(state.state == SevenDayRow::State::Claimable);
            if (auto* date = dynamic_cast<eng::Text*>(row->findChildByName("nodeDate")))
                date->setString(ctx().text.lan("登入{1}天", {Value(int64_t{d})}));
        }
        scrollTo(sevenDayScroll(first), height, viewHeight);
    }

    // Offset carries a distance, while the scroll view wants a percent of the range it can move.
    // With content 1155 and a view of 600 the range is 555, so a shift of 330 becomes about 59
    // percent. The result is capped at 100, and content no taller than the view gives 0.
    void scrollTo(const SevenDayScroll& s, float content, float view) {
        if (s.kind == SevenDayScroll::Kind::End) {
            list_->scrollToBottom(0.01f, false);
        } else if (s.kind == SevenDayScroll::Kind::Offset) {
            const float range = content - view;
            const float percent = range > 0 ? std::min(100.0f, static_cast<float>(s.shift) * 100 / range) : 0;
            if (moved_) {
                list_->scrollToPercentVertical(percent, 0.5f, false);
            } else {
                list_->jumpToPercentVertical(percent);
                // Set only on this path: an opening that went to the top or the end still jumps at
                // its first Offset.
                moved_ = true;
            }
        } else {
            list_->scrollToTop(0.01f, false);
        }
    }

    eng::Widget* rowOf(int day, float contentHeight) {
        const std::string name = fmt::format("day{}", day);
        auto* row = dynamic_cast<eng::Widget*>(list_->getChildByName(name));
        if (!row) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "activitySevenItem");
            auto* item =
                load ? dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlSeven01")) : nullptr;
            if (!item) return nullptr;
            // Keeps the item alive between leaving the loaded layout and joining the list.
            auto keep = item->shared_from_this();
            item->removeFromParent(false);
            item->setName(name);
            item->setTag(day);
            list_->addChild(keep);
            translateTexts(ctx(), *item, {"btnText"});
            // Bound once, when the row is created; later fills reuse the row by its name and only
            // switch the button's touch on or off.
            onTap(dynamic_cast<eng::Widget*>(item->findChildByName("nodeReceiveBtn")),
                  [this, day] { claim(day); });
            row = item;
        }
        // Positions count from the bottom, so the tag, which is the day, is taken off the height:
        // with 1155, day 1 lies at 990 and day 7 at 0.
        row->setPosition({row->getPosition().x, contentHeight - kRowGap * static_cast<float>(row->getTag())});
        return row;
    }

    void fillRewards(eng::Widget& row, int day, const std::vector<Gift>& gifts) {
        for (size_t i = 1; i <= kRewardsShown; ++i) {
            eng::Node* slot = row.findChildByName(fmt::format("nodeBag{}", i));
            if (!slot) continue;
            // Slots beyond the day's rewards are hidden: with two rewards, nodeBag3 and nodeBag4
            // disappear.
            slot->setVisible(i <= gifts.size());
            if (i > gifts.size() || !ctx().cells) continue;
            const Gift& gift = gifts[i - 1];
            const bool isHero = gift.category == num(GiftType::GiftTypeHero);
            // If the slot also holds a cell of the other kind, it is hidden so that the two don't
            // overlap.
            if (eng::Node* other = slot->getChildByName(isHero ? "nodeItem_065" : "nodeHero_065"))
                other->setVisible(false);
            eng::Widget* cell = rewardCell(slot, isHero, day, i);
            if (!cell) continue;
            cell->setVisible(true);
            // A hero reward always shows level 1.
            if (isHero)
                fillHeroHead(*ctx().cells, cell, HeadParams{.gid = gift.id, .numLevel = 1});
            else
                fillItemCell(*ctx().cells, cell, ItemParams{.gift = gift, .isShowNum = true});
        }
    }

    // Only the kind of cell a reward shows is built, on its first fill: building both kinds for every slot
    // was most of the opening.
    eng::Widget* rewardCell(eng::Node* slot, bool isHero, int day, size_t i) {
        const char* name = isHero ? "nodeHero_065" : "nodeItem_065";
        // Asked before slotCell runs, so that the tap handler is added only by the fill that
        // builds the cell. Asked afterwards, the new cell would already be found and would never
        // get its handler.
        const bool built = slot->getChildByName(name) != nullptr;
        eng::Widget* cell = isHero ? slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", name, kCellScale)
                                   : slotCell(ctx(), slot, "bagItem", "nodeBagBg", name, kCellScale);
        if (cell && !built)
            cellTouch(
                cell, [this, day, i](eng::Widget& sender) { rewardTip(day, i, sender); }, {},
                ctx().touchEnv());
        return cell;
    }

    // Looks the gift up by day and position at the tap, so the handler holds no copy of it. i
    // counts from 1, like the slots.
    void rewardTip(int day, size_t i, eng::Widget& anchor) {
        const auto it = rewards_.find(day);
        if (it == rewards_.end() || i > it->second.size() || !ctx().rules) return;
        // The tip gets the cell's size as drawn: 100 wide at a scale of 0.65 is passed as 65.
        const eng::Size size = anchor.getContentSize();
        const float scale = anchor.getScale();
        showCommonInfoTipsByGift(*ctx().rules, openFn(),
                                 GiftTipParams{.gift = it->second[i - 1],
                                               .node = &anchor,
                                               .nodeSize = eng::Size{size.width * scale, size.height * scale},
                                               .pos = {}});
    }

    void tick() {
        bool counting = false;
        for (auto& [day, left] : left_) {
            if (left <= 0) continue;
            counting = true;
            auto* row = list_->getChildByName(fmt::format("day{}", day));
            if (auto* c = row ? dynamic_cast<eng::Text*>(row->findChildByName("nodeCountDown")) : nullptr)
                c->setString(getLeftTime(static_cast<double>(left), ":") + " " + ctx().lan("后解锁"));
            // Shows the value first and lowers it after, so a day at 1 is drawn once more and then
            // refilled. fill works the state out from the clock again, so if the count ran ahead,
            // the day simply gets its remaining seconds back.
            if (--left <= 0) {
                fill();
                // fill has just rewritten left_ for the rows it drew; going on with the loop would
                // take a second off the fresh values.
                return;
            }
        }
        // Ends the timer once no locked day is left. The next opening schedules it again.
        if (!counting) unschedule("countdown");
    }

    // Changes nothing on its own: the row stays claimable until the reply brings the new mask, and
    // a failed reply leaves the screen as it was.
    void claim(int day) {
        if (!ctx().apis) return;
        ctx().apis->ActivityApi.TakeEventBonus(
            whileShown([this](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK || msg.getInt("event") != kEvt7DaysLogin) return;
                const Value info = msg.get("event_info");
                // Without event_info the stored mask stays as it is.
                if (info.isTable() && info.has(1) && ctx().rules)
                    set7daysLoginFlag(ctx().rules->store, info.getInt(1));
                if (!msg.get("drops").isNil()) showCommenGetByInfoDrop(openFn(), msg.get("drops"), 5);
                // Comes after the mask is stored, because fill reads it from the store; this also
                // moves the list to the next claimable day.
                fill();
            }),
            kEvt7DaysLogin, std::vector<int64_t>{day});
    }

    // The returned function holds a plain pointer to this panel, so it must not be kept longer
    // than the panel lives.
    OpenPanelFn openFn() {
        return [this](std::string_view panel, PanelParams p) {
            if (ctx().panels) ctx().panels->open(panel, std::move(p));
        };
    }

    eng::ScrollView* list_ = nullptr;
    std::map<int64_t, std::vector<Gift>> rewards_;
    // Seconds until each day unlocks, as counted by tick; 0 for a day that isn't waiting.
    std::map<int, int64_t> left_;
    int64_t born_ = 0;
    bool moved_ = false;
};

}  // namespace

void registerActivitySeven(PanelFactory& panels) {
    panels.add<activitySeven>("activitySeven");
}

}  // namespace zq
