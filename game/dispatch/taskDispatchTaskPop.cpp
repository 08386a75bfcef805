// taskDispatchTaskPop: the heroes of one mission not started {mType, seqno}. The mission's name in its
// quality's colour, its description and reward; one slot per hero it takes (a team mission's second slot
// the friend's aid hero); its requirements (a star rule, one camp per hero) each ticked while the choice
// meets it; and in a drawer the own heroes or, for slot 2 of a team mission, the friends' aid heroes, with
// a camp filter both drawers share. The automatic pick fills the slots where the player may use it; the
// send checks the choice, sends it and the board redraws.

#include <fmt/format.h>

#include "engine/core/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/config/DispatchCfg.h"
#include "game/dispatch/DispatchAssign.h"
#include "game/dispatch/DispatchKeys.h"
#include "game/dispatch/DispatchPanel.h"
#include "game/dispatch/DispatchRules.h"
#include "game/mall/MallPage.h"
#include "game/net/api/GameApis.h"
#include "game/popups/HeroPickGrid.h"
#include "game/rules/GiftOps.h"
#include "game/rules/UserPlus.h"
#include "game/ui/CellEnv.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroPics.h"
#include "game/ui/ItemCells.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

// Number of slot widgets looked up in the layout. slotCount keeps a mission's heroes within it, so
// a choice never has more slots than can be drawn.
constexpr size_t kSlotWidgets = 3;
constexpr float kGridWidth = 680;
constexpr float kGridHeight = 220;
constexpr float kDrawerShown = 0;
constexpr float kDrawerHidden = -500;
constexpr float kSlide = 0.2f;
constexpr float kHeadScale = 0.75f;
constexpr float kSlotY = 640;
constexpr float kNeedY = 490;
// Camps of the drawers' tabs 1 to 4.
constexpr std::array<int64_t, 4> kTabCamps = {1, 2, 4, 8};

// x of the slot centres and of the requirement icons by their count (1 to 4).
constexpr std::array<std::array<float, 4>, 4> kSlotX = {{{360}, {285, 435}, {210, 360, 510}, {135, 285, 435, 585}}};
// Row n - 1 serves n icons, and its places past n are 0. Three requirements stand at x 70, 150 and
// 220; drawNeeds caps the count at 4 to stay inside the table.
constexpr std::array<std::array<float, 4>, 4> kNeedX = {{{110}, {110, 190}, {70, 150, 220}, {30, 120, 190, 260}}};

