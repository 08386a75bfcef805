// The dispatch missions and the aid heroes players lend one another for them.
//
// Rules of this server:
// - A player's board is its "task_dispatch": {info: {op_time (the next reset: the next UTC day start),
//   level, point_1, point_2}, user: [missions], team: [missions], next_seqno, refreshed}. A mission is an
//   InfoTaskDispatchTask record: seqno, task_id (its t_kd_cfg_send_task row), status (0 waiting, 1 started),
//   expired, bonus, hero and, once started, aid_user_id.
// - Reset: a query (action 0) finding op_time passed (or no board) drops the waiting missions and draws
//   five personal missions from the Type 1 rows and two team offers from the Type 2 rows, each draw first
//   picking a quality by the weights of the level's t_kd_cfg_send_level row (level 1 without one), then a
//   row of that quality; a team offer's expired is the next reset, when it lapses. Started missions stay.
//   A waiting mission's hero lists one camp (1, 2, 4 or 8) per design slot, its bonus is item 1001 x 1000
//   per quality star.
// - Action 1 (send) {category, seqno, hero, aid_user_id} needs a waiting mission of that category (else 4),
//   for a team offer not past its expired (5302), as many heroes as the row's Hero (team: 2) (5303), own
//   heroes held and not on a started mission of the same kind (5304; a team mission's own hero is its
//   first), no two of one hero code (5305), Number of them of Star stars or more (5306), and for each of
//   the first three camps of the mission its own hero of that camp (5307). A team mission's second hero is
//   one the lender aid_user_id (a lender as dispatchLenders says) offers (5308) and is on no other started
//   mission of the player (5309). Then status 1, expired = now + Time, hero = the heroes sent; the lender's
//   lent record gets task_id and aid_user_name (the sender's name). The reply lists the mission.
// - Action 2 (claim) {category, seqno} needs a started mission (4) past its expired (5310). It is removed,
//   its bonus given and pushed as "NtfAsyncData" (after the reply), the lender's record freed. A quality of
//   at least the level row's LvupQ1 (personal) or LvupQ2 (team) counts a point_1 or point_2; once both reach
//   Q1No and Q2No the level rises by one (never past the table's top level) and both points go back to 0.
//   The reply: category, seqno, task_info.
// - Action 3 refreshes the personal board for the client's refresh price (the first price of row 52054, in
//   its cost type; refused with 5 when it cannot be read, 4 when the diamonds are short): the waiting
//   personal missions are drawn anew, the refresh counted in {refreshed}; the reply carries the missions,
//   the diamonds left and the payment as drops.
// - Lent heroes: the player's "dispatch_offer" (hero seqnos in lending order) with "dispatch_lend" {seqno:
//   {op_time, task_id, aid_user_name}}; "dispatch_slot_max" (3 when unset) lending slots.
//   "ReqTaskDispatchHeroAction" action 0 answers them and slot_max, after pushing "NtfDispatchHero" reason
//   1 for each lender with the heroes they offer. Action 1 {uuid} lends an own hero of 3 stars or more
//   (5311), not lent (5312), while a slot is free (5313). Action 2 {uuid} takes a lent hero back (5316 when
//   it is not lent), refused within 3600 s of its lending (5314) or while a friend's mission holds it
//   (5315). Both answer the hero touched and push "NtfDispatchHero" (reason 2 with the hero, 4 with its
//   uuid) to the lender's friends and union members online.
// Every change is saved.

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "game/config/CfgMgr.h"
#include "game/config/DispatchCfg.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/DispatchHandlers.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/SummonHandlers.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kOnlineDays = 7;
constexpr int kUserMissions = 5;
constexpr int kTeamOffers = 2;
constexpr std::int64_t kUserKind = 1;
constexpr std::int64_t kTeamKind = 2;
constexpr std::int64_t kQuery = 0, kSend = 1, kClaim = 2, kRefresh = 3;
constexpr std::int64_t kLend = 1, kTakeBack = 2;
constexpr std::int64_t kLendStars = 3;
constexpr std::int64_t kLendHold = 3600;
constexpr std::int64_t kSlotMax = 3;
constexpr std::int64_t kBonusItem = 1001;
constexpr std::int64_t kBonusPerStar = 1000;
constexpr size_t kCampsChecked = 3;

