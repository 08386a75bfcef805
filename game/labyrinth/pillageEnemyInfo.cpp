// pillageEnemyInfo {BtnState, index, type, npc, buffList, hero_level}: one fight node before the player
// commits to it: the enemy heads with health and fury (five slots, or the middle one for a thief or an abyss
// mercenary), the living enemies' power, the node's rewards, and the attack (states 4 and 7). In state 7
// the attack first steps onto the node (action 1), then opens the formation screen and closes; in state 4
// it opens the formation screen at once over this panel. The fight launcher closes the panel after the
// playback. An enemy record without team_hero entries shows empty heads.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/data/RuleContext.h"
#include "game/labyrinth/LabyrinthNodes.h"
#include "game/labyrinth/LabyrinthPanel.h"
#include "game/labyrinth/LabyrinthRun.h"
#include "game/rules/GiftOps.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

// Shows one labyrinth fight node and starts its attack. init() looks up the nodes and binds the
// taps, so it has to run before onEnter(), which reads the panel parameters and redraws the title,
// enemy slots, power and reward strip. The reward list is shared state: onEnter() fills it, the
// table's row callback reads it back by row number, and a tap on a row opens a tip. The attack
// builds its formation parameters from the same panel parameters.
constexpr float kRewardW = 660, kRewardH = 115, kRewardCellW = 122, kRewardPad = 10;

std::string titleOf(int64_t kind) {
    switch (kind) {
        case 10: return "首领";
        case 11: return "敌人";
        case 12: return "强敌";
        case 13: return "怪盗";
        case 15: return "深渊佣兵";
        default: return "敌人";
    }
}

class pillageEnemyInfo final : public LabyrinthPanel {
public:
    using LabyrinthPanel::LabyrinthPanel;

    void init() override {
        // Slots count from 1 in names and calls but from 0 in the array, so i = 2 binds "enemy3"
        // and taps as slot 3. The tap captures i by value because the loop variable is gone when
        // it fires.
        for (size_t i = 0; i < slots_.size(); ++i) {
            slots_[i] = cellUnder(bind(fmt::format("enemy{}", i + 1)), "pillageHeroItem", "pnlItem");
            eng::Node* head = runHead(slots_[i]);
            if (auto* w = dynamic_cast<eng::Widget*>(head))
                onTap(w, [this, i] { headTip(static_cast<int64_t>(i + 1)); });
        }
        rewardHolder_ = bind("pnlReward");
        attack_ = bind<eng::Widget>("btnAttack");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap(attack_, [this] { attack(); });
    }

    void onEnter() override {
        const int64_t kind = params().getInt("type", 0), state = params().getInt("BtnState", 0);
        const Value npc = params().getTable("npc");
        if (auto* t = dynamic_cast<eng::Text*>(child("lblTitle"))) t->setString(ctx().lan(titleOf(kind)));
        if (auto* t = dynamic_cast<eng::Text*>(child("lblRewardTitle")))
            t->setString(ctx().lan(kind == 13 ? "随机获得以下奖励之一" : "奖励"));
        // These are the two states attack() acts on; in any other state it would do nothing, so
        // the button is hidden.
        attack_->setVisible(state == kLabyrinthCardHere || state == kLabyrinthCardNext);
        for (int64_t slot = 1; slot <= 5; ++slot) drawSlot(slot, npc, kind);
        if (auto* t = dynamic_cast<eng::Text*>(child("lblPower"))) t->setString(getPowerShow(enemyPower(npc, kind)));
        // The order matters from here: the rewards set the cell count and the strip's width, and
        // both must be in place before the reload at the end draws the rows.
        rewards_ = enemyRewardList(npc, kind);
        // The table is built on the first entry only; later entries reuse it and change just the
        // count and the size through the config kept in rewardConfig_.
        if (!rewardList_ && rewardHolder_) {
            rewardConfig_ = std::make_shared<TableViewConfig>(TableViewConfig{
                .TABLE_VIEW_WIDTH = kRewardW, .TABLE_VIEW_HEIGHT = kRewardH, .CELL_WIDTH = kRewardCellW, .CELL_HEIGHT = kRewardH});
            rewardList_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = rewardConfig_,
                 .parent = rewardHolder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillReward(cell, index); },
                 .direction = eng::ScrollDirection::Horizontal});
        }
        if (rewardConfig_) rewardConfig_->CELL_NUM = static_cast<int>(rewards_.size());
        centreRewards();
        if (rewardList_) rewardList_->tableView()->reloadDataByLoadMode(TableViewLoadModeScale);
    }

    // This refers to the live list, whose contents the next onEnter() replaces.
    const std::vector<Gift>& rewards() const { return rewards_; }

