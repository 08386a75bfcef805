// rankArena: the arena season's top 50 from the stored arena record (the route stores the ranking first):
// one row per ranked player with rank, level, name, points and defence power, the own row highlighted, the
// own block and the time left in the season, ticking every second until it reaches 0. A row's avatar shows
// that player's defence team.
//
// The own rank reads "50+" beyond the top 50 and "--" without an arena record, so the label never keeps a
// rank from an earlier opening.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/arena/ArenaScreens.h"
#include "game/arena/RankRules.h"
#include "game/arena/RankScreens.h"
#include "game/config/CfgMgr.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/rules/TeamPos.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

// Shows the stored arena season ranking as a list, with the player's own block above a countdown.
// Opening the panel copies the ranking into rows_, fills the own block, starts the countdown and
// then sizes and reloads the list, whose rows are filled on demand from rows_. The own rank found
// on opening is kept in ownRank_ so that fillRow() can tell the own row. Row indexes count from 1,
// and a row's tag carries its index to the tap on its avatar.
constexpr float kRankListWidth = 720;
constexpr float kRankListHeight = 1030;
// Narrower than the list, so fillRow() centres the row: (720 - 700) / 2 leaves 10 on either side.
constexpr float kCellWidth = 700;
constexpr float kRankRowHeight = 120;
constexpr eng::Color4B kOwnColour{255, 253, 202, 255};
constexpr eng::Color4B kNameColour{231, 220, 240, 255};
constexpr eng::Color4B kPointColour{138, 136, 157, 255};

class rankArena final : public ArenaPanel {
public:
    using ArenaPanel::ArenaPanel;

    void init() override {
        holder_ = bind("pnlTableView");
        myRank_ = bind<eng::Text>("lblMyRank");
        time_ = bind<eng::Text>("lblRefreshTime");
        onTap("btnBack", [this] { close(); });
    }

    void onEnter() override {
        // Cleared first because the panel may be opened again, and a missing ranking must leave an
        // empty list instead of the earlier one.
        rows_.clear();
        if (const Table* list = ctx().data.get("arena").getTable("rank").table())
            for (const auto& [i, e] : *list) rows_.push_back(e);
        const Value* user = ctx().data.peek("arena", "arena_user");
        const bool hasUser = user && user->isTable();
        // Without an arena record this is 0, and with a record that has no rank it is -1. Neither
        // is a place on a board that counts from 1, so no ranked row is highlighted by them.
        ownRank_ = hasUser ? user->getInt("rank", -1) : 0;
        if (myRank_)
            myRank_->setString(arenaOwnRankText(hasUser ? std::optional<int64_t>(ownRank_) : std::nullopt, rows_.size()));
        // The own data is packed in the same form as a row's user table, so fillPlayer() serves
        // both the own block and the rows.
        fillPlayer(root(), Value::record({{"user_id", Value(getUserId(ctx().data))},
                                          {"name", Value(getUserName(ctx().data, [this](std::string_view t) { return ctx().lan(t); }))},
                                          {"avatar", Value(getUserAvatar(ctx().data))},
                                          {"usr_lvl", Value(getUserLevel(ctx().data))}}),
                   "imgMyHead", "lblMyLevel", "lblMyName");
        setTextIn(root(), "lblMyPoint", getFormatNum(hasUser ? user->getInt("point") : 0));
        setTextIn(root(), "lblMyPower", getPowerShow(teamPower()));
        end_ = hasUser ? user->getNumber("season_end", 0) : 0;
        // Drops a countdown left from an earlier opening before the new season end is used.
        unschedule("countdown");
        // The first tick runs at once, so the label is right without waiting a second. The timer
        // starts only when time is left; with no record end_ is 0, and the label shows zero time
        // with no timer.
        if (tick()) schedule("countdown", [this](float) { tick(); }, 1.0f);
        if (holder_) {
            // On screens taller than the base design the list grows by the extra height.
            const float height = kRankListHeight + static_cast<float>(ctx().define.extraHeight());
            ensureList(holder_, kRankListWidth, height, kRankRowHeight, "myTableView",
                       [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); });
        }
        if (list_) {
            // The count has to be set before the reload, which builds the rows from it.
            config_->CELL_NUM = static_cast<int>(rows_.size());
            list_->tableView()->reloadDataByLoadMode(1);
        }
    }

    void onExit() override { unschedule("countdown"); }