constexpr std::uint32_t kOfferLapsed = 5302;
constexpr std::uint32_t kHeroCount = 5303;
constexpr std::uint32_t kHeroNotFree = 5304;
constexpr std::uint32_t kSameCode = 5305;
constexpr std::uint32_t kStarsShort = 5306;
constexpr std::uint32_t kCampsShort = 5307;
constexpr std::uint32_t kAidNotLent = 5308;
constexpr std::uint32_t kAidBusy = 5309;
constexpr std::uint32_t kNotDone = 5310;
constexpr std::uint32_t kLendStarsLow = 5311;
constexpr std::uint32_t kLendAlready = 5312;
constexpr std::uint32_t kLendFull = 5313;
constexpr std::uint32_t kTakeBackEarly = 5314;
constexpr std::uint32_t kTakeBackInUse = 5315;
constexpr std::uint32_t kNotLent = 5316;

bool onlineWithin(std::int64_t onlineTime, std::int64_t now) {
    return onlineTime == 0 || now - onlineTime < kOnlineDays * kDaySeconds;
}

const zq::conf::t_kd_cfg_send_level_row* sendLevelRow(const zq::CfgMgr& cfg, std::int64_t level) {
    if (const auto* row = cfg.get_t_kd_cfg_send_level_by(level)) return row;
    return cfg.get_t_kd_cfg_send_level_by(1);
}

std::int64_t topLevel(const zq::CfgMgr& cfg) {
    std::int64_t top = 1;
    for (const auto& r : cfg.t_kd_cfg_send_level()) top = std::max(top, r.Level);
    return top;
}

// -- Drawing ----------------------------------------------------------------------------------------------

struct Drawer {
    HandlerContext& ctx;
    json& board;
    std::mt19937_64 rng;

    std::int64_t quality(std::int64_t level) {
        const auto* row = sendLevelRow(*ctx.catalogue, level);
        if (!row) return zq::kDispatchQualities[0];
        const std::array<std::int64_t, 6> weights = {row->Q2, row->Q4, row->Q7, row->Q11, row->Q16, row->Q22};
        std::int64_t sum = 0;
        for (std::int64_t w : weights) sum += std::max<std::int64_t>(0, w);
        if (sum <= 0) return zq::kDispatchQualities[0];
        std::int64_t roll = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(sum));
        for (size_t i = 0; i < weights.size(); ++i) {
            roll -= std::max<std::int64_t>(0, weights[i]);
            if (roll < 0) return zq::kDispatchQualities[i];
        }
        return zq::kDispatchQualities[0];
    }

    std::optional<json> mission(std::int64_t kind, std::int64_t expired) {
        const std::int64_t level = DispatchBoardView(board).level();
        const std::int64_t q = quality(level);
        std::vector<const zq::conf::t_kd_cfg_send_task_row*> rows, anyQuality;
        for (const auto& r : ctx.catalogue->t_kd_cfg_send_task()) {
            if (r.Type != kind) continue;
            anyQuality.push_back(&r);
            if (r.Quality == q) rows.push_back(&r);
        }
        if (rows.empty()) rows = anyQuality;
        if (rows.empty()) return std::nullopt;
        const auto& row = *rows[rng() % rows.size()];
        json camps = json::array();
        for (std::int64_t i = 0; i < std::max<std::int64_t>(1, row.Hero); ++i)
            camps.push_back(kSummonableCamps[rng() % kSummonableCamps.size()]);
        const std::int64_t seqno = DispatchBoardView(board).nextSeqno();
        board["next_seqno"] = seqno + 1;
        return json{{"seqno", seqno},
                    {"task_id", row.Id},
                    {"status", 0},
                    {"expired", expired},
                    {"color", row.Quality},
                    {"gradation", row.Star},
                    {"count", row.Number},
                    {"slots", row.Hero},
                    {"hero", std::move(camps)},
                    {"bonus",
                     {{"cat", zq::num(zq::GiftType::GiftTypeItem)},
                      {"gid", kBonusItem},
                      {"num", kBonusPerStar * zq::dispatchStarRank(row.Quality)}}}};
    }

    // Keeps the started missions of the list and draws `wanted` new waiting ones.
    void renew(const char* key, int wanted, std::int64_t kind, std::int64_t expired) {
        json kept = json::array();
        for (const json& m : board.value(key, json::array()))
            if (m.is_object() && dispatchMissionOf(m).status != 0) kept.push_back(m);
        for (int i = 0; i < wanted; ++i)
            if (std::optional<json> m = mission(kind, expired)) kept.push_back(std::move(*m));
        board[key] = std::move(kept);
    }
};

