// arena: the league's home page over the stored arena record: the season's countdown, the player's rank,
// points and power with the own head, the ladder (its own row marked), and the ways to the opponents, the
// fight log, the defence team, the rewards and the help page. The route fetches the record; closing the
// page hands the new rank and power to the city's arena sub-menu and empties the record.
//
// Keys while shown: "arena_refresh" {isFirst} redraws from the store, "arena_setArenaFightLogRedPoint"
// and "arena_setArenaTeamRedPoint" redraw the two dots. An empty record reads "--" in the three labels
// with an empty ladder.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/arena/ArenaScreens.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/GSound.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/net/push/PushState.h"
#include "game/rules/TeamPos.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

// At 140 a row, the 830 high list shows just under six rows at once.
constexpr float kListWidth = 704;
constexpr float kListHeight = 830;
constexpr float kRowHeight = 140;
constexpr int64_t kHelpMode = 1002;

// The page draws from two things it keeps itself: ladder_, taken from the stored record at each
// refresh, and seasonEnd_, which the countdown reads. init binds the widgets, onEnter builds the
// list and draws, and later refreshes come in through the handlers and run the same refreshUI.
class arena final : public ArenaPanel {
public:
    using ArenaPanel::ArenaPanel;

    void init() override {
        rank_ = bind<eng::Text>("lblRank");
        point_ = bind<eng::Text>("lblPoint");
        power_ = bind<eng::Text>("lblPower");
        time_ = bind<eng::Text>("lblTime");
        me_ = bind("pnlMe");
        holder_ = bind("pnlList");
        logDot_ = bind("imgVideoRed");
        defDot_ = bind("imgDefRed");
        onTap("btnAttack", [this] {
            hooks_->closeGuideTips();
            hooks_->openPnl("arenaSelect", Value());
        });
        onTap("btnVideo", [this] { hooks_->openPnl("arenaVideoList", Value()); });
        onTap("btnDef", [this] {
            ctx().panels->open("battleTeamSet",
                               Value::record({{"teamType", Value(int64_t{num(TeamType::TeamTypeArenaDef)})}}));
        });
        onTap("btnReward", [this] { ctx().panels->open("arenaReward"); });
        onTap("btnHelp", [this] {
            ctx().panels->open("commonHelp", Value::record({{"mode", Value(kHelpMode)}}));
        });
    }

    void onEnter() override {
        // The list is made before the first refresh, because refreshUI reloads rows only when a
        // list exists.
        ensureList(holder_, kListWidth, kListHeight, kRowHeight, "myTableView",
                   [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); });
        refreshUI(true);
        setRefresh(keys::arena_refresh, [this](bool isFirst) { refreshUI(isFirst); });
        setHandler(keys::arena_setArenaFightLogRedPoint, [this](const Value&) {
            setFightLogDot();
            return Value();
        });
        setHandler(keys::arena_setArenaTeamRedPoint, [this](const Value&) {
            setTeamDot();
            return Value();
        });
        if (hooks_->guideLines && ctx().rules) {
            const RuleContext& rules = *ctx().rules;
            GuideLines* lines = hooks_->guideLines;
            // The check with 6 runs only from the callback of the one with 5, and whileShown drops
            // that callback once the page has left.
            lines->checkGuideLine(rules, GUIDE_LINE_TRIGGER_ARENA, 5, whileShown([lines, &rules] {
                                      lines->checkGuideLine(rules, GUIDE_LINE_TRIGGER_ARENA, 6);
                                  }));
        }
        if (PushState* push = hooks_->push()) push->isShowRedPointArena = 1;
    }

    // The back key: the page's own close.
    void onReturn() override {
        // The new rank and power are handed over only when the stored event already has all four
        // of its fields, since just fields 3 and 4 are rewritten here.
        const Value params = ctx().data.get("tipsEvent", num(TipsEvent::TipsEvent_Arena));
        const Value user = arenaUser();
        bool full = params.isTable();
        for (int64_t i = 1; full && i <= 4; ++i) full = !params.get(i).isNil();
        // Both fields must be present, otherwise getInt's fallback values would overwrite the rank
        // and power held there.
        if (full && user.has("arena_power") && user.has("rank")) {
            const int64_t reason = num(TipsEvent::TipsEvent_Arena);
            ctx().data.setOneValue("tipsEvent", {reason, 3}, Value(user.getInt("rank")));
            ctx().data.setOneValue("tipsEvent", {reason, 4}, Value(user.getInt("arena_power")));
            // Called after both values are stored, so the menu redraws from the new ones.
            ctx().otherHandler.call(keys::menuLayer1_refresh);
        }
        ctx().otherHandler.call(keys::city_main_checkGuideLine);
        ctx().otherHandler.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"));
        // Closing comes last: onExit deletes the arena record that the hand-over above reads.
        close();
    }

    void onExit() override {
        // The scheduled callback uses this page and its label, so it must not outlive the page's
        // stay on screen.
        unschedule("countdown");
        ctx().data.del("arena");
    }

