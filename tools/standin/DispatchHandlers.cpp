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
// - Other actions change nothing and answer an empty record.

#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kUserMissions = 4;
constexpr int kTeamMissions = 1;
constexpr std::int64_t kTeamKind = 2;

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

}  // namespace

Reply onTaskDispatchAction(HandlerContext& ctx, const json& request) {
    if (jsonInt(request.value("action", json()), 0) != 0) return {.fields = json::object()};
    json* player = ctx.session.userId ? ctx.world.findPlayer(*ctx.session.userId) : nullptr;
    if (!player) return {.result = result::kNotFound};
    const std::int64_t now = ctx.clock.now();
    const std::int64_t zero = now - ((now % kDay) + kDay) % kDay;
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