Drawer drawerOf(HandlerContext& ctx, json& board) {
    const std::uint64_t draws = static_cast<std::uint64_t>(DispatchBoardView(board).draws());
    board["draws"] = draws + 1;
    return Drawer{
        ctx, board,
        std::mt19937_64(static_cast<std::uint64_t>(ctx.session.userId.value_or(1)) * 7919u + draws)};
}

json& boardOf(json& player) {
    json& board = player["task_dispatch"];
    if (!board.is_object()) board = json::object();
    if (!board["info"].is_object())
        board["info"] = {{"level", 1}, {"point_1", 0}, {"point_2", 0}, {"op_time", 0}};
    for (const char* key : {"user", "team"})
        if (!board[key].is_array()) board[key] = json::array();
    return board;
}

json* missionIn(json& board, std::int64_t kind, std::int64_t seqno) {
    json& list = board[kind == kTeamKind ? "team" : "user"];
    for (json& m : list)
        if (m.is_object() && dispatchMissionOf(m).seqno == seqno) return &m;
    return nullptr;
}

std::vector<std::int64_t> intsOf(const json& list) {
    std::vector<std::int64_t> out;
    if (list.is_array())
        for (const json& v : list) out.push_back(jsonInt(v, 0));
    return out;
}

// -- Lending ----------------------------------------------------------------------------------------------

json& lendRecords(json& player) {
    json& lend = player["dispatch_lend"];
    if (!lend.is_object()) lend = json::object();
    return lend;
}

json lentRecord(json& player, std::int64_t uuid) {
    json record{{"uuid", uuid}};
    const json& detail = lendRecords(player).value(std::to_string(uuid), json::object());
    for (const char* f : {"op_time", "task_id", "aid_user_name"})
        if (detail.contains(f)) record[f] = detail[f];
    return record;
}

void markLenderUse(HandlerContext& ctx, std::int64_t lender, std::int64_t uuid, std::int64_t taskId,
                   const std::string& name) {
    json* other = ctx.world.findPlayer(lender);
    if (!other) return;
    json& detail = lendRecords(*other)[std::to_string(uuid)];
    if (!detail.is_object()) detail = json::object();
    detail["task_id"] = taskId;
    detail["aid_user_name"] = name;
}

// -- Board actions ----------------------------------------------------------------------------------------