private:
    // The strip holds the rewards it shows, centred in the frame; more than fit scroll in the full strip.
    void centreRewards() {
        if (!rewardHolder_ || !rewardList_) return;
        // An empty list still counts as one cell, so the strip never shrinks to zero width.
        const float cells = static_cast<float>(std::max<size_t>(rewards_.size(), 1));
        // Three rewards use 3 * 122 = 366; six would need 732 and are capped at 660, so they
        // scroll.
        const float used = std::min(kRewardW, cells * kRewardCellW);
        const float frame = rewardHolder_->getParent() ? rewardHolder_->getParent()->getContentSize().width : kRewardW;
        rewardHolder_->setContentSize({used + 2 * kRewardPad, kRewardH});
        // The holder starts one pad further left because the view sits one pad inside it. With a
        // frame of 700 and 366 used, the holder goes to 157 and the cells begin at 167, leaving
        // 167 on the right as well.
        rewardHolder_->setPositionX((frame - used) / 2 - kRewardPad);
        eng::Node* view = rewardList_->tableView();
        view->setContentSize({used, kRewardH});
        view->setPositionX(kRewardPad);
    }

    // The slot must be 1 to 5, since it indexes slots_ unchecked.
    void drawSlot(int64_t slot, const Value& npc, int64_t kind) {
        eng::Node* item = slots_[static_cast<size_t>(slot - 1)];
        if (!item) return;
        const bool single = isSingleEnemyKind(kind);
        // A single enemy is drawn in slot 3 alone; the other four are hidden and left unfilled.
        item->setVisible(!single || slot == 3);
        if (!item->isVisible()) return;
        eng::Node* head = runHead(item);
        if (eng::Node* mark = head ? head->findChildByName("imgBattle_A") : nullptr) mark->setVisible(false);
        const Value e = enemyInSlot(npc, kind, slot);
        if (!e.isTable()) {
            if (ctx().cells)
                fillLabyrinthHeroHead(*ctx().cells, head, HeadParams{.gid = 0, .isTouchEnabled = false});
            setRunHeadBars(*item, false, 0, 0);
            return;
        }
        const bool dead = e.getInt("cur_hp") <= 0;
        // The panel's own hero_level wins over the one in the enemy record. A lone enemy is not
        // greyed when dead, though its bars below still get the dead flag and zeros.
        if (ctx().cells)
            fillLabyrinthHeroHead(
                *ctx().cells, head,
                HeadParams{.gid = e.getInt("gid"),
                           .numLevel = params().getInt("hero_level", npc.getInt("hero_level")),
                           .isShowLevel = true,
                           .isGray = dead && !single,
                           .isTouchEnabled = true});
        // Hidden again after the fill, so the mark ends up off whatever the fill did to it.
        if (eng::Node* mark = head ? head->findChildByName("imgBattle_A") : nullptr) mark->setVisible(false);
        setRunHeadBars(*item, dead, dead ? 0 : healthPercent(e.getInt("cur_hp"), e.getInt("max_hp")),
                       dead ? 0 : furyPercent(e.getInt("cur_fury")));
    }

    // The enemy is looked up again at tap time from the current parameters, and an empty slot
    // gives no tip.
    void headTip(int64_t slot) {
        const Value npc = params().getTable("npc");
        const Value e = enemyInSlot(npc, params().getInt("type", 0), slot);
        if (!e.isTable() || !ctx().rules) return;
        // For a hero, the gift's count carries the level, not a quantity.
        tip(Gift{.category = num(GiftType::GiftTypeHeroTips), .id = e.getInt("gid"), .count = npc.getInt("hero_level"), .extra = Value()},
            slots_[static_cast<size_t>(slot - 1)]);
    }

    void tip(const Gift& gift, const eng::Node* node) {
        if (!ctx().rules) return;
        showCommonInfoTipsByGift(
            *ctx().rules, [this](std::string_view p, PanelParams params) { openPanel(p, std::move(params)); },
            GiftTipParams{.gift = gift, .node = node, .nodeSize = {}, .pos = {}});
    }

    void fillReward(eng::TableViewCell& cell, int index) {
        // Table rows count from 1, so row 1 shows rewards_[0]. Row 0 and rows past the end are
        // hidden below, and a negative index turns into a huge number that fails the same range
        // test.
        const auto at = static_cast<size_t>(index);
        eng::Node* holder = cell.getChildByName("item1");
        if (!holder) {
            auto node = std::make_shared<eng::Node>();
            node->setName("item1");
            node->setTag(index);
            node->setPosition(kRewardCellW / 2, kRewardH / 2);
            cell.addChild(node);
            // The local pointer ends with this block, so holder relies on the reference the cell
            // keeps.
            holder = node.get();
        }
        holder->setTag(index);
        holder->setVisible(at >= 1 && at <= rewards_.size());
        if (!holder->isVisible() || !ctx().cells) return;
        // A copy, which the tap below also captures, so an open tip or a late tap does not depend
        // on rewards_ staying unchanged.
        const Gift gift = rewards_[at - 1];
        const bool hero = gift.category == num(GiftType::GiftTypeHero);
        // Each holder gets both a hero head and an item cell with one of them shown, so a reused
        // row can change from one sort of reward to the other.
        eng::Node* headCell = cellUnder(holder, "headBag01", "pnl01_headBag01");
        eng::Node* itemCell = cellUnder(holder, "bagItem", "nodeBagBg");
        for (eng::Node* n : {headCell, itemCell})
            if (n) {
                n->setAnchorPoint({0.5f, 0.5f});
                n->setPosition(0, 0);
            }
        if (headCell) headCell->setVisible(hero);
        if (itemCell) itemCell->setVisible(!hero);
        eng::Node* shown = hero ? headCell : itemCell;
        if (hero)
            fillHeroHead(
                *ctx().cells, headCell,
                HeadParams{
                    .gid = gift.id, .numLevel = gift.count, .isShowLevel = true, .isTouchEnabled = true});
        else
            fillItemCell(
                *ctx().cells, itemCell,
                ItemParams{
                    .cat = gift.category, .itemId = gift.id, .showNum = gift.count, .isShowNum = true});
        if (auto* w = dynamic_cast<eng::Widget*>(shown))
            cellTouch(w, [this, gift](eng::Widget& sender) { tip(gift, &sender); }, {}, ctx().touchEnv());
    }

    // Kinds 13 and 15 use the boss team type and the rest the ordinary one.
    Value formationParams() const {
        const int64_t kind = params().getInt("type", 0);
        const Value npc = params().getTable("npc");
        Value p = Value::record({{"teamType", Value(num(kind == 13 || kind == 15 ? TeamType::TeamTypePillageBoss
                                                                                  : TeamType::TeamTypePillage))},
                                 {"enemy_hero", npc},
                                 {"buffList", params().getTable("buffList")}});
        // Only kind 15 adds this triple of gift type, hero id and level, taken from the first
        // team_hero entry.
        if (kind == 15)
            p.set("soldierData", Value::list({Value(num(GiftType::GiftTypeHero)),
                                              Value(npc.getTable("team_hero").get(int64_t{1}).getInt("gid")),
                                              Value(npc.getInt("hero_level"))}));
        return p;
    }

    void attack() {
        const int64_t state = params().getInt("BtnState", 0);
        if (state == kLabyrinthCardHere) {
            openPanel("battleTeamSet", formationParams());
        } else if (state == kLabyrinthCardNext) {
            // Built before the request and captured by value, so the formation opens with the node
            // as it was when tapped, even if the parameters change before the reply.
            const Value p = formationParams();
            send(1, params().getInt("index", 0), std::nullopt, [this, p](const Value&) {
                // openPanel() is called on this panel, so it goes before close().
                openPanel("battleTeamSet", p);
                close();
            });
        }
    }

    // An entry may be null, in which case drawSlot() skips it.
    std::array<eng::Node*, 5> slots_{};
    eng::Node* rewardHolder_ = nullptr;
    eng::Widget* attack_ = nullptr;
    TableViewConfigPtr rewardConfig_;
    std::shared_ptr<TableViewWithBar> rewardList_;
    std::vector<Gift> rewards_;
};

}  // namespace

void registerLabyrinthEnemyInfo(PanelFactory& panels, LabyrinthHooksPtr hooks) {
    // The factory keeps its own copy of the hooks pointer and hands it to every panel it makes.
    panels.add("pillageEnemyInfo", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillageEnemyInfo>(ctx, hooks);
    });
}

}  // namespace zq
