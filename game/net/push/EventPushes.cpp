// Day and event pushes: the event windows, the leaderboard milestones, the new day and the camp bonds.

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "game/config/ShopCfg.h"
#include "game/net/push/PushHandlers.h"
#include "game/net/push/PushSupport.h"

namespace zq::push {
namespace {

// The event windows a theme push can carry, each stored under its key of "activity", in push order.
constexpr std::array<std::string_view, 7> kThemeOrder = {
    "drops_block", "theme", "drops_recruit", "drops_task_daily", "drops_topup", "exchange", "topup"};

// NtfKingdomPlus reasons.
constexpr int64_t kBondsFull = 1;
constexpr int64_t kBondsUpdate = 3;
constexpr int64_t kBondsDelete = 4;

// Whether the push names a later day than the last one did; never for the first after the game data was
// prepared, which follows the login.
bool namesANewDay(const Value& last, const Value& push) {
    const Value* before = last.isTable() ? last.find("today_zero") : nullptr;
    const Value* now = push.isTable() ? push.find("today_zero") : nullptr;
    return before && now && before->isNumber() && now->isNumber() && now->asInt() > before->asInt();
}

std::vector<int64_t> intsOf(const Value& list) {
    std::vector<int64_t> out;
    if (const Table* t = list.table())
        for (const auto& [i, v] : *t) out.push_back(v.asInt());
    return out;
}

bool contains(const std::vector<int64_t>& list, int64_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

std::vector<int64_t> milestoneTargets(const CfgMgr* cfg, int64_t category) {
    std::vector<int64_t> targets;
    if (cfg == nullptr) return targets;
    for (const auto* row : ShopCfg(*cfg).milestones(category)) targets.push_back(row->Param);
    return targets;
}

void updateBoard(std::map<int64_t, RankEntry>& rankData, const Value& v, const CfgMgr* cfg) {
    const int64_t category = v.getInt("category");
    const int64_t target = v.getInt("top_target", 0);
    const std::optional<int64_t> myScore =
        v.has("my_score") ? std::optional<int64_t>(v.getInt("my_score")) : std::nullopt;

    auto [it, isNew] = rankData.try_emplace(category);
    RankEntry& entry = it->second;
    entry.category = category;
    entry.top_target = target;
    if (!isNew) entry.my_score = myScore;

    // A pushed claim list is the server's word and counts a milestone reached exactly; without one the
    // stored claims stand and only a milestone passed counts.
    bool isCan = false;
    if (v.has("bonused")) {
        const std::vector<int64_t> bonused = intsOf(v.get("bonused"));
        for (int64_t param : milestoneTargets(cfg, category))
            if (!contains(bonused, param) && param <= target) isCan = true;
        entry.bonused = bonused;
    } else {
        for (int64_t param : milestoneTargets(cfg, category))
            if (param < target && !contains(entry.bonused, param)) isCan = true;
    }
    entry.isCan = isCan;
    if (myScore) entry.my_score = myScore;
}

}  // namespace

void NtfThemeEvents(NoticeApi& api) {
    // After the push "activity" holds exactly the windows it names: a window it leaves out has ended.
    listen(api, "NtfThemeEvents", [](const NoticeApi& a, const Value& msg) {
        if (!a.context().store.setType) return;
        for (std::string_view key : kThemeOrder) a.context().store.setType("activity", key, msg.get(key));
    });
}

void NtfLeaderBoard(NoticeApi& api) {
    // The hub and the red points read RankData when drawn; nobody is told.
    listen(api, "NtfLeaderBoard", [](NoticeApi& a, const Value& msg) {
        const Value boards = msg.getTable("leader_board");
        if (boards.isNil()) return;
        for (const auto& [i, v] : *boards.table())
            if (v.has("category")) updateBoard(a.state().RankData, v, a.context().cfg);
    });
}

void NtfNewDay(NoticeApi& api) {
    listen(api, "NtfNewDay", [](NoticeApi& a, const Value& msg) {
        PushState& zq = a.state();
        const bool newDay = namesANewDay(zq.NtfNewDay, msg);
        zq.NtfNewDay = msg;
        // The arena's full-ticket dot may show again until the arena is opened; the dispatch dot is
        // recomputed against the new day's end.
        zq.isShowRedPointArena.reset();
        zq.ShowTaskNewDay.reset();
        // Yesterday's fight counts would keep deciding the faction boss page without a query.
        zq.DATA_BOSS.clear();
        a.context().events.newDay.emit();
        // The day's quick idle uses start again when the day turns while playing; no reply carries the
        // campaign record until the next action. The push that follows every login (a re-login's too)
        // names the day the login's record already counts.
        if (newDay && a.context().store.setType)
            a.context().store.setType("block", "instant_drops", Value(int64_t{0}));
    });
}

void NtfKingdomPlus(NoticeApi& api) {
    listen(api, "NtfKingdomPlus", [](NoticeApi& a, const Value& msg) {
        Value& bonds = a.state().NtfKingdomPlus;
        if (!bonds.isTable()) bonds = Value::newTable();
        const int64_t reason = msg.getInt("reason");
        if (reason == kBondsFull) {
            // A copy: the bond list is edited in place by later pushes, the stored push is not.
            bonds = clone(msg);
            return;
        }
        if (reason != kBondsUpdate && reason != kBondsDelete) return;
        const Value list = msg.getTable("kingdom_plus");
        if (list.isNil()) return skipped(a, "NtfKingdomPlus", "kingdom_plus");
        a.context().events.kingdomBondsChanged.emit(list, reason == kBondsUpdate ? "update" : "del");
    });
}

}  // namespace zq::push