Reply send(HandlerContext& ctx, json& player, json& board, const json& request) {
    const std::int64_t kind = jsonInt(request.value("category", json()), 0);
    const std::int64_t seqno = jsonInt(request.value("seqno", json()), 0);
    json* m = missionIn(board, kind, seqno);
    if ((kind != kUserKind && kind != kTeamKind) || !m || jsonInt(m->value("status", json()), 0) != 0)
        return {.result = result::kNotFound};
    const std::int64_t now = ctx.clock.now();
    const DispatchMissionView mission = dispatchMissionOf(*m);
    if (kind == kTeamKind && now > mission.expired) return {.result = kOfferLapsed};
    const auto* row = ctx.catalogue->get_t_kd_cfg_send_task_by(mission.taskId);
    if (!row) return {.result = result::kNotFound};
    const std::vector<std::int64_t> heroes = intsOf(request.value("hero", json()));
    const size_t wanted = kind == kTeamKind ? 2 : static_cast<size_t>(std::max<std::int64_t>(1, row->Hero));
    if (heroes.size() != wanted) return {.result = kHeroCount};

    std::set<std::int64_t> busy;
    for (const json& other : board[kind == kTeamKind ? "team" : "user"]) {
        const DispatchMissionView started = dispatchMissionOf(other);
        if (!other.is_object() || started.status == 0) continue;
        const std::vector<std::int64_t>& used = started.heroes;
        if (kind == kTeamKind && !used.empty()) busy.insert(used.front());
        if (kind == kUserKind) busy.insert(used.begin(), used.end());
    }
    const size_t ownCount = kind == kTeamKind ? 1 : heroes.size();
    std::vector<const json*> records;
    for (size_t i = 0; i < ownCount; ++i) {
        const json* hero = findHero(player, heroes[i]);
        if (!hero || busy.contains(heroes[i])) return {.result = kHeroNotFree};
        records.push_back(hero);
    }
    const std::int64_t aidUser = jsonInt(request.value("aid_user_id", json()), 0);
    if (kind == kTeamKind) {
        json* lender = ctx.world.findPlayer(aidUser);
        const std::vector<std::int64_t> offers =
            lender ? intsOf(lender->value("dispatch_offer", json())) : std::vector<std::int64_t>{};
        const json* hero = lender ? findHero(*lender, heroes[1]) : nullptr;
        if (!dispatchLenders(ctx, player).contains(aidUser) || !hero ||
            std::find(offers.begin(), offers.end(), heroes[1]) == offers.end())
            return {.result = kAidNotLent};
        for (const json& other : board["team"])
            if (const DispatchMissionView started = dispatchMissionOf(other);
                other.is_object() && started.status != 0 && started.aidUserId == aidUser) {
                const std::vector<std::int64_t>& used = started.heroes;
                if (used.size() >= 2 && used[1] == heroes[1]) return {.result = kAidBusy};
            }
        records.push_back(hero);
    }

    std::set<std::int64_t> codes;
    std::vector<std::int64_t> stars, forces;
    for (const json* hero : records) {
        const auto* h = ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(hero->value("gid", json()), 0));
        if (!h) return {.result = kHeroNotFree};
        if (!codes.insert(h->Code).second) return {.result = kSameCode};
        stars.push_back(h->Star);
        forces.push_back(h->Force);
    }
    if (row->Star != 0 && std::count_if(stars.begin(), stars.end(),
                                        [&](std::int64_t s) { return s >= row->Star; }) < row->Number)
        return {.result = kStarsShort};
    std::vector<std::int64_t> camps = intsOf(m->value("hero", json()));
    if (camps.size() > kCampsChecked) {
        ctx.log.warn("TaskDispatchAction: mission {} lists {} camps, the ones past the third ignored", seqno,
                     camps.size());
        camps.resize(kCampsChecked);
    }
    std::vector<bool> used(forces.size(), false);
    for (std::int64_t camp : camps) {
        bool met = false;
        for (size_t i = 0; i < forces.size() && !met; ++i)
            if (!used[i] && forces[i] == camp) used[i] = met = true;
        if (!met) return {.result = kCampsShort};
    }

    (*m)["status"] = 1;
    (*m)["expired"] = now + row->Time;
    (*m)["hero"] = heroes;
    (*m)["aid_user_id"] = kind == kTeamKind ? aidUser : 0;
    if (kind == kTeamKind) markLenderUse(ctx, aidUser, heroes[1], row->Id, userOf(player).name());
    ctx.world.markDirty();
    return {.fields = {{"action", kSend},
                       {"category", kind},
                       {"seqno", seqno},
                       {kind == kTeamKind ? "task_team" : "task_user", json::array({*m})}}};
}

Reply claimMission(HandlerContext& ctx, json& player, json& board, const json& request) {
    const std::int64_t kind = jsonInt(request.value("category", json()), 0);
    const std::int64_t seqno = jsonInt(request.value("seqno", json()), 0);
    json* m = missionIn(board, kind, seqno);
    if ((kind != kUserKind && kind != kTeamKind) || !m || dispatchMissionOf(*m).status != 1)
        return {.result = result::kNotFound};
    const DispatchMissionView view = dispatchMissionOf(*m);
    if (ctx.clock.now() <= view.expired) return {.result = kNotDone};
    const json mission = *m;
    json& list = board[kind == kTeamKind ? "team" : "user"];
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const json& e) { return e.is_object() && dispatchMissionOf(e).seqno == seqno; }),
        list.end());
    if (kind == kTeamKind) {
        const std::vector<std::int64_t>& heroes = view.heroes;
        if (heroes.size() >= 2)
            if (json* lender = ctx.world.findPlayer(view.aidUserId))
                if (json* d = &lendRecords(*lender)[std::to_string(heroes[1])]; d->is_object()) {
                    d->erase("task_id");
                    d->erase("aid_user_name");
                }
    }
    const json bonus = mission.value("bonus", json::object());
    const json details = giveFightBonuses(ctx, player, json::array({bonus}), "TaskDispatchAction");

    json& info = board["info"];
    const zq::CfgMgr& cfg = *ctx.catalogue;
    const std::int64_t level = DispatchBoardView(board).level();
    if (const auto* row = cfg.get_t_kd_cfg_send_level_by(level)) {
        const auto* task = cfg.get_t_kd_cfg_send_task_by(view.taskId);
        const std::int64_t quality = task ? task->Quality : 0;
        const int pointKind = kind == kTeamKind ? 2 : 1;
        const std::int64_t need = kind == kTeamKind ? row->LvupQ2 : row->LvupQ1;
        if (need > 0 && quality >= need)
            info[pointKind == 2 ? "point_2" : "point_1"] = DispatchBoardView(board).point(pointKind) + 1;
        if (level < topLevel(cfg) && DispatchBoardView(board).point(1) >= row->Q1No &&
            DispatchBoardView(board).point(2) >= row->Q2No) {
            info["level"] = level + 1;
            info["point_1"] = 0;
            info["point_2"] = 0;
        }
    }
    ctx.world.markDirty();
    Reply reply{.fields = {{"action", kClaim}, {"category", kind}, {"seqno", seqno}, {"task_info", info}}};
    // Sent after the reply whatever the login's pushes are set to: the reward is what the claim is for.
    reply.routed.push_back({.name = "NtfAsyncData",
                            .fields = {{"drops", {{"reason", 0}, {"details", details}}}},
                            .users = {ctx.session.userId.value_or(0)}});
    return reply;
}

