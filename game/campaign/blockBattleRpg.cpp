// blockBattleRpg {blockNodeId}: one stage node before its fight: its label, the five enemy positions with
// their levels, the enemy power, the rewards (a horizontal list, five in view), the battle button (only
// while the node can be fought) that opens the formation screen, and the replays of the node's fights.
// A node without its battle row or enemy group shows five empty heads, power 0 and the rewards it has.
// The popup is kept between openings: each opening refills every reward cell and its tap.

#include <fmt/format.h>

#include <array>

#include "engine/ui/Text.h"
#include "game/campaign/CampaignFeature.h"
#include "game/config/NpcGroupCfg.h"
#include "game/core/AppUserDefault.h"
#include "game/core/ColorEffects.h"
#include "game/core/Formats.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/GiftOps.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kListWidth = 610;
constexpr float kListHeight = 115;
constexpr float kCellWidth = 122;
constexpr std::string_view kDefeatKey = "BattleDefeatId";

// init binds the nodes and the fixed taps once, while onEnter takes the node id and refills the
// content through fill. The handlers set in init read the fields at tap time, so the same closures
// serve every later opening.
class blockBattleRpg final : public Panel {
public:
    blockBattleRpg(PanelContext& ctx, std::shared_ptr<const CampaignHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        title_ = bind<eng::Text>("lblTitle");
        power_ = bind<eng::Text>("powerNum");
        holder_ = bind("pnlTableView1");
        battle_ = bind<eng::Widget>("btnBattle");
        handParent_ = bind("nodeSpHandParent");
        for (int i = 0; i < 5; ++i) {
            eng::Node* slot = bind(fmt::format("nodeEnemy0{}", i + 1));
            eng::LayoutLoad load = createWidget(ctx().layouts, "headBag01");
            // A missing slot or layout leaves this position's pointers null, which fill, enemyTip
            // and onExit test for.
            if (!slot || !load) continue;
            slot->addChild(load.root);
            heads_[i] = load.root->findChildByName("pnl01_headBag01");
            auto* card =
                heads_[i] ? dynamic_cast<eng::Widget*>(heads_[i]->findChildByName("nodeCardImg")) : nullptr;
            cards_[i] = card;
            if (card) onTap(card, [this, i] { enemyTip(i); });
        }
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap(battle_, [this] { toBattle(); });
        onTap("btnVideo", [this] {
            if (hooks_->tutorial()) hooks_->tutorial()->closeGuideTips();
            hooks_->openPnl("blockVideoList", Value::record({{"blockNodeId", Value(node_)}}));
        });
    }

    void onEnter() override {
        node_ = params().getInt("blockNodeId", 0);
        // The table is built once and kept; later openings change the cell count in the shared
        // config and reload.
        if (!table_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kListWidth,
                                                                        .TABLE_VIEW_HEIGHT = kListHeight,
                                                                        .CELL_WIDTH = kCellWidth,
                                                                        .CELL_HEIGHT = kListHeight});
            table_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillReward(cell, index); },
                 .direction = eng::ScrollDirection::Horizontal});
        }
        const int64_t defeated =
            ctx().userDefault ? ctx().userDefault->getIntegerForKey(kDefeatKey, int64_t{0}) : 0;
        fill();
        setHandler(keys::blockBattleRpg_close, [this](const Value&) {
            close();
            return Value();
        });
        // Runs only when the id stored under the defeat key equals this node; 0 means nothing is
        // stored. The second step starts from the first one's end callback, which holds the
        // service and not the popup.
        if (defeated != 0 && defeated == node_ && hooks_->tutorial()) {
            TutorialService* t = hooks_->tutorial();
            t->checkGuideLine(GUIDE_LINE_TRIGGER_BATTLE_FAIL_VIDEO, 1,
                              [t] { t->checkGuideLine(GUIDE_LINE_TRIGGER_BATTLE_FAIL_VIDEO, 2); });
        }
    }

    // Step 1 of this line is checked by street2CheckGuideLine; step 2 waits here until the opening
    // animation has ended.
    void playOpenAnimEnd() override {
        if (hooks_->tutorial()) hooks_->tutorial()->checkGuideLine(GUIDE_LINE_THIRD_BATTLE_1, 2);
    }

    // Refilling the heads with gid 0 empties them, so a kept popup holds no enemy of the last node
    // while closed.
    void onExit() override {
        for (eng::Node* head : heads_)
            if (head && ctx().cells) fillHeroHead(*ctx().cells, head, HeadParams{.gid = 0});
    }

    void onReturn() override { close(); }

    // What the popup shows now: the enemy heroes by position (0: empty) and the reward count.
    std::array<int64_t, 5> enemyIds() const {
        std::array<int64_t, 5> ids{};
        for (size_t i = 0; i < 5; ++i) ids[i] = enemies_[i] ? enemies_[i]->heroId : 0;
        return ids;
    }
    size_t rewardCount() const { return rewards_.size(); }

