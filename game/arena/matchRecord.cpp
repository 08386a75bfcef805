// matchRecord: the record of one championship fight, opened by the router with {fight_id, data = the
// fight's overview}: the two players and one row per battle, by battle number, with the ten heroes (the
// fallen grey), the winner marks and a replay when both sides fielded heroes. Changes no stored data.
//
// A gap in the battle numbers hides nothing: every battle is listed in number order and its replay asks
// for its own number; an entry without a number is skipped with a log line. A replay reply without a
// report, or one after the popup closed, starts nothing.

#include <fmt/format.h>
#include <map>

#include "engine/ui/Text.h"
#include "game/arena/ChampionshipScreens.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/BattleReport.h"
#include "game/core/Define.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TextureGuards.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

constexpr float kBattleListWidth = 720;
constexpr float kBattleListHeight = 480;
constexpr float kBattleRowHeight = 160;
// Both teams in one run: the first half is team_a, the second team_b. With five places per team,
// the heads of team_b start at index 5.
constexpr int kHeads = 2 * TeamPosMaxNum;

// One hero's place in a battle. A gid of 0 means nobody stood there, which is also the state of a
// slot that is never filled in.
struct BattleSlot {
    int64_t gid = 0;
    int64_t level = 0;
    int64_t cur_hp = 0;
};
struct BattleRow {
    int64_t seqno = 0;
    int64_t result = 0;
    std::array<BattleSlot, kHeads> slots{};
    // from is the first index of a side, 0 for the left or TeamPosMaxNum for the right. One hero
    // in the side is enough.
    bool hasSide(int from) const {
        for (int k = from; k < from + TeamPosMaxNum; ++k)
            if (slots[static_cast<size_t>(k)].gid != 0) return true;
        return false;
    }
};

class matchRecord final : public ChampionshipPanel {
public:
    using ChampionshipPanel::ChampionshipPanel;

    void init() override {
        holder_ = bind("pnlList");
        for (int i = 1; i <= 2; ++i) blocks_[static_cast<size_t>(i - 1)] = bind(fmt::format("pnlPlayer{}", i));
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        const Value fight = params().getTable("data").getTable("fight");
        // Taken from the fight's own data, not from the fight_id parameter. It stays 0 when the
        // data lacks it, and replay() then sends nothing.
        fightId_ = fight.getInt("fight_id");
        for (int i = 1; i <= 2; ++i) fillPlayerBlock(i, fight.getTable(i == 1 ? "player_a" : "player_b"));
        // Builds rows_ before the list is made and counted, since the row filler and CELL_NUM both
        // depend on it.
        buildRows(fight.getTable("overview"));
        ensureList(holder_, kBattleListWidth, kBattleListHeight, kBattleRowHeight, "myTableView",
                   [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); });
        if (!list_) return;
        config_->CELL_NUM = static_cast<int>(rows_.size());
        list_->tableView()->reloadDataByLoadMode(TableViewLoadModeScale);
    }

