// The dispatch board's query.
//
// Rules of this server:
// - A player's board is its "task_dispatch": {info: {op_time, level, point_1, point_2}, user: [missions],
//   team: [missions], next_seqno}. A mission is an InfoTaskDispatchTask record: seqno, task_id, status (0
//   waiting, 1 running, 2 done), expired (the end of a running mission), color (1 to 5), gradation, count,
//   slots.
// - "ReqTaskDispatchAction" action 0 answers the board as task_info, task_user and task_team. A player
//   without a board gets one: four personal missions and one team mission, waiting. On the first query of
//   a new server day (op_time before today's zero, UTC) the waiting missions are replaced by new ones with
//   new seqnos; running and done missions stay. Each change is saved.
// - A mission's look follows its seqno: color 1 + seqno mod 5, slots 1 + seqno mod 3, count 1.
// - Action 3 refreshes the board for the client's refresh price (the first price of row 52054, in its cost
//   type; refused with 5 when it cannot be read, 4 when the diamonds are short): the waiting missions are
//   replaced as on a new day, the refresh is counted in task_dispatch {refreshed}, and the reply carries
//   the diamonds left and the payment as drops.
// - Other actions change nothing and answer an empty record.

#include "game/config/PriceCfg.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kUserMissions = 4;
constexpr int kTeamMissions = 1;
constexpr std::int64_t kTeamKind = 2;
constexpr std::int64_t kQuery = 0;
constexpr std::int64_t kRefresh = 3;

json mission(std::int64_t seqno, std::int64_t kind) {
    return {{"seqno", seqno},
            {"task_id", kind * 100 + seqno % 100},
            {"status", 0},
            {"expired", 0},
            {"color", 1 + seqno % 5},
            {"gradation", 1},
            {"count", 1},
            {"slots", 1 + seqno % 3}};
}

// Keeps the running and done missions and tops the list up with new waiting ones.
void renew(json& board, const char* key, int wanted, std::int64_t kind) {
    json kept = json::array();
    for (const json& m : board.value(key, json::array()))
        if (m.is_object() && jsonInt(m.value("status", json()), 0) != 0) kept.push_back(m);
    std::int64_t next = std::max<std::int64_t>(jsonInt(board.value("next_seqno", json()), 1), 1);
    while (static_cast<int>(kept.size()) < wanted) kept.push_back(mission(next++, kind));
    board["next_seqno"] = next;
    board[key] = std::move(kept);
}

Reply refresh(HandlerContext& ctx, json& player) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    const zq::PriceCfg prices(*ctx.catalogue);
    const std::optional<std::int64_t> price = prices.firstOfFirst(zq::PriceKind::DispatchRefresh);
    const std::optional<zq::Gift> cost =
        price ? prices.costOf(zq::PriceKind::DispatchRefresh, *price) : std::nullopt;
    if (!cost) return {.result = result::kNoPurchase};
    const Payment paid = payPrice(player, cost->category, cost->id, cost->count);
    if (paid.refusal) return {.result = paid.refusal};
    json& board = player["task_dispatch"];
    if (!board.is_object()) board = json::object();
    renew(board, "user", kUserMissions, 1);
    renew(board, "team", kTeamMissions, kTeamKind);
    board["refreshed"] = jsonInt(board.value("refreshed", json()), 0) + 1;
    ctx.world.markDirty();
    json details = json::array();
    if (paid.detail) details.push_back(*paid.detail);
    return {.fields = {{"action", kRefresh},
                       {"diamond", jsonInt(player.value("diamond", json()), 0)},
                       {"drops", {{"reason", 0}, {"details", std::move(details)}}}}};
}

}  // namespace

Reply onTaskDispatchAction(HandlerContext& ctx, const json& request) {
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action != kQuery && action != kRefresh) return {.fields = json::object()};
    json* player = ctx.session.userId ? ctx.world.findPlayer(*ctx.session.userId) : nullptr;
    if (!player) return {.result = result::kNotFound};
    if (action == kRefresh) return refresh(ctx, *player);
    const std::int64_t now = ctx.clock.now();
    const std::int64_t zero = dayStart(now);
    json& board = (*player)["task_dispatch"];
    if (!board.is_object()) board = json::object();
    const bool fresh = !board.contains("info");
    const std::int64_t opTime = fresh ? 0 : jsonInt(board["info"].value("op_time", json()), 0);
    if (fresh || opTime < zero) {
        if (fresh) board["info"] = {{"level", 1}, {"point_1", 0}, {"point_2", 0}};
        board["info"]["op_time"] = now;
        renew(board, "user", kUserMissions, 1);
        renew(board, "team", kTeamMissions, kTeamKind);
        ctx.world.markDirty();
    }
    return {.fields = {{"action", 0},
                       {"task_info", board["info"]},
                       {"task_user", board.value("user", json::array())},
                       {"task_team", board.value("team", json::array())}}};
}

}  // namespace standin
