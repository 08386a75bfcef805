// arenaVideoList: the player's recent arena fights (the stored arena record's log, in the server's
// order): the opponent's head, level and name, the result with the player's own change of points, how long
// ago, a replay and, after a lost fight, an attack again. The route fetches the log and clears the
// fight-log dot; "arenaVideoList_refresh" fetches it again and redraws without animation.
//
// Attack again passes the opponent's power from the team reply's target (the opponent's own record);
// with no free challenge and no ticket it opens the ticket purchase and sends nothing. Closing asks for
// the arena record again; a failed query closes it all the same. A replay reply without a report, or one
// after the popup closed, starts nothing.

#include "engine/ui/Text.h"
#include "game/arena/ArenaScreens.h"
#include "game/battle/BattleReport.h"
#include "game/core/Define.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/RuleContext.h"
#include "game/rules/ArenaUser.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

constexpr float kVideoListWidth = 700;
constexpr float kVideoListHeight = 755;
constexpr float kVideoRowHeight = 755.0f / 5.5f;
constexpr size_t kVideoRowsShown = 5;
// No fight yet: the frame narrows to the crate and its line.
constexpr float kEmptyFrameWidth = 380;

class arenaVideoList final : public ArenaPanel {
public:
    using ArenaPanel::ArenaPanel;

    void init() override {
        tips_ = bind("lblDefaultTips");
        holder_ = bind("pnlList");
        onTap("btnClose", [this] { closeAfterRequery(); });
        onTap("shadow", [this] { closeAfterRequery(); });
    }

    void onEnter() override {
        ensureList(holder_, kVideoListWidth, kVideoListHeight, kVideoRowHeight, "myTableView",
                   [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); });
        refreshUI(TableViewLoadModeScale);
        setHandler(keys::arenaVideoList_refresh, [this](const Value&) {
            fetch();
            return Value();
        });
    }

    void onReturn() override { closeAfterRequery(); }

private:
    size_t count() const { return log_.isTable() ? static_cast<size_t>(log_.len()) : 0; }

    void refreshUI(int mode) {
        log_ = ctx().data.get("arena").getTable("log");
        if (tips_) tips_->setVisible(count() == 0);
        if (ctx().rules) tickets_ = getArenaTicketCount(*ctx().rules, arenaUser());
        fitFrameToRows(holder_, count(), kVideoRowHeight, kVideoRowsShown, tips_, kEmptyFrameWidth);
        if (list_) {
            config_->CELL_NUM = static_cast<int>(count());
            list_->tableView()->reloadDataByLoadMode(mode);
        }
    }

    void fetch() {
        arenaAction(
            [this](bool ok, const Value& reply) {
                if (!ok) return;
                if (hooks_->dots) hooks_->dots->initIsShowRedPoint_arenaFightLog(false);
                ctx().otherHandler.call(keys::menuLayer1_refreshRedPoint);
                ctx().otherHandler.call(keys::arena_setArenaFightLogRedPoint);
                if (const Value* log = reply.find("log")) ctx().data.get("arena").set("log", *log);
                refreshUI(TableViewLoadModeReset);
            },
            kArenaLog);
    }

    Value entryOf(const eng::Widget& sender) const { return log_.get(static_cast<size_t>(sender.getTag())); }
    int64_t opponentOf(const Value& entry) const {
        return getGameUserInfo(ctx().text, entry.getTable("target").getTable("user")).user_id;
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowItem(cell, "arenaVideoItem", "pnl01", [this](eng::Widget& it) {
            auto tap = [this, &it](const char* name, std::function<void(const Value&)> fn) {
                cellTouch(
                    dynamic_cast<eng::Widget*>(it.findChildByName(name)),
                    [this, fn = std::move(fn)](eng::Widget& sender) { fn(entryOf(sender)); }, {},
                    ctx().touchEnv());
            };
            tap("imgPlayerIcon", [this](const Value& e) { showEnemyTeam(opponentOf(e)); });
            tap("btnVideo", [this](const Value& e) { replay(e); });
            tap("btnAttack", [this](const Value& e) { attackAgain(e); });
        });
        if (!item) return;
        const size_t at = static_cast<size_t>(index);
        item->setVisible(at <= count());
        if (at > count()) return;
        const Value entry = log_.get(at);
        for (const char* name : {"imgPlayerIcon", "btnVideo", "btnAttack"})
            if (auto* w = dynamic_cast<eng::Widget*>(item->findChildByName(name))) w->setTag(index);
        fillPlayer(item, entry.getTable("target").getTable("user"), "imgPlayerIcon", "lblLevel", "lblName");
        const Value fight = entry.getTable("arena_fight");
        const bool win = fight.getBool("is_win");
        const std::string points = arenaPointLabel(ctx().text, win, arenaOwnChange(fight));
        auto show = [item](const char* name, bool on) {
            if (eng::Node* n = item->findChildByName(name)) n->setVisible(on);
        };
        show("imgWin", win);
        show("lblWinPoint", win);
        show("imgLose", !win);
        show("lblLosePoint", !win);
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName(win ? "lblWinPoint" : "lblLosePoint")))
            t->setString(points);
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblTime")))
            t->setString(arenaFightAge(ctx().text, now(), entry.getNumber("battle_time", 0)));
        show("btnAttack", !win);
        show("lblFree_a", !win && tickets_.left >= 1);
        show("pnlCost_a", !win && tickets_.left < 1);
    }

    void replay(const Value& entry) {
        const Value fight = entry.getTable("arena_fight");
        arenaAction(
            [this, fight](bool ok, const Value& reply) {
                if (ok)
                    playReport(reply, BattleType::BattleTypeArenaVideo, Value::record({{"arena_fight", fight}}),
                               "arenaVideoList");
            },
            kArenaReplay, opponentOf(entry), static_cast<int64_t>(entry.getNumber("battle_time", 0)));
    }

    void attackAgain(const Value& entry) {
        if (!ctx().rules) return;
        if (getArenaCount(*ctx().rules, arenaUser()) < 1) {
            buyAreneaTicket();
            return;
        }
        const int64_t target = opponentOf(entry);
        arenaAction(
            [this, target](bool ok, const Value& reply) {
                if (!ok) return;
                const Value team = reply.getTable("team");
                Value heroes = team.getTable("team").getTable("hero");
                if (!heroes.isTable()) heroes = Value::newTable();
                ctx().panels->open(
                    "battleTeamSet",
                    Value::record({{"teamType", Value(int64_t{num(TeamType::TeamTypeArenaAtk)})},
                                   {"target_uid", Value(target)},
                                   {"user_power", Value(team.getTable("target").getInt("arena_power"))},
                                   {"enemy_hero", heroes}}));
            },
            kArenaTeam, target);
    }

    eng::Node* tips_ = nullptr;
    eng::Node* holder_ = nullptr;
    Value log_;
    ArenaTickets tickets_;
};

}  // namespace

void registerArenaVideoList(PanelFactory& panels, ArenaHooksPtr hooks) {
    panels.add("arenaVideoList", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<arenaVideoList>(ctx, hooks);
    });
}

}  // namespace zq