Reply refresh(HandlerContext& ctx, json& player, json& board) {
    const zq::PriceCfg prices(*ctx.catalogue);
    const std::optional<std::int64_t> price = prices.firstOfFirst(zq::PriceKind::DispatchRefresh);
    const std::optional<zq::Gift> cost =
        price ? prices.costOf(zq::PriceKind::DispatchRefresh, *price) : std::nullopt;
    if (!cost) return {.result = result::kNoPurchase};
    const Payment payment = payPrice(player, cost->category, cost->id, cost->count);
    if (payment.refusal) return {.result = payment.refusal};
    Drawer drawer = drawerOf(ctx, board);
    drawer.renew("user", kUserMissions, kUserKind, 0);
    board["refreshed"] = DispatchBoardView(board).refreshed() + 1;
    ctx.world.markDirty();
    json fields = {{"action", kRefresh}, {"task_user", board["user"]}, {"diamond", diamondsOf(player)}};
    Paid paid;
    paid.add(payment.detail);
    paid.into(player, fields);
    return {.fields = std::move(fields)};
}

}  // namespace

std::set<std::int64_t> dispatchLenders(HandlerContext& ctx, const json& player) {
    std::set<std::int64_t> out;
    const std::int64_t now = ctx.clock.now();
    for (const auto& [id, onlineTime] : friendsOnlineTimes(player))
        if (onlineWithin(onlineTime, now)) out.insert(id);
    const std::int64_t ally = allyIdOf(player);
    if (ally != 0)
        for (const auto& [id, other] : worldPlayers(ctx.world.root()))
            if (allyIdOf(*other) == ally && onlineWithin(onlineTimeOf(*other), now)) out.insert(id);
    out.erase(0);
    if (ctx.session.userId) out.erase(*ctx.session.userId);
    return out;
}

json dispatchOffered(HandlerContext& ctx, std::int64_t lender) {
    json out = json::array();
    json* other = ctx.world.findPlayer(lender);
    if (!other) return out;
    for (const json& seq : other->value("dispatch_offer", json::array()))
        if (const json* hero = findHero(*other, jsonInt(seq, 0)))
            out.push_back({{"uuid", jsonInt(hero->value("seqno", json()), 0)},
                           {"gid", jsonInt(hero->value("gid", json()), 0)},
                           {"level", jsonInt(hero->value("level", json()), 1)},
                           {"status", 0}});
    return out;
}

void addDispatchLoginFields(HandlerContext& ctx, const json& player, Reply& reply) {
    if (const json& board = player.value("task_dispatch", json());
        board.is_object() && board.contains("info") && ctx.replyType &&
        ctx.replyType->FindFieldByName("task_dispatch_info"))
        reply.fields["task_dispatch_info"] = board["info"];
}

Reply onTaskDispatchAction(HandlerContext& ctx, const json& request) {
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action < kQuery || action > kRefresh) return {.result = result::kBadRequest};
    json* player = asker(ctx);
    if (!player) return {.result = result::kNotFound};
    if (!ctx.catalogue) return {.result = result::kServerError};
    json& board = boardOf(*player);
    if (action == kSend) {
        Reply reply = send(ctx, *player, board, request);
        countTask(ctx, reply, task_kind::kDispatchStart);
        return reply;
    }
    if (action == kClaim) {
        Reply reply = claimMission(ctx, *player, board, request);
        countTask(ctx, reply, task_kind::kDispatchFinish);
        return reply;
    }
    if (action == kRefresh) return refresh(ctx, *player, board);
    const std::int64_t now = ctx.clock.now();
    if (DispatchBoardView(board).nextReset() <= now) {
        const std::int64_t next = dayStart(now) + kDaySeconds;
        board["info"]["op_time"] = next;
        Drawer drawer = drawerOf(ctx, board);
        drawer.renew("user", kUserMissions, kUserKind, 0);
        drawer.renew("team", kTeamOffers, kTeamKind, next);
        ctx.world.markDirty();
    }
    return {.fields = {{"action", kQuery},
                       {"task_info", board["info"]},
                       {"task_user", board["user"]},
                       {"task_team", board["team"]}}};
}