private:
    // Writes the time left and returns whether any remains. Clamping at 0 keeps a season that has
    // already ended from showing a negative time. On reaching 0 it removes its own timer; on the
    // opening call, where none is running yet, the false result keeps one from being started.
    bool tick() {
        const double left = getNumberNotLessThan0(end_ - now());
        time_->setString(ctx().text.lan("剩余时间:{1}", {Value(getLeftTime(left))}));
        if (left > 0) return true;
        unschedule("countdown");
        return false;
    }

    int64_t teamPower() const {
        return ctx().rules && ctx().userDefault
                   ? getTeamPower(*ctx().rules, *ctx().userDefault, num(TeamType::TeamTypeArenaDef))
                   : 0;
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowItem(cell, "arenaRankItem", "pnl01", [this](eng::Widget& it) {
            // The tap reads the item's tag when it happens, not when the handler is set up,
            // because the list reuses items for other rows while scrolling.
            if (auto* icon = dynamic_cast<eng::Widget*>(it.findChildByName("imgPlayerIcon_b")))
                cellTouch(icon, [this, &it](eng::Widget&) { showTeamOf(it.getTag()); }, {}, ctx().touchEnv());
        });
        if (!item) return;
        const size_t at = static_cast<size_t>(index);
        // Index 1 reads rows_[0] and, with 50 rows, index 50 reads rows_[49]. Index 0 or 51 hides
        // the item, and a negative index turns into a huge size_t and is hidden too.
        item->setVisible(at >= 1 && at <= rows_.size());
        if (!item->isVisible()) return;
        item->setTag(index);
        item->setPosition((kRankListWidth - kCellWidth) / 2, 0);
        const Value& row = rows_[at - 1];
        const int64_t rank = row.getInt("idx");
        fillPlayer(item, row.getTable("user"), "imgPlayerIcon_b", "lblLevel_b", "lblPlayerName_b");
        // Ranks 1 to 3 show their medal and hide the number, later ranks the reverse. Each medal
        // is set both ways because a reused item may still show the one of its former row.
        for (int m = 1; m <= 3; ++m)
            if (eng::Node* medal = item->findChildByName(fmt::format("nodeRank0{}", m))) medal->setVisible(rank == m);
        auto* seq = dynamic_cast<eng::Text*>(item->findChildByName("lblSeqno_b"));
        if (seq) {
            seq->setVisible(rank < 1 || rank > 3);
            seq->setString(std::to_string(rank));
        }
        setTextIn(item, "lblPointNum_b", getFormatNum(row.getInt("point")));
        setTextIn(item, "lblPowerNum_b", getPowerShow(row.getInt("arena_power")));
        // The own row is found by rank, not by user id, so it relies on the own record and the
        // ranking being stored together.
        const bool own = rank == ownRank_;
        if (eng::Node* bg = item->findChildByName("nodeBgOn")) bg->setVisible(own);
        if (eng::Node* bg = item->findChildByName("nodeBg")) bg->setVisible(!own);
        // Both colours are written each time, since a reused item would otherwise keep the own
        // row's highlight.
        if (seq) seq->setTextColor(own ? kOwnColour : eng::Color4B{255, 255, 255, 255});
        colour(item, "lblPlayerName_b", own ? kOwnColour : kNameColour);
        colour(item, "lblPointNum_b", own ? kOwnColour : kPointColour);
    }

    void showTeamOf(int index) {
        const size_t at = static_cast<size_t>(index);
        // The tag may be older than the current ranking, so it is checked again before it is used
        // as a position.
        if (at < 1 || at > rows_.size()) return;
        showEnemyTeam(getGameUserInfo(ctx().text, rows_[at - 1].getTable("user")).user_id);
    }

    // A label that is missing or is not a text node is skipped.
    static void colour(eng::Node* parent, const char* name, eng::Color4B c) {
        if (auto* t = dynamic_cast<eng::Text*>(parent->findChildByName(name))) t->setTextColor(c);
    }

    eng::Node* holder_ = nullptr;
    eng::Text* myRank_ = nullptr;
    eng::Text* time_ = nullptr;
    std::vector<Value> rows_;
    int64_t ownRank_ = 0;
    // The season's end on the same clock as now(), in seconds; 0 without an arena record.
    double end_ = 0;
};

}  // namespace

void registerRankArena(PanelFactory& panels) {
    panels.add("rankArena", [](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<rankArena>(ctx, nullptr);
    });
}

}  // namespace zq