// choice_ is what the screen is drawn from: taps and the automatic pick change it, then refreshUI
// redraws slots, requirements, grids and send buttons. The candidates in own_ and friends_ are
// read once per entry, while the mission is looked up again by kind_ and seqno_ whenever it is
// needed. Opening or hiding a drawer is separate from this and only moves nodes.
class taskDispatchTaskPop final : public DispatchPanel {
public:
    using DispatchPanel::DispatchPanel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("layerBg", [this] { hideDrawer(); });
        onTap("imgConfirmCenter", [this] { confirm(); });
        onTap("imgConfirmRight", [this] { confirm(); });
        onTap("imgAuto", [this] { autoPick(); });
        if (eng::Widget* cell = slotCell(ctx(), child("nodeProp"), "bagItem", "nodeBagBg", "nodeBagBg", 0.8f))
            cellTouch(cell, [this](eng::Widget& sender) { rewardTip(sender); }, {}, ctx().touchEnv());
        for (size_t i = 1; i <= kSlotWidgets; ++i) {
            slotCell(ctx(), child(fmt::format("nodeHeroHead0{}", i)), "headBag01", "pnl01_headBag01", "head", 0.8f);
            onTap(fmt::format("btnAdd0{}", i), [this, i] { add(i); });
            onTap(fmt::format("pnlSlot0{}", i), [this, i] { tapSlot(i); });
        }
        // k counts the drawers from 1, as the node names do, while the arrays count from 0: k = 1
        // is the own heroes and k = 2 the friends' aid heroes. The friends' rows are 150 high
        // instead of 130, and their cells also carry the lender's name.
        for (int k = 1; k <= 2; ++k) {
            drawers_[k - 1] = bind(fmt::format("pnlBottom{}", k));
            const bool friends = k == 2;
            HeroPickGrid::Style style{.rowHeight = friends ? 150.0f : 130.0f, .scale = kHeadScale};
            grids_[k - 1] = std::make_unique<HeroPickGrid>(
                ctx(), [this, friends](int number) { tapCell(friends, number); }, style);
            if (eng::Node* area = bind(fmt::format("pnlTableView{}", k))) grids_[k - 1]->create(*area, kGridWidth, kGridHeight);
            if (eng::Node* menu = bind(fmt::format("menuArea{}", k))) {
                tabs_[k - 1] = &Tabs::extend(*menu);
                tabs_[k - 1]->init({.onSelect = [this, k](int tag, const Value&) { selectCamp(k, tag); },
                                    .isCanCancel = true,
                                    .sound = ctx().sound});
                // The camp's emblem stands on the tab; the tab keeps its own off and on pictures.
                for (size_t t = 0; t < kTabCamps.size(); ++t)
                    if (auto* emblem =
                            dynamic_cast<eng::Widget*>(menu->findChildByName(fmt::format("imgCamp{}", t + 1))))
                        setForceTypePic(emblem, kTabCamps[t]);
            }
        }
    }

    void onEnter() override {
        kind_ = params().getInt("mType");
        seqno_ = params().getInt("seqno");
        // kind_ and seqno_ have to be set before this, because slotCount finds the mission by
        // them. An unknown mission gives a choice with 0 slots.
        choice_ = DispatchChoice(slotCount());
        drawer_ = 0;
        own_.clear();
        friends_.clear();
        if (const RuleContext* r = rules()) {
            own_ = dispatchOwnCandidates(*r, kind_);
            // Read for a team mission only; for a personal one friends_ stays empty, and so does
            // the second grid.
            if (kind_ == TaskDispatchTypeTeam) friends_ = dispatchFriendCandidates(*r);
        }
        camp_ = 0;
        for (Tabs* t : tabs_)
            if (t) t->setTab(0, true);
        for (eng::Node* d : drawers_)
            if (d) {
                // A slide still running from before would go on moving the drawer after it has
                // been put at its hidden place.
                d->stopAllActions();
                d->setPositionY(kDrawerHidden);
                d->setVisible(false);
            }
        refreshUI(true);
    }

    // Read by the screen tests.
    const DispatchChoice& choice() const { return choice_; }
    // 0 while no drawer is open, otherwise 1 for the own heroes or 2 for the friends' aid heroes.
    int drawer() const { return drawer_; }