Reply onTaskDispatchHeroAction(HandlerContext& ctx, const json& request) {
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    json* player = asker(ctx);
    if (!player) return {.result = result::kNotFound};
    json& offers = (*player)["dispatch_offer"];
    if (!offers.is_array()) offers = json::array();
    const std::int64_t slots = jsonInt(player->value("dispatch_slot_max", json()), kSlotMax);
    Reply reply;
    if (action == 0) {
        for (std::int64_t lender : dispatchLenders(ctx, *player))
            reply.pushes.emplace_back(
                "NtfDispatchHero",
                json{
                    {"reason", 1},
                    {"dispatch_hero_list",
                     json::array({{{"user_id", lender}, {"dispatch_hero", dispatchOffered(ctx, lender)}}})}});
        json own = json::array();
        for (const json& seq : offers) own.push_back(lentRecord(*player, jsonInt(seq, 0)));
        reply.fields = {{"action", 0}, {"hero", std::move(own)}, {"slot_max", slots}};
        return reply;
    }
    if (action != kLend && action != kTakeBack) return {.result = result::kBadRequest};
    if (!ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t uuid = jsonInt(request.value("uuid", json()), 0);
    const json* hero = findHero(*player, uuid);
    const std::vector<std::int64_t> lent = intsOf(offers);
    const bool isLent = std::find(lent.begin(), lent.end(), uuid) != lent.end();
    const std::string key = std::to_string(uuid);
    json record;
    json announced;
    if (action == kLend) {
        if (!hero) return {.result = result::kNotFound};
        const auto* row = ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(hero->value("gid", json()), 0));
        if (!row || row->Star < kLendStars) return {.result = kLendStarsLow};
        if (isLent) return {.result = kLendAlready};
        if (static_cast<std::int64_t>(lent.size()) >= slots) return {.result = kLendFull};
        offers.push_back(uuid);
        lendRecords(*player)[key] = {{"op_time", ctx.clock.now()}};
        record = lentRecord(*player, uuid);
        announced = {{"uuid", uuid},
                     {"gid", jsonInt(hero->value("gid", json()), 0)},
                     {"level", jsonInt(hero->value("level", json()), 1)},
                     {"status", 0}};
    } else {
        if (!isLent) return {.result = kNotLent};
        const DispatchLendView detail = dispatchLendOf(*player, uuid);
        const std::int64_t since = detail.opTime;
        if (since != 0 && ctx.clock.now() - since < kLendHold) return {.result = kTakeBackEarly};
        if (detail.taskId != 0) return {.result = kTakeBackInUse};
        record = lentRecord(*player, uuid);
        offers.erase(std::remove_if(offers.begin(), offers.end(),
                                    [&](const json& s) { return jsonInt(s, 0) == uuid; }),
                     offers.end());
        lendRecords(*player).erase(key);
        announced = {{"uuid", uuid}};
    }
    ctx.world.markDirty();
    reply.fields = {{"action", action}, {"hero", json::array({record})}, {"slot_max", slots}};
    const std::set<std::int64_t> friends = dispatchLenders(ctx, *player);
    if (!friends.empty())
        reply.routed.push_back(
            {.name = "NtfDispatchHero",
             .fields = {{"reason", action == kLend ? 2 : 4},
                        {"dispatch_hero_list", json::array({{{"user_id", ctx.session.userId.value_or(0)},
                                                             {"dispatch_hero", json::array({announced})}}})}},
             .users = std::vector<std::int64_t>(friends.begin(), friends.end())});
    return reply;
}

void registerDispatchHandlers(HandlerTable& table) {
    table.push_back(
        {.request = "ReqTaskDispatchAction", .needsLogin = true, .handler = &onTaskDispatchAction});
    table.push_back(
        {.request = "ReqTaskDispatchHeroAction", .needsLogin = true, .handler = &onTaskDispatchHeroAction});
}

}  // namespace standin
