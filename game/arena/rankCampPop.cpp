// rankCampPop: the milestone steps of one board ({category, list = the reached steps with their first
// achievers}): each step's description, first achiever, rewards and claim state. The claim sends action 5;
// its OK reply shows the rewards, ticks the row, records the claim in RankData (making the board's entry
// when no push brought one, so a claimed step never keeps a claim button) and asks the hub and the board
// for their dot and chest. The view button asks for the first five and opens rankCampPop2. The list opens
// with the first claimable step at the top.
//
// Rows are kept by position and reused; on exit they collapse, so a board with fewer steps leaves the rest
// hidden. Entries without idx are skipped with a log line; a board without steps shows an empty list.

#include <fmt/format.h>
#include <array>
#include <map>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/arena/RankScreens.h"
#include "game/battle/BattlePlayback.h"
#include "game/config/CfgMgr.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/data/RuleContext.h"
#include "game/rules/GiftOps.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

// Lists a board's milestone steps from the configuration and lets the player claim those someone
// has reached. The opening gathers the achievers by step, then fill() lays out one row per step,
// with rowAt() supplying the widget and fillRow() its state. View and claim buttons carry the
// step's Param as their tag, which is also the key of the achievers and of the recorded claims. A
// claim's reply first updates the stored entry and the row on screen, then tells the other panels
// to refresh.
constexpr float kStepRowHeight = 205;
// The row layout has four reward cells: a step with two rewards hides cells 3 and 4, and rewards
// past the fourth are not drawn.
constexpr int kRewardCells = 4;
using Step = conf::t_kd_cfg_monument_row;

class rankCampPop final : public RankPanel {
public:
    using RankPanel::RankPanel;

    void init() override {
        title_ = bind<eng::Text>("title");
        list_ = bind<eng::ScrollView>("list");
        list_->setScrollBarEnabled(false);
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        category_ = params().getInt("category", 1);
        // Must be emptied on each opening, or steps reached on the board shown before would count
        // as reached on this one.
        achievers_.clear();
        if (const Table* list = params().getTable("list").table())
            for (const auto& [i, e] : *list) {
                if (!e.has("idx")) {
                    ctx().log.warn(fmt::format("rankCampPop: step entry {} skipped: no idx", i.toString()));
                    continue;
                }
                // Keyed by the step's idx, which fillRow() looks up by Param. If an idx comes
                // twice, the later entry wins.
                achievers_[e.getInt("idx")] = e.getTable("user");
            }
        title_->setString(boardName(category_));
        const auto* steps = ctx().cfg ? ctx().cfg->indexes().getCfgMonument(category_) : nullptr;
        // Copies the list of pointers, not the rows, so the configuration must outlive the use of
        // this panel. No configuration or no steps gives an empty list.
        steps_ = steps ? *steps : std::vector<const Step*>{};
        fill();
    }

    // Rows stay in the list for the next opening. Since fill() touches only as many as the new
    // board has steps, the others must already be hidden and without height.
    void onExit() override {
        for (auto& [i, row] : rows_) {
            row->setContentSize({row->getContentSize().width, 0});
            row->setVisible(false);
        }
    }

private:
    void fill() {
        int firstClaimable = 0;
        const float viewH = list_->getContentSize().height;
        // Never less than the visible height, so a short board still starts at the top: three
        // steps take 615, but in a view of 800 the content is 800 high.
        const float contentH = std::max(kStepRowHeight * static_cast<float>(steps_.size()), viewH);
        list_->setInnerContainerSize({list_->getContentSize().width, contentH});
        for (size_t i = 0; i < steps_.size(); ++i) {
            eng::Widget* row = rowAt(static_cast<int>(i) + 1);
            if (!row) continue;
            row->setContentSize({row->getContentSize().width, kStepRowHeight});
            // Positions count upwards from the bottom, so the first step gets the highest one.
            // With six steps the content is 1230 high, the first row sits at 1025 and the sixth at
            // 0.
            row->setPosition(0, contentH - kStepRowHeight * static_cast<float>(i + 1));
            row->setVisible(true);
            // fillRow() runs for each row, and only the first claimable one is remembered. The
            // position is stored counting from 1, as 0 means that there is none.
            if (fillRow(*row, *steps_[i]) && firstClaimable == 0) firstClaimable = static_cast<int>(i) + 1;
        }
        const float offset = firstClaimableOffset(firstClaimable, kStepRowHeight, contentH, viewH);
        // viewH - contentH puts the top of the content at the top of the view; in a view of 800,
        // content of 1230 gives -430. The offset then moves the content up to the first claimable
        // step.
        list_->setInnerContainerPosition({0, viewH - contentH + offset});
    }