private:
    const conf::t_kd_cfg_send_task_row* design(const Value& mission) const {
        return ctx().cfg ? ctx().cfg->get_t_kd_cfg_send_task_by(mission.getInt("task_id")) : nullptr;
    }
    // Nothing is cached: each call reads the current data, so a caller has to test for an empty
    // result every time, even if an earlier call found the mission.
    std::optional<Value> mission() const {
        return rules() ? getTaskDispatchData(*rules(), kind_, seqno_) : std::nullopt;
    }
    // A team mission has 2 slots whatever its row says. For other missions row->Hero is kept
    // within 1 to 3, so 5 gives 3 and 0 gives 1. Without a mission or its row the answer is 0.
    size_t slotCount() const {
        const std::optional<Value> m = mission();
        const auto* row = m ? design(*m) : nullptr;
        if (!row) return 0;
        return kind_ == TaskDispatchTypeTeam ? 2 : static_cast<size_t>(std::clamp<int64_t>(row->Hero, 1, kSlotWidgets));
    }

    // ---- redraw ---------------------------------------------------------------------------------------
    void refreshUI(bool isFirst) {
        // isFirst decides only whether the grids go back to their start (true) or keep their
        // scroll offset (false). The order of the steps below matters: the choice is brought up to
        // date first, then the slots are drawn from it, and the requirements are judged against it
        // before their ticks and the send buttons are drawn.
        const std::optional<Value> m = mission();
        const auto* row = m ? design(*m) : nullptr;
        if (!m || !row || !rules()) return;
        // A friend's hero its lender took back since it was chosen leaves its slot.
        if (kind_ == TaskDispatchTypeTeam && choice_.slots.size() >= 2 && choice_.slots[1] &&
            !getDispatchHeroData(ctx().data, choice_.slots[1]->userId, choice_.slots[1]->seqno).has("gid"))
            choice_.slots[1].reset();
        const int64_t star = getTaskDispatchStarByQuality(row->Quality);
        // The table begins with star 1 at entry 0, so star has to be at least 1 here.
        const TaskDispatchQualityLevel& q = TaskDispatchQualityLevelTable[static_cast<size_t>(star - 1)];
        if (auto* title = dynamic_cast<eng::Text*>(child("lblTitle"))) {
            title->setString(ctx().text.lan(row->Name));
            title->setTextColor({q.color.r, q.color.g, q.color.b, 255});
        }
        setText("lblTaskContent", ctx().text.lan(row->Explain));
        if (eng::Node* holder = child("nodeProp"))
            if (auto* cell = dynamic_cast<eng::Widget*>(holder->getChildByName("nodeBagBg")); cell && ctx().cells) {
                const Value b = m->get("bonus");
                fillItemCell(*ctx().cells, cell,
                             ItemParams{.gift = Gift{.category = b.getInt("cat"),
                                                     .id = b.getInt("gid"),
                                                     .count = b.getInt("num"),
                                                     .extra = Value()},
                                        .isShowNum = true});
            }
        drawSlots();
        // The list is built anew on each redraw and evaluated at once, because drawNeeds shows
        // haveNum and isEnough, and dispatchSendRefusal below, autoPick and confirm work on the
        // same entries.
        needs_ = dispatchNeeds(*rules(), *row, *m);
        dispatchEvaluate(needs_, choice_);
        drawNeeds();
        reloadGrids(!isFirst);
        const bool canAuto = isCanAutoDispatch(*rules());
        if (eng::Node* n = child("pnlAuto")) n->setVisible(canAuto);
        if (eng::Node* n = child("pnlNoAuto")) n->setVisible(!canAuto);
        // This sets just the look of the buttons. confirm asks dispatchSendRefusal again and shows
        // the reason as a toast.
        const bool ready = dispatchSendRefusal(needs_, choice_).empty();
        for (std::string_view name : {"imgConfirmCenter", "imgConfirmRight"})
            if (eng::Node* b = child(name); b && ctx().cells) ctx().cells->colors().turnGray(*b, !ready);
    }

    void drawSlots() {
        const size_t n = choice_.slots.size();
        for (size_t i = 1; i <= kSlotWidgets; ++i) {
            eng::Node* slot = child(fmt::format("pnlSlot0{}", i));
            if (!slot) continue;
            slot->setVisible(i <= n);
            if (i > n) continue;
            // n is at least 1 here, since i <= n, so the unsigned n - 1 cannot wrap. Two slots
            // stand at x 285 and 435, evenly around 360.
            slot->setPosition(kSlotX[n - 1][i - 1], kSlotY);
            const auto& hero = choice_.slots[i - 1];
            showIn(*slot, fmt::format("btnAdd0{}", i), !hero);
            eng::Node* holder = slot->findChildByName(fmt::format("nodeHeroHead0{}", i));
            if (holder) holder->setVisible(hero.has_value());
            if (hero && holder && ctx().cells)
                if (eng::Node* head = holder->getChildByName("head"))
                    fillHeroHead(*ctx().cells, head, HeadParams{.gid = hero->gid, .numLevel = hero->level});
        }
        if (eng::Node* aid = child("pnlAidBox")) {
            aid->setVisible(kind_ == TaskDispatchTypeTeam && n >= 1);
            // The box stands above the last slot, which in a team mission is the friend's: with
            // two slots that is x 435, y 720.
            if (n >= 1) aid->setPosition(kSlotX[n - 1][n - 1], kSlotY + 80);
        }
    }

    void drawNeeds() {
        const size_t shown = std::min<size_t>(needs_.size(), 4);
        // All icons are hidden first, because the loop below shows only those this mission needs
        // and would leave the ones of an earlier mission standing.
        for (std::string_view name : {"imgStar", "imgForce1", "imgForce2", "imgForce3"})
            if (eng::Node* n = child(name)) n->setVisible(false);
        size_t camp = 0;
        for (size_t i = 0; i < shown; ++i) {
            const DispatchNeed& need = needs_[i];
            const float x = kNeedX[shown - 1][i];
            if (need.isStar) {
                auto* icon = dynamic_cast<eng::Widget*>(child("imgStar"));
                if (!icon) continue;
                icon->setVisible(true);
                icon->setPosition(x, kNeedY);
                setHeroQualityBgByStar(icon, need.needStar);
                setText("lblStarNeed", fmt::format("{}/{}", need.haveNum, need.needNum));
                if (eng::Node* tick = child("imgStarRight")) tick->setVisible(need.isEnough);
                continue;
            }
            // camp numbers the camp icons alone, while i picks the place among all requirements.
            // With a star rule first and two camps after it, imgForce1 stands at kNeedX[2][1] =
            // 150 and imgForce2 at 220. Counting before the icon test keeps the later numbers
            // right when an icon is absent.
            ++camp;
            auto* icon = dynamic_cast<eng::Widget*>(child(fmt::format("imgForce{}", camp)));
            if (!icon) continue;
            icon->setVisible(true);
            icon->setPosition(x, kNeedY);
            setForceTypePic(icon, need.force);
            if (eng::Node* tick = child(fmt::format("imgRight{}", camp))) tick->setVisible(need.isEnough);
        }
    }

    void reloadGrids(bool keepOffset) {
        // Both lists and both grids are renewed although at most one drawer is open: they share
        // camp_ and choice_, and add switches drawers without reloading.
        shown_[0] = dispatchFiltered(own_, camp_);
        shown_[1] = dispatchFiltered(friends_, camp_);
        for (int k = 0; k < 2; ++k) {
            if (!grids_[k]) continue;
            const bool friends = k == 1;
            grids_[k]->reload(shown_[k].size(),
                              [this, k, friends](int number) {
                                  // The hero is looked up in shown_ when the cell is asked for, so
                                  // shown_ must not change without a reload; otherwise a number
                                  // could name another hero or lie past the end.
                                  const DispatchHero& h = *shown_[k][static_cast<size_t>(number - 1)];
                                  const DispatchCellLook look = dispatchCellLook(kind_, choice_, h, friends);
                                  HeadParams p{.gid = h.gid, .numLevel = h.level, .isGray = look.grey,
                                               .isSelected = look.selected};
                                  if (friends)
                                      p.userName = lenderName(h.userId);
                                  else
                                      p.seqno = h.seqno;
                                  return p;
                              },
                              keepOffset);
        }
    }

    // ---- taps -----------------------------------------------------------------------------------------
    void tapCell(bool friends, int number) {
        const auto& list = shown_[friends ? 1 : 0];
        if (number < 1 || static_cast<size_t>(number) > list.size()) return;
        const DispatchTap tap = dispatchTapCell(kind_, choice_, *list[static_cast<size_t>(number - 1)], friends);
        if (!tap.toast.empty()) return toast(tap.toast);
        // A redraw follows only a real change, and it keeps the scroll offset so that the tapped
        // hero does not jump away.
        if (tap.changed) refreshUI(false);
    }

    // Tapping a filled slot empties it and at once opens the drawer that can fill it again; the
    // redraw in between brings the slot's add button back. An empty slot is ignored here, as its
    // add button does the opening.
    void tapSlot(size_t i) {
        if (i > choice_.slots.size() || !choice_.slots[i - 1]) return;
        choice_.slots[i - 1].reset();
        refreshUI(true);
        add(i);
    }

    void add(size_t i) {
        // Only slot 2 of a team mission takes a friend's hero, so it alone opens drawer 2. With
        // arrays counted from 0, wanted - 1 is the drawer to show and 2 - wanted the other one:
        // entries 0 and 1 for drawer 1, entries 1 and 0 for drawer 2.
        const int wanted = kind_ == TaskDispatchTypeTeam && i == 2 ? 2 : 1;
        if (drawer_ == wanted) return;
        eng::Node* show = drawers_[wanted - 1];
        eng::Node* other = drawers_[2 - wanted];
        if (!show) return;
        // The drawer may still be sliding out after hideDrawer, and that action would work against
        // the position set below.
        show->stopAllActions();
        show->setVisible(true);
        // Only the first opening slides. When a drawer is already open, the new one takes its
        // place at once and the old one is put away without a slide.
        if (drawer_ == 0) {
            show->setPositionY(kDrawerHidden);
            show->runAction(eng::MoveTo::create(kSlide, {show->getPositionX(), kDrawerShown}));
        } else {
            show->setPositionY(kDrawerShown);
            if (other) {
                other->stopAllActions();
                other->setPositionY(kDrawerHidden);
                other->setVisible(false);
            }
        }
        drawer_ = wanted;
    }

    void hideDrawer() {
        if (drawer_ == 0) return;
        if (eng::Node* d = drawers_[drawer_ - 1]) {
            d->stopAllActions();
            d->runAction(eng::MoveTo::create(kSlide, {d->getPositionX(), kDrawerHidden}));
        }
        // Set at once, not at the end of the slide, so a tap during the slide opens the drawer
        // again from its hidden place.
        drawer_ = 0;
    }

    void selectCamp(int bar, int tag) {
        // Tags 1 to 4 pick from kTabCamps, so tag 3 gives camp 4; any other tag gives 0, which
        // filters nothing.
        camp_ = tag >= 1 && static_cast<size_t>(tag) <= kTabCamps.size() ? kTabCamps[static_cast<size_t>(tag - 1)] : 0;
        // bar is 1 or 2, so 2 - bar is the index of the other drawer's tabs, which must show the
        // same tab because camp_ is common to both.
        if (Tabs* other = tabs_[2 - bar]) other->setTab(tag, true);
        refreshUI(true);
    }

    void autoPick() {
        // The pick works on the whole of own_ and friends_, not on the filtered lists, so the camp
        // on show does not narrow it. Heroes chosen by hand are not passed in: a success replaces
        // them all, a failure leaves them in place.
        std::optional<DispatchChoice> picked = dispatchAutoPick(kind_, needs_, own_, friends_);
        if (!picked) return toast(kDispatchAutoFailed);
        // The slot count belongs to the mission, so the picked choice is fitted to it: surplus
        // slots are dropped and missing ones added empty.
        picked->slots.resize(choice_.slots.size());
        choice_ = std::move(*picked);
        refreshUI(false);
    }

    void confirm() {
        if (const std::string_view refusal = dispatchSendRefusal(needs_, choice_); !refusal.empty()) return toast(refusal);
        if (!ctx().apis) return;
        std::vector<int64_t> heroes;
        // Slots are read without a test of their own, so this relies on the refusal check above
        // having turned down a choice with an empty slot.
        for (const auto& s : choice_.slots) heroes.push_back(s->seqno);
        // The friend's hero goes into heroes by its seqno like the others; aid adds the lender's
        // user id, or 0 when the mission is not a team one.
        const int64_t aid = kind_ == TaskDispatchTypeTeam && choice_.slots.size() >= 2 ? choice_.slots[1]->userId : 0;
        ctx().apis->ActivityApi.TaskDispatchAction(
            whileShown([this](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                close();
                callIfSet(keys::taskDispatch_refresh, Value::record({{"isFirst", Value(false)}}));
            }),
            1, kind_, seqno_, heroes, aid);
    }

    void rewardTip(eng::Widget& sender) {
        const std::optional<Value> m = mission();
        if (!m || !rules()) return;
        const Value b = m->get("bonus");
        showCommonInfoTipsByGift(*rules(),
                                 [this](std::string_view panel, PanelParams p) { openPanel(panel, p.values); },
                                 GiftTipParams{.gift = Gift{.category = b.getInt("cat"), .id = b.getInt("gid"), .count = b.getInt("num"), .extra = Value()},
                                               .node = &sender, .nodeSize = {}, .pos = {}});
    }

    int64_t kind_ = TaskDispatchTypeUser;
    int64_t seqno_ = 0;
    DispatchChoice choice_;
    std::vector<DispatchNeed> needs_;
    std::vector<DispatchHero> own_, friends_;
    // Entry 0 points into own_, entry 1 into friends_. A change to either vector makes the
    // pointers stale until reloadGrids has run.
    std::array<std::vector<const DispatchHero*>, 2> shown_;
    std::array<std::unique_ptr<HeroPickGrid>, 2> grids_;
    std::array<Tabs*, 2> tabs_{};
    std::array<eng::Node*, 2> drawers_{};
    int64_t camp_ = 0;
    int drawer_ = 0;
};

}  // namespace

void registerTaskDispatchTaskPop(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks) {
    panels.add("taskDispatchTaskPop", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<taskDispatchTaskPop>(ctx, hooks);
    });
}

}  // namespace zq