private:
    void refreshUI(bool isFirst) {
        // Hidden first because setFightLogDot returns early without rules or dots and would leave
        // an earlier dot standing.
        if (logDot_) logDot_->setVisible(false);
        const Value record = ctx().data.get("arena");
        // An empty table is treated like a missing record.
        if (!record.isTable() || record.size() == 0) {
            // Nothing of an earlier opening stays: no ladder, no countdown.
            for (eng::Text* t : {rank_, point_, power_})
                if (t) t->setString("--");
            // Cleared before the reload, so that a row filled from now on finds a ladder of size 0
            // and hides itself.
            ladder_ = Value();
            if (list_) reloadList(*list_, *config_, 0, true);
            unschedule("countdown");
            time_->setString("");
        } else {
            const Value user = arenaUser();
            rank_->setString(getFormatNum(user.getInt("rank")));
            point_->setString(getFormatNum(user.getInt("point")));
            power_->setString(getPowerShow(user.getInt("arena_power")));
            ladder_ = record.getTable("rank");
            if (list_) reloadList(*list_, *config_, static_cast<int>(ladderSize()), isFirst);
            // A record without a season end passes 0, which shows zero time left and schedules
            // nothing.
            startCountdown(user.getNumber("season_end", 0));
            setFightLogDot();
            setTeamDot();
        }
        if (me_) {
            if (ctx().cfg)
                setPlayerIconPic(*ctx().cfg, dynamic_cast<eng::Widget*>(me_->findChildByName("imgPlayerIcon")),
                                 getUserAvatar(ctx().data), 1);
            if (auto* lvl = dynamic_cast<eng::Text*>(me_->findChildByName("lblLevel")))
                lvl->setString(std::to_string(getUserLevel(ctx().data)));
            setUserName(ctx().text, me_->findChildByName("lblName"), getUserName(ctx().data));
        }
    }

    size_t ladderSize() const { return ladder_.isTable() ? static_cast<size_t>(ladder_.len()) : 0; }

    void setFightLogDot() {
        if (!logDot_ || !ctx().rules || !hooks_->dots) return;
        logDot_->setVisible(isShowRedPoint_arenaFightLog(*ctx().rules, *hooks_->dots, 2).first);
    }

    void setTeamDot() {
        if (!defDot_) return;
        // The dot marks an unfinished defence team: it shows while fewer than TeamPosMaxNum
        // positions are held.
        const auto held = getTeamPosDataByTeamType(ctx().data, num(TeamType::TeamTypeArenaDef)).size();
        defDot_->setVisible(held < static_cast<size_t>(TeamPosMaxNum));
    }

    void startCountdown(double end) {
        // A refresh can come while a countdown runs, so the old entry is dropped before a new one
        // is made.
        unschedule("countdown");
        seasonEnd_ = end;
        // The first tick runs at once, so the label is right without a second's wait, and the
        // repeating entry is made only if time is left.
        if (tick()) schedule("countdown", [this](float) { tick(); }, 1.0f);
    }

    // False once the season's end has come: the label stays at zero and the entry stops.
    bool tick() {
        // Worked out from the clock on each tick, so a late or missed tick causes no drift. With
        // an end of 5000, now 4990 leaves 10; now 5003 is clamped to 0 and ends the countdown.
        const double left = std::max(0.0, seasonEnd_ - now());
        time_->setString(ctx().lan("联赛剩余时间") + ctx().lan("：") + getLeftTime(left));
        if (left > 0) return true;
        unschedule("countdown");
        return false;
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowItem(cell, "arenaItem", "pnl01_a", [this](eng::Widget& it) {
            // The handler looks up the row through the icon's tag and the current ladder_ when
            // tapped. A cell refilled for another row, or a ladder replaced by a refresh,
            // therefore opens the player now shown there.
            cellTouch(
                dynamic_cast<eng::Widget*>(it.findChildByName("imgPlayerIcon_a")),
                [this](eng::Widget& sender) {
                    const Value entry = ladder_.get(static_cast<size_t>(sender.getTag()));
                    showEnemyTeam(entry.getTable("user").getInt("user_id"));
                },
                {}, ctx().touchEnv());
        });
        if (!item) return;
        const size_t at = static_cast<size_t>(index);
        // Rows count from 1: a ladder of 3 shows rows 1 to 3 and hides row 4. Visibility is set
        // both ways, so a cell hidden earlier comes back when its row exists again.
        item->setVisible(at <= ladderSize());
        if (at > ladderSize()) return;
        const Value entry = ladder_.get(at);
        // Must follow the row on each fill, as the tap handler finds its player by this tag.
        if (auto* icon = dynamic_cast<eng::Widget*>(item->findChildByName("imgPlayerIcon_a")))
            icon->setTag(index);
        fillPlayer(item, entry.getTable("user"), "imgPlayerIcon_a", "lblLevel_a", "lblName_a");
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblPower_a")))
            t->setString(getPowerShow(entry.getInt("arena_power")));
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblPoint_a")))
            t->setString(getFormatNum(entry.getInt("point")));
        const int64_t idx = entry.getInt("idx");
        // The place comes from the entry's idx, not from the row. An idx of 2 shows the second
        // mark and hides the number; an idx of 4 hides all three marks and shows "4".
        for (int64_t r = 1; r <= 3; ++r)
            if (eng::Node* mark = item->findChildByName(fmt::format("imgRank{}_a", r)))
                mark->setVisible(idx == r);
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblRank_a"))) {
            t->setVisible(idx < 1 || idx > 3);
            t->setString(getFormatNum(idx));
        }
        // Exactly one of the two backgrounds is meant to show, so both are set on each fill and a
        // reused cell keeps no earlier marking.
        const bool own = entry.getTable("user").getInt("user_id") == getUserId(ctx().data);
        if (eng::Node* bg = item->findChildByName("imgBgOwn_a")) bg->setVisible(own);
        if (eng::Node* bg = item->findChildByName("imgBg_a")) bg->setVisible(!own);
    }

    eng::Text* rank_ = nullptr;
    eng::Text* point_ = nullptr;
    eng::Text* power_ = nullptr;
    eng::Text* time_ = nullptr;
    eng::Node* me_ = nullptr;
    eng::Node* holder_ = nullptr;
    eng::Node* logDot_ = nullptr;
    eng::Node* defDot_ = nullptr;
    // The rank table of the last refresh, read by fillRow and by taps on a row; nil while there is
    // no record.
    Value ladder_;
    // On the same clock as now(), in seconds.
    double seasonEnd_ = 0;
};

}  // namespace

void registerArena(PanelFactory& panels, ArenaHooksPtr hooks) {
    // The factory holds its own copy of the hooks pointer and passes it to each page it makes, so
    // a reopened page starts with fresh members.
    panels.add("arena", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<arena>(ctx, hooks);
    });
}

}  // namespace zq