    // Returns the row for a position, building it on first use and handing out the same widget
    // later. Touch handlers are therefore attached once per row, and what varies between boards is
    // read at tap time from button tags or steps_. Returns null if the layout can't be built, and
    // the next call tries again.
    eng::Widget* rowAt(int tag) {
        if (auto it = rows_.find(tag); it != rows_.end()) return it->second;
        eng::LayoutLoad load = createWidget(ctx().layouts, "rankCampPopItem");
        auto* row = load ? dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlRankCampPop")) : nullptr;
        if (!row) {
            ctx().error("rankCampPop: no row layout rankCampPopItem");
            return nullptr;
        }
        // Holds the row while it has no parent: removing it from the loaded layout could otherwise
        // destroy it before it joins the list.
        auto keep = row->shared_from_this();
        row->removeFromParent(false);
        row->setTag(tag);
        translateTexts(*row);
        list_->addChild(keep);
        if (auto* view = dynamic_cast<eng::Widget*>(row->findChildByName("nodeViewBtn")))
            cellTouch(view, [this](eng::Widget& b) { viewFirstFive(b.getTag()); }, {}, ctx().touchEnv());
        if (auto* claim = dynamic_cast<eng::Widget*>(row->findChildByName("nodeBtn01")))
            cellTouch(claim, [this](eng::Widget& b) {
                // A claim button takes effect only while fillRow() has enabled it for a reached
                // and unclaimed step.
                if (b.isTouchEnabled()) claimStep(b.getTag());
            }, {}, ctx().touchEnv());
        if (auto* unfinished = dynamic_cast<eng::Widget*>(row->findChildByName("nodeBtn02")))
            cellTouch(unfinished, [this](eng::Widget&) {
                if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("进度未完成"), 1);
            }, {}, ctx().touchEnv());
        for (int c = 1; c <= kRewardCells; ++c) {
            eng::Node* cell = placeCell(ctx().layouts, row->findChildByName(fmt::format("nodeItemBag{}", c)), "bagItem", "nodeBagBg");
            // The tip captures the row position and cell number, not the gift, because the same
            // row shows another step on another board.
            if (auto* w = dynamic_cast<eng::Widget*>(cell))
                cellTouch(w, [this, tag, c](eng::Widget& sender) { showTip(tag, c, sender); }, {}, ctx().touchEnv());
        }
        rows_[tag] = row;
        return row;
    }

    // True when the step waits to be claimed.
    bool fillRow(eng::Widget& row, const Step& step) {
        setTextIn(&row, "nodePopLabel01", ctx().text.lan(step.Info, LanParams(step.ViewParm.begin(), step.ViewParm.end())));
        auto* view = dynamic_cast<eng::Widget*>(row.findChildByName("nodeViewBtn"));
        auto* claim = dynamic_cast<eng::Widget*>(row.findChildByName("nodeBtn01"));
        eng::Node* unfinished = row.findChildByName("nodeBtn02");
        eng::Node* tick = row.findChildByName("nodeRightIc");
        // The buttons carry the step's Param rather than the row position, as that is the target
        // sent with the request.
        if (view) view->setTag(static_cast<int>(step.Param));
        if (claim) {
            claim->setTag(static_cast<int>(step.Param));
            // Off by default; the unclaimed branch below turns it on again. A reused row thus
            // can't keep an enabled button from another step.
            claim->setTouchEnabled(false);
        }
        auto bar = dynamic_cast<eng::ImageView*>(row.findChildByName("nodeNameBar"));
        auto achiever = achievers_.find(step.Param);
        bool claimable = false;
        // An achiever in the list means that the step has been reached. Such a step is either
        // claimed, with the tick shown, or claimable, with the button shown; without an achiever
        // it shows the unfinished button and a placeholder name.
        if (achiever != achievers_.end()) {
            if (bar) bar->loadTexture("image/rank/bar01Rank.png", eng::TextureResType::Plist);
            setTextIn(&row, "nodePlayername", getOtherUserName(ctx().text, achiever->second.getString("name")));
            fillHead(row.findChildByName("nodePlayerHead"), &achiever->second);
            const bool claimed = isClaimed(step.Param);
            if (claim) claim->setVisible(!claimed);
            if (unfinished) unfinished->setVisible(false);
            if (tick) tick->setVisible(claimed);
            // A row lacking its claim button doesn't count as claimable, so the list won't scroll
            // to a step that can't be tapped.
            if (!claimed && claim) {
                setTextIn(claim, "btnText", ctx().lan("领取"));
                claim->setTouchEnabled(true);
                claimable = true;
            }
        } else {
            if (bar) bar->loadTexture("image/rank/bar02Rank.png", eng::TextureResType::Plist);
            setTextIn(&row, "nodePlayername", ctx().lan("虚位以待"));
            fillHead(row.findChildByName("nodePlayerHead"), nullptr);
            if (unfinished) {
                unfinished->setVisible(true);
                setTextIn(unfinished, "btnText2", ctx().lan("未完成"));
            }
            if (claim) claim->setVisible(false);
            if (tick) tick->setVisible(false);
        }
        for (int c = 1; c <= kRewardCells; ++c) {
            eng::Node* holder = row.findChildByName(fmt::format("nodeItemBag{}", c));
            eng::Node* cell = holder ? placeCell(ctx().layouts, holder, "bagItem", "nodeBagBg") : nullptr;
            // Cells count from 1 and rewards from 0, so cell 1 shows Reward[0], and a cell past
            // the last reward is hidden.
            const bool shown = static_cast<size_t>(c) <= step.Reward.size();
            if (holder) holder->setVisible(shown);
            if (shown && cell && ctx().cells) {
                const Gift& g = step.Reward[static_cast<size_t>(c) - 1];
                fillItemCell(
                    *ctx().cells, cell,
                    ItemParams{.cat = g.category, .itemId = g.id, .showNum = g.count, .isShowNum = true});
            }
        }
        return claimable;
    }

    // Looks the target up in the board's entry at the time of the call. Without an entry nothing
    // counts as claimed, which is why claimStep() has to record its result there.
    bool isClaimed(int64_t target) const {
        const RankEntry* e = rankEntry(category_);
        return e && std::find(e->bonused.begin(), e->bonused.end(), target) != e->bonused.end();
    }

    void viewFirstFive(int64_t target) {
        boardAction(
            [this](const Value& reply) {
                // A reply without a list opens the panel with an empty table instead of a value
                // that isn't a table.
                const Value list = reply.getTable("list");
                ctx().panels->open("rankCampPop2", Value::record({{"category", Value(replyCategory(reply))},
                                                                  {"list", list.isTable() ? list : Value::newTable()}}));
            },
            kBoardFirstFive, category_, target);
    }

    // Sends the claim and changes nothing until the reply comes. The reply may name the step in
    // bonused, in target or not at all, so the requested target is the last resort.
    void claimStep(int64_t target) {
        boardAction(
            [this, target](const Value& reply) {
                if (ctx().panels)
                    showCommenGetByInfoDrop([this](std::string_view p, PanelParams v) { ctx().panels->open(p, std::move(v)); },
                                            reply.get("drops"));
                const int64_t category = replyCategory(reply);
                const Value bonused = reply.getTable("bonused");
                // The first entry of bonused wins. With bonused {30} the step is 30 whatever
                // target says; with no bonused and no target it is the one that was tapped.
                const int64_t claimed = bonused.isTable() && !bonused.get(1).isNil() ? bonused.get(1).asInt()
                                                                                      : reply.getInt("target", target);
                // Recorded before the refresh calls below, because the red dot and the chest's
                // clip depend on the board's stored claims.
                if (PushState* push = pushState()) applyMilestoneClaim(push->RankData, ctx().cfg, category, claimed);
                const int64_t shown = reply.getInt("target", claimed);
                for (auto& [tag, row] : rows_)
                    if (auto* claim = dynamic_cast<eng::Widget*>(row->findChildByName("nodeBtn01"));
                        claim && claim->getTag() == shown && row->isVisible()) {
                        claim->setVisible(false);
                        claim->setTouchEnabled(false);
                        if (eng::Node* tick = row->findChildByName("nodeRightIc")) tick->setVisible(true);
                    }
                // Both calls pass the category from the reply, so the refresh concerns the board
                // that was claimed even if this panel has moved on to another.
                ctx().otherHandler.call(keys::rankMain_refreshRedPoint, Value(category));
                ctx().otherHandler.call(keys::rankMain_refreshAnimate, Value(category));
            },
            kBoardClaim, category_, target);
    }

    void showTip(int tag, int c, const eng::Widget& sender) {
        const size_t at = static_cast<size_t>(tag);
        // Checked against the steps of the current board, because the handler stays on the cell
        // across openings and the cell may have no reward now.
        if (at < 1 || at > steps_.size() || static_cast<size_t>(c) > steps_[at - 1]->Reward.size() || !ctx().rules)
            return;
        // The content size ignores scaling, so it is multiplied here to give the tip the cell's
        // size as drawn: 100 wide at a scale of 0.8 is 80.
        const eng::Vec2 scale{sender.getScaleX(), sender.getScaleY()};
        showCommonInfoTipsByGift(
            *ctx().rules, [this](std::string_view p, PanelParams v) { ctx().panels->open(p, std::move(v)); },
            GiftTipParams{.gift = steps_[at - 1]->Reward[static_cast<size_t>(c) - 1],
                          .node = &sender,
                          .nodeSize = eng::Size{sender.getContentSize().width * scale.x,
                                                sender.getContentSize().height * scale.y},
                          .pos = {}});
    }


    eng::Text* title_ = nullptr;
    eng::ScrollView* list_ = nullptr;
    // Rows by position, counting from 1. These are plain pointers; the list owns the widgets
    // through its children.
    std::map<int, eng::Widget*> rows_;
    std::map<int64_t, Value> achievers_;
    // In the order of the configuration: the row at position 1 shows steps_[0], and showTip()
    // relies on that link.
    std::vector<const Step*> steps_;
    int64_t category_ = 1;
};

}  // namespace

void registerRankCampPop(PanelFactory& panels, ArenaHooksPtr hooks) {
    panels.add("rankCampPop", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<rankCampPop>(ctx, hooks);
    });
}

}  // namespace zq