private:
    // Loads the node's data into the fields first and reloads the list last, because fillReward
    // reads rewards_ to fill the cells. toBattle and enemyTip later use the record and enemies
    // stored here.
    void fill() {
        const RuleContext& rules = *ctx().rules;
        title_->setString(getBlockNodeSeqno(rules, node_));
        record_ = getBlockNodeCfgDataByBlockNodeId(rules, node_);
        const NpcGroupCfg npc(rules.cfg, rules.log);
        const int64_t group = record_.groupId();
        // Group 0 stands for a node without an enemy group and skips the lookup, leaving five
        // empty positions.
        enemies_ = group ? npc.enemyCards(group) : std::array<std::optional<EnemyCard>, 5>{};
        for (size_t i = 0; i < 5; ++i) {
            if (!heads_[i] || !ctx().cells) continue;
            const auto& e = enemies_[i];
            fillHeroHead(*ctx().cells, heads_[i],
                         e ? HeadParams{.gid = e->heroId, .numLevel = e->level, .isShowLevel = true}
                           : HeadParams{.gid = 0, .isShowLevel = false});
            if (cards_[i]) cards_[i]->setTouchEnabled(e.has_value());
        }
        const GiftList* reward = record_.reward();
        // Copied, so the popup's list does not depend on the config row; a node without rewards
        // gives zero cells.
        rewards_ = reward ? *reward : GiftList{};
        power_->setString(getPowerShow(group ? npc.power(group).value_or(0) : 0));
        const bool can = isCanBattleByBlockNodeId(rules, node_);
        battle_->setTouchEnabled(can);
        if (ctx().cells) ctx().cells->colors().turnGray(*battle_, !can);
        // The hand depends on the player's progress, not on the node shown: it appears while
        // cur_node is the third or fourth node of the first block. For a block of 11, 12, 13, 14
        // that means 13 or 14, and the size test guards the reads at [2] and [3].
        if (eng::Node* hand = handParent_ ? handParent_->findChildByName("nodeSpine") : nullptr) {
            const auto* first = rules.cfg.indexes().getBlockNodeListByBlockId(FIRST_BLOCK_ID);
            const auto cur = getBlockProgress(ctx().data).cur_node;
            hand->setVisible(first && cur && first->size() >= 4 &&
                             (*cur == (*first)[2] || *cur == (*first)[3]));
        }
        // config_ is made in the same branch as table_, so without a holder both are skipped. The
        // count goes in before the reload that uses it.
        if (config_) {
            config_->CELL_NUM = static_cast<int>(rewards_.size());
            table_->tableView()->reloadDataByLoadMode(TableViewLoadModeScale);
        }
    }

    // Cells are reused, so the reward node is looked up first and built only when the cell has
    // none yet.
    void fillReward(eng::TableViewCell& cell, int index) {
        auto* item = cell.getChildByName("pnl065");
        if (!item) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "headBag065");
            if (!load) return;
            eng::Node* pnl = load.root->findChildByName("pnl065");
            if (!pnl) return;
            // This extra reference keeps the node alive between leaving the loaded layout and
            // joining the cell.
            auto keep = pnl->shared_from_this();
            pnl->removeFromParent(false);
            pnl->setAnchorPoint({0.5f, 0.5f});
            pnl->setPosition(kCellWidth / 2, kListHeight / 2);
            cell.addChild(keep);
            item = pnl;
        }
        // The table counts cells from 1, so index 1 reads rewards_[0]. An index of 0 would wrap to
        // a huge size_t and stop at the range test.
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= rewards_.size()) return;
        // A copy, as the tap closure below keeps its gift even after rewards_ has been replaced.
        const Gift gift = rewards_[at];
        eng::Node* hero = item->findChildByName("nodeHero_065");
        eng::Node* thing = item->findChildByName("nodeItem_065");
        // Both faces are switched, since a reused cell may last have shown the other kind.
        const bool isHero = gift.category == num(GiftType::GiftTypeHero);
        if (hero) hero->setVisible(isHero);
        if (thing) thing->setVisible(!isHero);
        eng::Node* face = isHero ? hero : thing;
        if (ctx().cells && face) {
            if (isHero)
                fillHeroHead(*ctx().cells, face, HeadParams{.gid = gift.id, .numLevel = 1});
            else
                fillItemCell(
                    *ctx().cells, face,
                    ItemParams{
                        .cat = gift.category, .itemId = gift.id, .showNum = gift.count, .isShowNum = true});
        }
        // The tap is given again at every fill: a kept popup drops nothing of a previous node.
        for (eng::Node* n : {hero, thing})
            if (auto* w = dynamic_cast<eng::Widget*>(n))
                cellTouch(
                    w, [this, gift](eng::Widget& sender) { showTip(gift, sender); }, {}, ctx().touchEnv());
    }

    void showTip(const Gift& gift, eng::Node& node) {
        if (!ctx().rules || !ctx().panels) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view p, PanelParams params) { ctx().panels->open(p, std::move(params)); },
            GiftTipParams{.gift = gift, .node = &node, .nodeSize = {}, .pos = {}});
    }

    void enemyTip(size_t i) {
        if (!enemies_[i] || !cards_[i]) return;
        showTip(enemies_[i]->tip(), *cards_[i]);
    }

    void toBattle() {
        if (hooks_->tutorial()) hooks_->tutorial()->closeGuideTips();
        // Tested again at the tap, because the button's state dates from the last fill and
        // progress may have changed since.
        if (!ctx().rules || !isCanBattleByBlockNodeId(*ctx().rules, node_)) return;
        // Without a requirement this stays an empty table, so the formation screen gets the key in
        // both cases.
        Value need = Value::newTable();
        if (const auto* req = record_.requirement())
            for (int64_t v : *req) need.push(Value(v));
        // For this team type target_uid carries the stage node's id.
        ctx().panels->open(
            "battleTeamSet",
            PanelParams(Value::record({{"teamType", Value(int64_t{num(TeamType::TeamTypeBlock)})},
                                       {"need", need},
                                       {"target_uid", Value(node_)}})));
    }

    std::shared_ptr<const CampaignHooks> hooks_;
    int64_t node_ = 0;
    NodeRecord record_;
    // Kept by position, not packed: an entry without a value is an empty place.
    std::array<std::optional<EnemyCard>, 5> enemies_{};
    GiftList rewards_;
    eng::Text* title_ = nullptr;
    eng::Text* power_ = nullptr;
    eng::Node* holder_ = nullptr;
    eng::Widget* battle_ = nullptr;
    eng::Node* handParent_ = nullptr;
    std::array<eng::Node*, 5> heads_{};
    std::array<eng::Widget*, 5> cards_{};
    // Shared with the table, so a new CELL_NUM set here reaches it without building it again.
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> table_;
};

}  // namespace

// The factory holds the shared hooks, so they live as long as it can still build popups.
void registerBlockBattleRpg(PanelFactory& panels, std::shared_ptr<const CampaignHooks> hooks) {
    panels.add("blockBattleRpg", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<blockBattleRpg>(ctx, hooks);
    });
}

}  // namespace zq