private:
    void fillPlayerBlock(int i, const Value& user) {
        eng::Node* block = blocks_[static_cast<size_t>(i - 1)];
        if (!block) return;
        const bool present = user.isTable() && user.getInt("user_id") != 0;
        // A side without a player hides its block, so placeholder texts from the layout do not
        // show.
        block->setVisible(present);
        if (!present) return;
        fillHead(block->findChildByName(fmt::format("nodeHead{}", i)), &user);
        setTextIn(block, fmt::format("lblName{}", i).c_str(), getOtherUserName(ctx().text, user.getString("name")));
        setTextIn(block, fmt::format("lblUnion{}", i).c_str(), matchUnionLine(user));
    }

    // Collects the battles in a map keyed by number, which sorts them whatever their order in the
    // reply: 3, 1, 4 becomes 1, 3, 4. If two entries share a number, the later one replaces the
    // earlier.
    void buildRows(const Value& overview) {
        std::map<int64_t, BattleRow> bySeqno;
        const int64_t n = overview.isTable() ? overview.len() : 0;
        for (int64_t e = 1; e <= n; ++e) {
            const Value entry = overview.get(static_cast<size_t>(e));
            const int64_t seqno = entry.getInt("seqno");
            // A zero or negative number could not serve as a key for the replay request, so the
            // entry is dropped before its heroes are read.
            if (seqno <= 0) {
                ctx().log.warn(fmt::format("matchRecord: battle entry {} of fight {} has no number; skipped", e, fightId_));
                continue;
            }
            BattleRow row{.seqno = seqno, .result = entry.getInt("result")};
            for (int side = 0; side < 2; ++side) {
                const Value heroes = entry.getTable(side == 0 ? "team_a" : "team_b").getTable("hero");
                for (int k = 1; k <= TeamPosMaxNum; ++k) {
                    const Value hero = heroes.isTable() ? heroes.get(static_cast<size_t>(k)) : Value();
                    // An empty place is passed over and keeps its zeroed slot, so the heroes after
                    // it stay in their own positions.
                    if (!hero.isTable()) continue;
                    // Places count from 1, the array from 0: with five places per team, the second
                    // hero of team_b goes to 1 * 5 + 2 - 1 = 6.
                    row.slots[static_cast<size_t>(side * TeamPosMaxNum + k - 1)] = {
                        hero.getInt("gid"), hero.getInt("lvl"), static_cast<int64_t>(hero.getNumber("cur_hp", 0))};
                }
            }
            bySeqno[seqno] = row;
        }
        // Cleared so that entering again does not append to the rows of an earlier fight.
        rows_.clear();
        for (auto& [seqno, row] : bySeqno) rows_.push_back(row);
    }

    // Row items are reused, so each visible part is written at every fill, while the replay tap is
    // wired once when the item is made. The row number starts at 1, hence the index at - 1.
    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowItem(cell, "matchRecordItem", "pnlRecord01", [this](eng::Widget& it) {
            cellTouch(
                dynamic_cast<eng::Widget*>(it.findChildByName("btnVideo")),
                [this](eng::Widget& sender) { replay(sender.getTag()); }, {}, ctx().touchEnv());
        });
        if (!item) return;
        const size_t at = static_cast<size_t>(index);
        item->setVisible(at >= 1 && at <= rows_.size());
        if (!item->isVisible()) return;
        const BattleRow& row = rows_[at - 1];
        setTextIn(item, "lblRoundName", ctx().text.lan("第{1}轮", {Value(row.seqno)}));
        for (int k = 1; k <= kHeads; ++k) {
            eng::Node* head = placeCell(ctx().layouts, item->findChildByName(fmt::format("nodeHd{}", k)), "headBag01",
                                        "pnl01_headBag01");
            if (!head || !ctx().cells) continue;
            // Heads nodeHd1 onward follow the slot order, left team first. An empty slot is drawn
            // explicitly with gid 0, because the reused head may still show a hero from another
            // battle.
            const BattleSlot& s = row.slots[static_cast<size_t>(k - 1)];
            if (s.gid != 0)
                fillHeroHead(*ctx().cells, head,
                             HeadParams{.gid = s.gid,
                                        .numLevel = s.level,
                                        .isShowLevel = true,
                                        .isShowRedPoint = false,
                                        .isGray = s.cur_hp < 0,
                                        .isTouchEnabled = false});
            else
                fillHeroHead(*ctx().cells, head,
                             HeadParams{.gid = 0,
                                        .isShowLevel = false,
                                        .isShowRedPoint = false,
                                        .isGray = false,
                                        .isTouchEnabled = false});
        }
        // There is no third outcome: a result other than 1 is shown as a win for the right side.
        const bool leftWon = row.result == 1;
        loadTexture(dynamic_cast<eng::Widget*>(item->findChildByName("imgResultL")), getResPathInfo(leftWon ? "Win" : "Lose"));
        loadTexture(dynamic_cast<eng::Widget*>(item->findChildByName("imgResultR")), getResPathInfo(leftWon ? "Lose" : "Win"));
        // The pictures carry no words: each side's result is a label over its picture.
        const std::string won = ctx().text.lan("战斗胜利"), lost = ctx().text.lan("战斗失败");
        if (eng::Node* left = item->findChildByName("imgResultL"))
            setTextIn(left, "lblResult", leftWon ? won : lost);
        if (eng::Node* right = item->findChildByName("imgResultR"))
            setTextIn(right, "lblResult", leftWon ? lost : won);
        if (auto* video = dynamic_cast<eng::Widget*>(item->findChildByName("btnVideo"))) {
            // The button is shown or hidden at each fill, so a reused row does not keep the state
            // of the battle it showed before.
            video->setVisible(row.hasSide(0) && row.hasSide(TeamPosMaxNum));
            // The tag is the battle number and not the row: with battles 1, 3 and 4, the second
            // row asks for battle 3.
            video->setTag(static_cast<int>(row.seqno));
        }
    }

    void replay(int64_t seqno) {
        // A request needs both numbers, so a fight without an id or a button without a tag sends
        // nothing.
        if (fightId_ == 0 || seqno == 0) return;
        championshipRequest(
            [this](bool ok, const Value& reply) {
                // A failed request ends here without a message from this panel; a good reply goes
                // straight to the player as a match video.
                if (ok) playReport(reply, BattleType::BattleTypeMatchVideo, Value::newTable(), "matchRecord");
            },
            kChampionshipBattle, 0, fightId_, seqno);
    }

    eng::Node* holder_ = nullptr;
    std::array<eng::Node*, 2> blocks_{};
    int64_t fightId_ = 0;
    // Ascending by battle number, with gaps closed up, so a row's position can differ from its
    // seqno.
    std::vector<BattleRow> rows_;
};

}  // namespace

// Unlike the list of past champions, this panel is given the shared hooks, and the factory
// function keeps them alive.
void registerChampionshipRecord(PanelFactory& panels, ArenaHooksPtr hooks) {
    panels.add("matchRecord", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<matchRecord>(ctx, hooks);
    });
}

}  // namespace zq
